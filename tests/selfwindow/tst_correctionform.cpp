// What the correction dialog's fields make of a request: the times on the right days, the
// record it names, and a refusal in the employee's words for what is missing.

#include "data/DateTimeValue.h"
#include "selfwindow/CorrectionForm.h"

#include <QtTest/QTest>

using Kind = CorrectionRequest::Kind;

Q_DECLARE_METATYPE(CorrectionRequest::Kind)

namespace {

ZeitenRecord openRecord(const QDateTime &arrival)
{
    ZeitenRecord record;
    record.id = 41;
    record.maid = 7;
    record.anwesend = true;
    record.zeitkommt = DateTimeValue::fromDateTime(arrival);
    return record;
}

} // namespace

class tst_CorrectionForm : public QObject
{
    Q_OBJECT

private slots:
    void request_data();
    void request();
    void vacationLeft();
};

void tst_CorrectionForm::request_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("withRecord");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("text");
    // The request's times as "yyyy-MM-dd HH:mm", or the start of the refusal.
    QTest::addColumn<QString>("expectedFrom");
    QTest::addColumn<QString>("expectedTo");
    QTest::addColumn<QString>("refusal");

    const QString words = QStringLiteral("Vergessen, Chefin weiß es");
    // The open record arrived on Monday, 9 March 2026 at 22:00.
    QTest::newRow("forgotten departure the same evening") << Kind::MissingDeparture << true << ""
                                                          << "23:30" << words << ""
                                                          << "2026-03-09 23:30"
                                                          << "";
    // The open record arrived at 22:00 on the 9th, so a departure of 06:00, earlier on the clock
    // than that arrival, is expected on the 10th, while 23:30 in the row above stays on the 9th.
    QTest::newRow("forgotten departure after midnight lies on the next day")
        << Kind::MissingDeparture << true << ""
        << "06:00" << words << ""
        << "2026-03-10 06:00"
        << "";
    // With withRecord false no open record is chosen, and a missing departure is refused because
    // it has no record to close.
    QTest::newRow("forgotten departure without its record")
        << Kind::MissingDeparture << false << ""
        << "16:00" << words << ""
        << ""
        << "Bitte wählen Sie den offenen Datensatz";
    // A field holding only a space counts as empty, so the refusal asks for the leaving time
    // rather than calling " " no time.
    QTest::newRow("forgotten departure without a time")
        << Kind::MissingDeparture << true << ""
        << " " << words << ""
        << ""
        << "Bitte geben Sie die Uhrzeit für das Gehen an";
    // An hour of 25 does not parse, and the refusal quotes the entered text back to the employee.
    QTest::newRow("a time that is none") << Kind::MissingDeparture << true << ""
                                         << "25:10" << words << ""
                                         << ""
                                         << "„25:10“ ist keine Uhrzeit";
    // No record here, so both times fall on input.day; "7:45" without a leading zero is still
    // expected to read as 07:45.
    QTest::newRow("forgotten arrival with its departure") << Kind::MissingArrival << false << "7:45"
                                                          << "16:15" << words << "2026-03-09 07:45"
                                                          << "2026-03-09 16:15"
                                                          << "";
    // An arrival alone is accepted; the request's to stays empty and prints as "".
    QTest::newRow("forgotten arrival alone") << Kind::MissingArrival << false << "07:45"
                                             << "" << words << "2026-03-09 07:45"
                                             << ""
                                             << "";
    QTest::newRow("wrong time of a record") << Kind::WrongTime << true << "08:00"
                                            << "12:00" << words << "2026-03-09 08:00"
                                            << "2026-03-09 12:00"
                                            << "";
    // A wrong-time request needs its arrival, even when the departure is given.
    QTest::newRow("wrong time without the arrival")
        << Kind::WrongTime << true << ""
        << "12:00" << words << ""
        << ""
        << "Bitte geben Sie die Uhrzeit für das Kommen an";
    // Text made only of spaces and a newline counts as no words, although both times are valid.
    QTest::newRow("no words of one's own") << Kind::MissingDeparture << true << ""
                                           << "16:00"
                                           << "  \n"
                                           << ""
                                           << ""
                                           << "Bitte schreiben Sie in eigenen Worten";
}

void tst_CorrectionForm::request()
{
    QFETCH(Kind, kind);
    QFETCH(bool, withRecord);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, text);
    QFETCH(QString, expectedFrom);
    QFETCH(QString, expectedTo);
    QFETCH(QString, refusal);

    // Every row asks about Monday, 9 March 2026; the record, when present, is open since 22:00
    // that day, which the two departure rows above rely on.
    CorrectionInput input;
    input.kind = kind;
    input.day = QDate(2026, 3, 9);
    if (withRecord)
        input.record = openRecord(QDateTime(input.day, QTime(22, 0)));
    input.from = from;
    input.to = to;
    input.text = text;
    // Employee 7 matches the maid of openRecord, and request() is expected to copy it into
    // employeeId.
    const CorrectionOutcome outcome = CorrectionForm::request(input, 7);
    // A refused row compares only the start of the message, so the refusal may go on with more
    // detail.
    if (!refusal.isEmpty()) {
        QVERIFY(!outcome.request);
        QVERIFY2(outcome.refusal.startsWith(refusal), qPrintable(outcome.refusal));
        return;
    }
    // QVERIFY2 prints the refusal text when a row expected to pass is refused.
    QVERIFY2(outcome.request, qPrintable(outcome.refusal));
    const CorrectionRequest &request = *outcome.request;
    QCOMPARE(request.employeeId, 7);
    QCOMPARE(request.kind, kind);
    // The record id is 41 exactly when openRecord supplied the record, otherwise absent.
    QCOMPARE(request.recordId, withRecord ? std::optional<int>(41) : std::nullopt);
    // Renders an optional time in the expected format, and an absent time as an empty string, so
    // rows without a time compare against "".
    const auto text_ = [](const std::optional<QDateTime> &time) {
        return time ? time->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
    };
    QCOMPARE(text_(request.from), expectedFrom);
    QCOMPARE(text_(request.to), expectedTo);
    // The request keeps the employee's words trimmed of surrounding whitespace.
    QCOMPARE(request.text, text.trimmed());
}

// An absence request carries the first and last day and a named kind instead of times; the same
// input is then altered step by step to get the two refusals.
void tst_CorrectionForm::vacationLeft()
{
    CorrectionInput input;
    input.kind = Kind::Absence;
    input.day = QDate(2026, 8, 3);
    input.lastDay = QDate(2026, 8, 14);
    input.absenceKind = QStringLiteral("Urlaub");
    input.text = QStringLiteral("Sommerferien");
    const CorrectionOutcome outcome = CorrectionForm::request(input, 7);
    QVERIFY2(outcome.request, qPrintable(outcome.refusal));
    QCOMPARE(outcome.request->absenceKind, QStringLiteral("Urlaub"));
    QCOMPARE(outcome.request->from->date(), QDate(2026, 8, 3));
    QCOMPARE(outcome.request->to->date(), QDate(2026, 8, 14));

    // A last day before the first is refused with exactly this message.
    input.lastDay = QDate(2026, 8, 1);
    QCOMPARE(CorrectionForm::request(input, 7).refusal,
             QStringLiteral("Der letzte Tag liegt vor dem ersten"));
    // lastDay is still before the first day here, yet the kind's refusal comes back, so an unknown
    // kind such as "Ferien" is checked before the order of the days.
    input.absenceKind = QStringLiteral("Ferien");
    QCOMPARE(CorrectionForm::request(input, 7).refusal,
             QStringLiteral("Bitte wählen Sie die Art der Abwesenheit"));

    // The arguments count half days: 45 prints as 22,5 days and 6 as 3,0 days, with a German
    // decimal comma; a negative value prints the same way, and no entitlement gives a sentence
    // instead of a number.
    QCOMPARE(CorrectionForm::vacationLeftText(45, 6),
             QStringLiteral("Urlaub übrig: 22,5 Tage (3,0 Tage schon geplant und abgezogen)"));
    QCOMPARE(CorrectionForm::vacationLeftText(-2, 0), QStringLiteral("Urlaub übrig: -1,0 Tage"));
    QCOMPARE(CorrectionForm::vacationLeftText(std::nullopt, 0),
             QStringLiteral("Für dieses Jahr ist kein Urlaubsanspruch eingetragen."));
}

// No QApplication is created, since nothing in this test builds a widget.
QTEST_APPLESS_MAIN(tst_CorrectionForm)
#include "tst_correctionform.moc"

#include "clock/Tfmain.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "office/audit/AuditTrail.h"
#include "office/common/OfficeTime.h"
#include "office/records/Closing.h"
#include "office/records/OpenRecords.h"
#include "office/records/Presence.h"
#include "support/ClockFixture.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QTimeZone>
#include <QtTest/QTest>

using TestSupport::TestDatabase;

namespace {

const QDateTime monday(QDate(2026, 3, 9), QTime(8, 0));
// On the company's wall clock, which the clock reads and the office counts in.
const QDateTime tuesday(QDate(2026, 3, 10), QTime(7, 58, 12),
                        QTimeZone(TestSupport::companyTimeZone));

// What the clock did when it started for one employee.
struct ClockStart
{
    QStringList messages;
    QStringList failures;
    int endRequests = 0;
    QString richtung;
    QString employee;
    qint32 offenId = -1;
};

// Starts the clock the way the program does: the data module on the configuration file,
// then the window's creation handler, with the platform replaced by fixed answers.
ClockStart startClock(const QString &executable, const QString &logon, const QDateTime &now)
{
    ClockRun run(logon, {now});
    run.start(executable);
    return ClockStart {run.recorder.messages,      run.recorder.failures,
                       run.recorder.endRequests(), run.window().Richtung->currentText(),
                       run.window().panelText(1),  run.offenId()};
}

} // namespace

class tst_OfficeClock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZE_INIT_ENGINE(); }
    void clockOpensAgainAfterClose();
    void lateDepartureAfterCloseIsAudited();
    void officeSeesPresenceAsTheClockDoes_data();
    void officeSeesPresenceAsTheClockDoes();
};

void tst_OfficeClock::clockOpensAgainAfterClose()
{
    TestDatabase db;
    const int anna
        = db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"), QStringLiteral("Berg"));
    TestSupport::ZeitenRow forgotten;
    forgotten.maid = anna;
    forgotten.anwesend = true;
    forgotten.zeitkommt = *OfficeTime::parse(QStringLiteral("2026-03-09 08:00"));
    const int id = db.addZeiten(forgotten);
    const QString executable = TestSupport::writeIni(db.directory(), db.main(), db.password());

    // On Tuesday the clock refuses Anna: Monday's record is still open.
    const ClockStart blocked = startClock(executable, QStringLiteral("anna"), tuesday);
    QCOMPARE(blocked.messages,
             QStringList {QStringLiteral("Gestern ist nicht ausgestempelt worden. Bitte bei Ilka "
                                         "Torwegge oder Jost Brandl melden")});
    QCOMPARE(blocked.endRequests, 1);
    QCOMPARE(blocked.failures, QStringList());

    Closing(db.connection(), ChangeContext {QStringLiteral("ilka"), [] { return tuesday; }})
        .close(id, *OfficeTime::parse(QStringLiteral("2026-03-09 17:00")),
               QStringLiteral("Gehen vergessen"));

    const ClockStart open = startClock(executable, QStringLiteral("anna"), tuesday);
    QVERIFY(open.messages.isEmpty());
    QCOMPARE(open.failures, QStringList());
    QCOMPARE(open.endRequests, 0);
    QCOMPARE(open.employee, QStringLiteral("Anna Berg"));
    QCOMPARE(open.richtung, QStringLiteral("Kommt"));
    QCOMPARE(open.offenId, 0);
}

void tst_OfficeClock::lateDepartureAfterCloseIsAudited()
{
    // A window showing "Geht" stays open; meanwhile the office closes the record at 16:00.
    // The employee then presses OK: the clock's departure overwrites the office's, as it
    // always has, and the audit trail must show that change too, as its last word.
    TestDatabase db;
    const int anna
        = db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"), QStringLiteral("Berg"));
    TestSupport::ZeitenRow open;
    open.maid = anna;
    open.anwesend = true;
    open.zeitkommt = *OfficeTime::parse(QStringLiteral("2026-03-09 08:00"));
    const int id = db.addZeiten(open);
    const QString executable = TestSupport::writeIni(db.directory(), db.main(), db.password());

    const QDateTime windowOpened(QDate(2026, 3, 9), QTime(16, 23, 10));
    ClockRun clock(QStringLiteral("anna"), {windowOpened});
    clock.start(executable);
    QCOMPARE(clock.window().Richtung->currentText(), QStringLiteral("Geht"));

    Closing(db.connection(),
            ChangeContext {QStringLiteral("ilka"), [windowOpened] { return windowOpened; }})
        .close(id, *OfficeTime::parse(QStringLiteral("2026-03-09 16:00")),
               QStringLiteral("Gehen vergessen"));
    clock.window().BitBtn1Click();
    QVERIFY(clock.recorder.messages.isEmpty());
    QCOMPARE(clock.recorder.failures, QStringList());
    QCOMPARE(db.zeiten().first().zeitgeht.toDouble(),
             *OfficeTime::parse(QStringLiteral("2026-03-09 16:23")));

    // The office's departure, then the clock's over it, each with what it changed.
    const QVector<AuditEntry> history = AuditTrail::history(db.connection(), id);
    QStringList departures;
    for (const AuditEntry &entry : history) {
        if (entry.spalte == QLatin1String("Zeitgeht"))
            departures << QStringLiteral("%1 -> %2, %3")
                              .arg(entry.alterWert.isNull() ? QStringLiteral("(none)")
                                                            : entry.alterWert,
                                   entry.neuerWert,
                                   entry.grund.isNull() ? QStringLiteral("no reason")
                                                        : entry.grund);
    }
    QCOMPARE(
        departures,
        QStringList({QStringLiteral("(none) -> 2026-03-09 16:00:00, Gehen vergessen"),
                     QStringLiteral("2026-03-09 16:00:00 -> 2026-03-09 16:23:00, no reason")}));
    QCOMPARE(history.last().grund, QString());
    QVERIFY(history.last().benutzer.isNull());
}

// Records of one employee: arrival ("" for none, as hand-made data may hold) and whether
// the record is still open.
struct Arrival
{
    QString zeitkommt;
    bool open;
};
Q_DECLARE_METATYPE(QList<Arrival>)

void tst_OfficeClock::officeSeesPresenceAsTheClockDoes_data()
{
    QTest::addColumn<QList<Arrival>>("records");
    QTest::addColumn<int>("deciding"); // index of the record the clock goes by, -1: none open
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<int>("nachtschicht"); // [uhr] of the configuration file
    QTest::addColumn<QString>("leftFrom"); // Anna's leaving day; empty: none

    // A record without an arrival sorts after every other one of the employee when the
    // clock looks for the latest, on either engine.
    QTest::newRow("open without arrival, later one closed")
        << QList<Arrival> {{"", true}, {"2026-03-10 07:00", false}} << -1 << false << 0
        << QString();
    QTest::newRow("open today, older one open without arrival")
        << QList<Arrival> {{"", true}, {"2026-03-10 07:30", true}} << 1 << false << 0 << QString();
    QTest::newRow("only one, open without arrival")
        << QList<Arrival> {{"", true}} << 0 << true << 0 << QString();
    QTest::newRow("open yesterday")
        << QList<Arrival> {{"2026-03-09 08:00", true}} << 0 << true << 0 << QString();
    // Of records with the same arrival, the one booked last decides.
    QTest::newRow("closed, then open at the same minute")
        << QList<Arrival> {{"2026-03-10 07:00", false}, {"2026-03-10 07:00", true}} << 1 << false
        << 0 << QString();
    QTest::newRow("open, then closed at the same minute")
        << QList<Arrival> {{"2026-03-10 07:00", true}, {"2026-03-10 07:00", false}} << -1 << false
        << 0 << QString();
    QTest::newRow("two open without arrival")
        << QList<Arrival> {{"", true}, {"", true}} << 1 << true << 0 << QString();
    // A night shift: the clock counts a record from the day before as present while its
    // arrival lies less than that many hours back (the clock opens at 07:58:12).
    QTest::newRow("night shift, within its hours")
        << QList<Arrival> {{"2026-03-09 22:00", true}} << 0 << false << 10 << QString();
    QTest::newRow("night shift, a minute after its hours")
        << QList<Arrival> {{"2026-03-09 21:58", true}} << 0 << true << 10 << QString();
    QTest::newRow("night shift, arrival two days back")
        << QList<Arrival> {{"2026-03-08 23:00", true}} << 0 << true << 16 << QString();
    QTest::newRow("night shift, an older open record before the night's")
        << QList<Arrival> {{"2026-03-08 08:00", true}, {"2026-03-09 22:00", true}} << 1 << false
        << 10 << QString();
    // From the leaving day on, the clock knows Anna no more: her open record decides
    // nothing, blocks nothing and makes nobody present, whatever its day.
    QTest::newRow("open yesterday, left today") << QList<Arrival> {{"2026-03-09 08:00", true}} << -1
                                                << false << 0 << QStringLiteral("2026-03-10");
    QTest::newRow("night shift, left today") << QList<Arrival> {{"2026-03-09 22:00", true}} << -1
                                             << false << 10 << QStringLiteral("2026-03-10");
    QTest::newRow("night shift, leaving tomorrow")
        << QList<Arrival> {{"2026-03-09 22:00", true}} << 0 << false << 10
        << QStringLiteral("2026-03-11");
}

void tst_OfficeClock::officeSeesPresenceAsTheClockDoes()
{
    QFETCH(QList<Arrival>, records);
    QFETCH(int, deciding);
    QFETCH(bool, blocked);
    QFETCH(int, nachtschicht);
    QFETCH(QString, leftFrom);

    TestDatabase db;
    const int anna
        = db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"), QStringLiteral("Berg"));
    if (!leftFrom.isEmpty())
        db.execute(QStringLiteral("update mitarbeiter set ausgetretenab=? where id=?"),
                   {DateTimeValue::fromDate(*OfficeTime::parseDate(leftFrom)), anna});
    QList<int> ids;
    for (const Arrival &arrival : records) {
        TestSupport::ZeitenRow row;
        row.maid = anna;
        row.anwesend = arrival.open;
        if (!arrival.zeitkommt.isEmpty())
            row.zeitkommt = *OfficeTime::parse(arrival.zeitkommt);
        ids << db.addZeiten(row);
    }
    ClockSettings uhr;
    uhr.nachtschicht = nachtschicht;
    const QString executable = TestSupport::writeIni(db.directory(), db.main(), db.password(),
                                                     QStringLiteral("Zeiterfassung"), uhr);

    const ClockStart clock = startClock(executable, QStringLiteral("anna"), tuesday);
    QCOMPARE(clock.offenId, deciding < 0 ? 0 : ids.at(deciding));
    QCOMPARE(clock.messages.size(), blocked ? 1 : 0);
    QCOMPARE(clock.failures, QStringList());

    // The office names the same record as the one that decides, and agrees on whether it
    // blocks the clock and whether Anna is in.
    const QVector<OpenRecord> open = OpenRecords::list(db.connection(), tuesday, nachtschicht);
    for (const OpenRecord &record : open) {
        const bool decides = deciding >= 0 && record.record.id == ids.at(deciding);
        QCOMPARE(record.latest && !record.employeeLeft, decides);
        QCOMPARE(record.employeeLeft, !leftFrom.isEmpty() && deciding < 0);
        QCOMPARE(record.blocksClock, decides && blocked);
        QCOMPARE(record.nightShift, decides && !blocked && record.fromOtherDay);
    }
    const QVector<OpenRecord> present = Presence::present(db.connection(), tuesday, nachtschicht);
    QCOMPARE(present.size(), deciding >= 0 && !blocked ? 1 : 0);
}

QTEST_MAIN(tst_OfficeClock)
#include "tst_office_clock.moc"

/*
 * Tests the office's time helpers: parsing wall-clock times, dates and months together with their
 * German refusal messages, renderings for people and scripts, hour totals, how long a record has
 * been open, minutes across summer-time changes, and the wording of audit trail rows. Every test
 * is data-driven: a `_data` slot declares columns and adds named rows, and the slot of the same
 * name fetches one row at a time and compares. A time is a `double` (a day number plus the
 * fraction of the day) and is compared against `DateTimeValue::fromDateTime`. Tests that depend on
 * the machine's zone build a `TestSupport::MachineTimeZone` from a zone ID and keep it alive while
 * their checks run.
 */
#include "data/DateTimeValue.h"
#include "office/audit/AuditTrail.h"
#include "office/common/OfficeTime.h"
#include "office/reports/MonthReport.h"
#include "support/MachineTimeZone.h"

#include <QTimeZone>
#include <QtTest/QTest>

// The tests run under `QTEST_APPLESS_MAIN`, which creates no application object, so no check here
// may rely on one.
class tst_OfficeTime : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void parseDatesAndMonths_data();
    void parseDatesAndMonths();
    void renderings_data();
    void renderings();
    void wallClockInEveryMachineZone_data();
    void wallClockInEveryMachineZone();
    void hours_data();
    void hours();
    void openFor_data();
    void openFor();
    void minutesAcrossSummerTime_data();
    void minutesAcrossSummerTime();
    void trailInTheOfficesWords_data();
    void trailInTheOfficesWords();
};

void tst_OfficeTime::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: refused
    QTest::addColumn<QString>("refusal");

    // Four spellings share this one expected moment: ISO or dotted order, with or without
    // zero-padding, must all give the same value.
    const QDateTime march2(QDate(2026, 3, 2), QTime(8, 5));
    QTest::newRow("JJJJ-MM-TT HH:MM") << "2026-03-02 08:05" << march2 << "";
    QTest::newRow("TT.MM.JJJJ HH:MM") << "02.03.2026 08:05" << march2 << "";
    // In the dotted form, a one-digit day, month and hour are accepted; the ISO form still needs a
    // two-digit month (see "one-digit month, ISO").
    QTest::newRow("T.M.JJJJ H:MM") << "2.3.2026 8:05" << march2 << "";
    QTest::newRow("T.MM.JJJJ HH:MM") << "2.03.2026 08:05" << march2 << "";
    QTest::newRow("midnight") << "02.03.2026 00:00" << QDateTime(QDate(2026, 3, 2), QTime(0, 0))
                              << "";
    QTest::newRow("29 February of a leap year")
        << "29.02.2028 23:59" << QDateTime(QDate(2028, 2, 29), QTime(23, 59)) << "";
    // A date before 30.12.1899 must still parse and match `DateTimeValue::fromDateTime` for the
    // same moment.
    QTest::newRow("before 30.12.1899")
        << "1899-12-29 06:00" << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << "";

    // A refusal for the wrong shape is a quote, then the input, then this text, which opens with
    // the closing quote; for empty input that leaves just `'` followed by `form`.
    const QString form = QStringLiteral("' ist keine Zeitangabe der Form TT.MM.JJJJ HH:MM oder "
                                        "JJJJ-MM-TT HH:MM");
    QTest::newRow("date alone") << "02.03.2026" << QDateTime() << "'02.03.2026" + form;
    QTest::newRow("two-digit year") << "2.3.26 8:05" << QDateTime() << "'2.3.26 8:05" + form;
    QTest::newRow("one-digit month, ISO")
        << "2026-3-02 08:05" << QDateTime() << "'2026-3-02 08:05" + form;
    QTest::newRow("seconds") << "2026-03-02 08:05:00" << QDateTime()
                             << "'2026-03-02 08:05:00" + form;
    QTest::newRow("trailing blank")
        << "2026-03-02 08:05 " << QDateTime() << "'2026-03-02 08:05 " + form;
    QTest::newRow("two blanks") << "02.03.2026  08:05" << QDateTime()
                                << "'02.03.2026  08:05" + form;
    QTest::newRow("dot for the colon")
        << "02.03.2026 08.05" << QDateTime() << "'02.03.2026 08.05" + form;
    QTest::newRow("slashes") << "02/03/2026 08:05" << QDateTime() << "'02/03/2026 08:05" + form;
    // These inputs have the right shape but name an impossible day or time, so they get their own
    // messages instead of the form message.
    QTest::newRow("no such day") << "30.02.2026 08:05" << QDateTime()
                                 << "'30.02.2026 08:05' nennt einen Tag, den es nicht gibt";
    QTest::newRow("no such day, ISO") << "2026-02-30 08:05" << QDateTime()
                                      << "'2026-02-30 08:05' nennt einen Tag, den es nicht gibt";
    // Hours run only from 00 to 23: "24:00" is refused, not read as the next midnight.
    QTest::newRow("hour 24") << "02.03.2026 24:00" << QDateTime()
                             << "'02.03.2026 24:00' nennt eine Uhrzeit, die es nicht gibt";
    QTest::newRow("minute 60") << "02.03.2026 08:60" << QDateTime()
                               << "'02.03.2026 08:60' nennt eine Uhrzeit, die es nicht gibt";
    QTest::newRow("empty") << "" << QDateTime() << "'" + form;
}

void tst_OfficeTime::parse()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QFETCH(QString, refusal);

    // `parse` and `timeRefusal` must agree on the same text: a value exactly when the refusal is
    // empty.
    const std::optional<double> value = OfficeTime::parse(text);
    QCOMPARE(value.has_value(), expected.isValid());
    QCOMPARE(OfficeTime::timeRefusal(text), refusal);
    // Local wall-clock time, no zone: the day number plus the fraction of the day.
    if (value)
        QCOMPARE(*value, DateTimeValue::fromDateTime(expected));
}

void tst_OfficeTime::parseDatesAndMonths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("month"); // a month, else a date
    QTest::addColumn<QDate>("expected"); // invalid: refused
    QTest::addColumn<QString>("refusal");

    QTest::newRow("TT.MM.JJJJ") << "07.03.2026" << false << QDate(2026, 3, 7) << "";
    QTest::newRow("T.M.JJJJ") << "7.3.2026" << false << QDate(2026, 3, 7) << "";
    QTest::newRow("JJJJ-MM-TT") << "2026-03-07" << false << QDate(2026, 3, 7) << "";
    QTest::newRow("date with a time")
        << "07.03.2026 08:00" << false << QDate()
        << "'07.03.2026 08:00' ist kein Datum der Form TT.MM.JJJJ oder JJJJ-MM-TT";
    QTest::newRow("two-digit year")
        << "7.3.26" << false << QDate()
        << "'7.3.26' ist kein Datum der Form TT.MM.JJJJ oder JJJJ-MM-TT";
    QTest::newRow("no such date") << "31.04.2026" << false << QDate()
                                  << "'31.04.2026' nennt einen Tag, den es nicht gibt";

    // A month parses to the first day of that month: "03.2026" gives 1 March 2026.
    QTest::newRow("MM.JJJJ") << "03.2026" << true << QDate(2026, 3, 1) << "";
    QTest::newRow("M.JJJJ") << "3.2026" << true << QDate(2026, 3, 1) << "";
    QTest::newRow("JJJJ-MM") << "2026-03" << true << QDate(2026, 3, 1) << "";
    // "13.2026" and "2026-00" have a month's shape, so they are refused as a month that does not
    // exist, not as bad form.
    QTest::newRow("month 13") << "13.2026" << true << QDate()
                              << "'13.2026' nennt einen Monat, den es nicht gibt";
    QTest::newRow("month 0, ISO") << "2026-00" << true << QDate()
                                  << "'2026-00' nennt einen Monat, den es nicht gibt";
    // A full date handed to `parseMonth` is refused with the month form message, not shortened to
    // its month.
    QTest::newRow("month with a day")
        << "07.03.2026" << true << QDate()
        << "'07.03.2026' ist kein Monat der Form MM.JJJJ oder JJJJ-MM";
    QTest::newRow("month's name") << "März 2026" << true << QDate()
                                  << "'März 2026' ist kein Monat der Form MM.JJJJ oder JJJJ-MM";
}

void tst_OfficeTime::parseDatesAndMonths()
{
    QFETCH(QString, text);
    QFETCH(bool, month);
    QFETCH(QDate, expected);
    QFETCH(QString, refusal);

    const std::optional<QDate> read
        = month ? OfficeTime::parseMonth(text) : OfficeTime::parseDate(text);
    // `value_or(QDate())` turns a refusal into an invalid `QDate`, so one comparison covers both
    // the accepted and the refused rows.
    QCOMPARE(read.value_or(QDate()), expected);
    QCOMPARE(month ? OfficeTime::monthRefusal(text) : OfficeTime::dateRefusal(text), refusal);
}

void tst_OfficeTime::renderings_data()
{
    QTest::addColumn<QString>("rendered");
    QTest::addColumn<QString>("expected");

    // The rendered strings are built here in the `_data` slot; this literal must parse, because
    // the optional is dereferenced without a check.
    const double morning = *OfficeTime::parse(QStringLiteral("2026-03-09 08:05"));
    QTest::newRow("time for people") << OfficeTime::format(morning) << "Mo 09.03.2026 08:05";
    QTest::newRow("time for scripts") << OfficeTime::isoText(morning) << "2026-03-09 08:05";
    // `30.0 / 86400` adds thirty seconds as a fraction of a day; `formatPrecise` shows ":30", but
    // leaves seconds out when they are zero (the next row).
    QTest::newRow("time with seconds")
        << OfficeTime::formatPrecise(morning + 30.0 / 86400) << "Mo 09.03.2026 08:05:30";
    QTest::newRow("time without seconds")
        << OfficeTime::formatPrecise(morning) << "Mo 09.03.2026 08:05";
    // `momentText` takes a `QDateTime` and shows the seconds even when they are ":00".
    QTest::newRow("moment of a change")
        << OfficeTime::momentText(QDateTime(QDate(2026, 3, 10), QTime(9, 0)))
        << "Di 10.03.2026 09:00:00";
    // Every weekday, Monday to Sunday.
    QStringList week;
    // 9 to 15 March 2026 run Monday to Sunday, so the loop renders each weekday abbreviation
    // exactly once.
    for (int day = 9; day <= 15; ++day)
        week << OfficeTime::dateText(QDate(2026, 3, day), OfficeTime::DateForm::Weekday);
    QTest::newRow("weekdays") << week.join(QStringLiteral(", "))
                              << "Mo 09.03.2026, Di 10.03.2026, Mi 11.03.2026, Do 12.03.2026, "
                                 "Fr 13.03.2026, Sa 14.03.2026, So 15.03.2026";
    // `timeOnDay` gives only the clock time when the moment falls on the given day; against 8
    // March, the 9 March morning gets its full date with weekday.
    QTest::newRow("departure on the same day")
        << OfficeTime::timeOnDay(morning, QDate(2026, 3, 9), OfficeTime::DateForm::Weekday)
        << "08:05";
    QTest::newRow("departure on the next day")
        << OfficeTime::timeOnDay(morning, QDate(2026, 3, 8), OfficeTime::DateForm::Weekday)
        << "Mo 09.03.2026 08:05";
    QTest::newRow("month") << OfficeTime::monthTitle(QDate(2026, 3, 17)) << "März 2026";
    // A month report with no rows names its month in words: December 2026 gives "Dezember 2026".
    QTest::newRow("empty month") << MonthReportData {QDate(2026, 12, 1), {}, {}}.emptyText()
                                 << "Keine Buchungen im Dezember 2026";
    // `counted` uses the singular only for 1; both 0 and 2 take the plural.
    QTest::newRow("no day") << OfficeTime::counted(0, "Tag", "Tage") << "0 Tage";
    QTest::newRow("one day") << OfficeTime::counted(1, "Tag", "Tage") << "1 Tag";
    QTest::newRow("two days") << OfficeTime::counted(2, "Tag", "Tage") << "2 Tage";

    // `totalsText` inflects each word with its count ("offener" for 1, "offene" for 3); with all
    // counts at zero, only the working days remain, as "0 Arbeitstage".
    EmployeeMonth one;
    one.workDays = 1;
    one.flaggedDays = 1;
    one.openRecords = 1;
    one.correctedDays = 1;
    QTest::newRow("totals, one of each")
        << one.totalsText()
        << "1 Arbeitstag, 1 Tag mit Hinweis, 1 offener Datensatz, 1 korrigierter Tag";
    EmployeeMonth many;
    many.workDays = 20;
    many.flaggedDays = 2;
    many.openRecords = 3;
    many.correctedDays = 4;
    QTest::newRow("totals, several")
        << many.totalsText()
        << "20 Arbeitstage, 2 Tage mit Hinweis, 3 offene Datensätze, 4 korrigierte Tage";
    QTest::newRow("totals, nothing but the working days")
        << EmployeeMonth().totalsText() << "0 Arbeitstage";
}

void tst_OfficeTime::renderings()
{
    QFETCH(QString, rendered);
    QFETCH(QString, expected);
    QCOMPARE(rendered, expected);
}

void tst_OfficeTime::wallClockInEveryMachineZone_data()
{
    QTest::addColumn<QByteArray>("machineZone");
    QTest::addColumn<QString>("text");

    // Each row picks a wall-clock time the machine's zone skips or shows twice: Berlin skips
    // 02:00–03:00 on 29 March 2026 and repeats 02:00–03:00 on 25 October, and New York skips
    // 02:00–03:00 on 8 March.
    QTest::newRow("Berlin, in the hour summer time skips")
        << QByteArray("Europe/Berlin") << "2026-03-29 02:57";
    QTest::newRow("New York, in the hour summer time skips")
        << QByteArray("America/New_York") << "2026-03-08 02:30";
    QTest::newRow("Berlin, in the hour that comes twice")
        << QByteArray("Europe/Berlin") << "2026-10-25 02:30";
}

void tst_OfficeTime::wallClockInEveryMachineZone()
{
    QFETCH(QByteArray, machineZone);
    QFETCH(QString, text);

    // Stored times are what the clock on the wall showed: shown as such on every machine.
    const TestSupport::MachineTimeZone zone(machineZone);
    const std::optional<double> value = OfficeTime::parse(text);
    QVERIFY(value.has_value());
    QCOMPARE(OfficeTime::isoText(*value), text);
    // One second later, `right(8)` of the precise form is "HH:MM:SS": for 02:57 it must be
    // "02:57:01", which shows the skipped hour is not shifted to 03:57.
    QCOMPARE(OfficeTime::formatPrecise(*value + 1.0 / 86400).right(8), text.right(5) + ":01");
}

void tst_OfficeTime::hours_data()
{
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("clock");

    // `decimalHours` rounds to two places with a decimal comma; `hoursMinutes` writes H:MM with no
    // leading zero on the hours.
    QTest::newRow("zero") << qint64(0) << "0,00"
                          << "0:00";
    // 500 minutes is 8 h 20 min, or 8.333 h, which is shown as "8,33".
    QTest::newRow("eight hours twenty") << qint64(500) << "8,33"
                                        << "8:20";
    QTest::newRow("rounded up") << qint64(485) << "8,08"
                                << "8:05";
    // One minute is 0.0167 h, shown as "0,02", so a single minute does not vanish into "0,00".
    QTest::newRow("one minute") << qint64(1) << "0,02"
                                << "0:01";
    // Hours do not wrap at 24: 10000 minutes is 166 h 40 min, or 166.667 h, which is "166,67".
    QTest::newRow("month") << qint64(10000) << "166,67"
                           << "166:40";
}

void tst_OfficeTime::hours()
{
    QFETCH(qint64, minutes);
    QFETCH(QString, decimal);
    QFETCH(QString, clock);

    QCOMPARE(OfficeTime::decimalHours(minutes), decimal);
    QCOMPARE(OfficeTime::hoursMinutes(minutes), clock);
}

void tst_OfficeTime::openFor_data()
{
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("text");

    // How long a record has been open, after "Offen seit": hours and minutes within a day,
    // whole days from then on.
    QTest::newRow("just now") << qint64(0) << "0:00 Std";
    QTest::newRow("one minute") << qint64(1) << "0:01 Std";
    QTest::newRow("a morning") << qint64(75) << "1:15 Std";
    QTest::newRow("a day less a minute") << qint64(1439) << "23:59 Std";
    QTest::newRow("a day") << qint64(1440) << "1 Tag";
    QTest::newRow("two days less a minute") << qint64(2879) << "1 Tag";
    QTest::newRow("two days") << qint64(2880) << "2 Tagen";
    // 937 × 60 + 22 = 56242 minutes; dividing by 1440 gives 39.06, so the text is "39 Tagen" and
    // the hours are dropped.
    QTest::newRow("937:22") << qint64(937 * 60 + 22) << "39 Tagen";
    // An arrival in the future (a clock set wrong) is not open for a negative time.
    QTest::newRow("arrival ahead") << qint64(-10) << "-0:10 Std";
}

void tst_OfficeTime::openFor()
{
    QFETCH(qint64, minutes);
    QFETCH(QString, text);
    QCOMPARE(OfficeTime::openFor(minutes), text);
}

void tst_OfficeTime::minutesAcrossSummerTime_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<qint64>("minutes");

    QTest::newRow("ordinary night") << "2026-03-27 22:00"
                                    << "2026-03-28 06:00" << qint64(480);
    // Berlin's clocks jump from 02:00 to 03:00 that night, so 22:00 to 06:00 is 7 hours, which is
    // 420 minutes, not 480.
    QTest::newRow("night into summer time") << "2026-03-28 22:00"
                                            << "2026-03-29 06:00" << qint64(420);
    QTest::newRow("01:00 to 05:00 into summer time") << "2026-03-29 01:00"
                                                     << "2026-03-29 05:00" << qint64(180);
    // On 25 October the clocks go back from 03:00 to 02:00, so the same readings span 9 hours,
    // which is 540 minutes.
    QTest::newRow("night out of summer time") << "2026-10-24 22:00"
                                              << "2026-10-25 06:00" << qint64(540);
    // Swapped readings give a negative count, not the absolute value.
    QTest::newRow("departure before the arrival") << "2026-03-29 06:00"
                                                  << "2026-03-28 22:00" << qint64(-420);
    // Times the change skips or shows twice count with the offset before the change.
    QTest::newRow("departure in the skipped hour") << "2026-03-28 22:00"
                                                   << "2026-03-29 02:57" << qint64(297);
    // 02:30 is read with the summer offset (+02:00) that held before the change, so 22:00 to 02:30
    // is 270 minutes.
    QTest::newRow("departure in the hour shown twice") << "2026-10-24 22:00"
                                                       << "2026-10-25 02:30" << qint64(270);
    // Later on the wall is never earlier in time: 03:30 follows 02:57, though counted with
    // the offset before the change the skipped 02:57 would lie after it.
    QTest::newRow("arrival in the skipped hour, departure after it")
        << "2026-03-29 02:57"
        << "2026-03-29 03:30" << qint64(0);
}

void tst_OfficeTime::minutesAcrossSummerTime()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(qint64, minutes);

    // The company books German wall-clock time; a night shift across the change works one
    // hour less or more than its two readings say, on a machine in any zone.
    const QTimeZone company("Europe/Berlin");
    // The zone object is created inside the loop body, so each machine zone ends before the next
    // one is set.
    for (const QByteArray machine : {"Europe/Berlin", "UTC", "America/New_York"}) {
        const TestSupport::MachineTimeZone zone(machine);
        QCOMPARE(
            OfficeTime::minutesBetween(*OfficeTime::parse(from), *OfficeTime::parse(to), company),
            minutes);
    }
}

void tst_OfficeTime::trailInTheOfficesWords_data()
{
    // A row of the audit trail as history and the window's "Verlauf" say what happened.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("happened");
    // The operation goes through the test data as an `int` and is cast back to
    // `AuditEntry::Operation` before use.
    const int insert = AuditEntry::Insert;
    const int update = AuditEntry::Update;
    const int remove = AuditEntry::Delete;
    const QString anna = QStringLiteral("Anna Berg (anna)");
    // When the employee name is empty, an added "MAid" row falls back to "Mitarbeiter" followed by
    // the new value, as in "Mitarbeiter 7".
    QTest::newRow("record added") << insert << "MAid" << QString() << "2" << anna
                                  << "Datensatz angelegt für Anna Berg (anna)";
    QTest::newRow("record added, employee unknown")
        << insert << "MAid" << QString() << "7" << QString()
        << "Datensatz angelegt für Mitarbeiter 7";
    // "Anwesend" with "ja" or "nein" reads as open or closed; on an update, "ja" to "nein" reads
    // as a departure booked, and the reverse as reopened.
    QTest::newRow("added open") << insert << "Anwesend" << QString() << "ja" << anna
                                << "Datensatz offen";
    QTest::newRow("added closed") << insert << "Anwesend" << QString() << "nein" << anna
                                  << "Datensatz geschlossen";
    // Stored timestamps carry seconds ("08:00:00"), but the trail shows them in the people's form,
    // with weekday and no seconds.
    QTest::newRow("arrival of an added record")
        << insert << "Zeitkommt" << QString() << "2026-03-02 08:00:00" << anna
        << "Kommt Mo 02.03.2026 08:00";
    QTest::newRow("departure booked") << update << "Anwesend"
                                      << "ja"
                                      << "nein" << anna << "Gehen gebucht";
    QTest::newRow("reopened") << update << "Anwesend"
                              << "nein"
                              << "ja" << anna << "Datensatz wieder offen";
    QTest::newRow("departure changed")
        << update << "Zeitgeht"
        << "2026-03-02 12:00:00"
        << "2026-03-02 12:10:00" << anna << "Geht: Mo 02.03.2026 12:00 -> Mo 02.03.2026 12:10";
    // An empty old value is shown as "(leer)" in the "before -> after" text.
    QTest::newRow("departure set") << update << "Zeitgeht" << QString() << "2026-03-02 12:10:00"
                                   << anna << "Geht: (leer) -> Mo 02.03.2026 12:10";
    // A delete row describes the old value, using "war"; for "MAid" it names the employee instead.
    QTest::newRow("record deleted")
        << remove << "MAid"
        << "2" << QString() << anna << "Datensatz von Anna Berg (anna) gelöscht";
    QTest::newRow("value of a deleted record")
        << remove << "Zeitkommt"
        << "2026-03-02 08:00:00" << QString() << anna << "Kommt war Mo 02.03.2026 08:00";
    QTest::newRow("deleted open") << remove << "Anwesend"
                                  << "ja" << QString() << anna << "Datensatz war offen";
    QTest::newRow("empty remark of a deleted record")
        << remove << "Bemerkung" << QString() << QString() << anna << "Bemerkung Kommt war (leer)";
    // A change to an employee's own column needs no employee name and shows the plain old and new
    // values.
    QTest::newRow("employee renamed") << update << "Nachname"
                                      << "Weiß"
                                      << "Weiss" << QString() << "Nachname: Weiß -> Weiss";
}

void tst_OfficeTime::trailInTheOfficesWords()
{
    QFETCH(int, operation);
    QFETCH(QString, column);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, employee);
    QFETCH(QString, happened);
    // Only the operation, column and the two values are set; the employee name is passed to
    // `happened` separately.
    AuditEntry entry;
    entry.vorgang = static_cast<AuditEntry::Operation>(operation);
    entry.spalte = column;
    entry.alterWert = before;
    entry.neuerWert = after;
    QCOMPARE(entry.happened(employee), happened);
}

QTEST_APPLESS_MAIN(tst_OfficeTime)
#include "tst_officetime.moc"

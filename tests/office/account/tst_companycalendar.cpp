// The company's days: public and own holidays, of one year and of every year, the local public
// holidays the company keeps, which one wins, days beyond the tabulated
// years, and time passed from the table agreeing with the slow way through WallClock (and
// a record's minutes with the month report's) in zones whose changes fall at midnight or
// move the clock by half an hour.

#include "AccountFixture.h"
#include "data/Failure.h"
#include "data/WallClock.h"
#include "office/common/OfficeTime.h"

using namespace AccountFixture;

// Qt tests for CompanyCalendar, which is built from a federal state, the company's own days, a
// time zone and a first and last tabulated year. Two tables check which kind of holiday and which
// name a date gets, covering dated company days, yearly ones bounded by years and chosen local
// public holidays. Public holidays outrank company ones, and dates past the tabulated years are
// still answered. refusals expects impossible setups to throw Failure with a fixed message. The
// last test compares the calendar's seconds and minutes between readings with WallClock and
// OfficeTime.
class tst_CompanyCalendar : public QObject
{
    Q_OBJECT

private slots:
    void holidays_data();
    void holidays();
    void yearlyAndLocalHolidays_data();
    void yearlyAndLocalHolidays();
    void refusals();
    void timePassedAsWallClockCountsIt_data();
    void timePassedAsWallClockCountsIt();
};

void tst_CompanyCalendar::holidays_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<CompanyCalendar::Holiday>("holiday");
    QTest::addColumn<QString>("name");

    using Holiday = CompanyCalendar::Holiday;
    // The third field of an entry marks a half day: Heiligabend is CompanyHalf, the Brückentag a
    // whole Company day.
    QTest::newRow("working day") << "2026-03-03" << Holiday::None << "";
    QTest::newRow("public holiday") << "2026-01-06" << Holiday::Public << "Heilige Drei Könige";
    QTest::newRow("company day") << "2026-06-05" << Holiday::Company << "Brückentag";
    QTest::newRow("company half day") << "2026-12-24" << Holiday::CompanyHalf << "Heiligabend";
    // Where a company day falls on a public holiday, the public one decides kind and name:
    // Neujahr, not Betriebsruhe.
    QTest::newRow("company day on a public holiday")
        << "2026-01-01" << Holiday::Public << "Neujahr";
    // The table covers 2026 and 2027, so 2030 is answered outside it, for public and company days
    // alike.
    QTest::newRow("public holiday beyond the table")
        << "2030-01-06" << Holiday::Public << "Heilige Drei Könige";
    QTest::newRow("company day beyond the table")
        << "2030-12-24" << Holiday::CompanyHalf << "Heiligabend";
}

void tst_CompanyCalendar::holidays()
{
    QFETCH(QString, day);
    QFETCH(CompanyCalendar::Holiday, holiday);
    QFETCH(QString, name);

    const CompanyCalendar calendar(FederalState::BY,
                                   {{date("2030-12-24"), "Heiligabend", true},
                                    {date("2026-12-24"), "Heiligabend", true},
                                    {date("2026-06-05"), "Brückentag", false},
                                    {date("2026-01-01"), "Betriebsruhe", false}},
                                   QTimeZone("Europe/Berlin"), 2026, 2027);
    QCOMPARE(calendar.holidayOn(date(day)), holiday);
    QCOMPARE(calendar.holidayName(date(day)), name);
}

void tst_CompanyCalendar::yearlyAndLocalHolidays_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<CompanyCalendar::Holiday>("holiday");
    QTest::addColumn<QString>("name");

    using Holiday = CompanyCalendar::Holiday;
    // Yearly entries hold month, day, name, half-day flag, first year and an optional last year;
    // Heiligabend from 2026 has no end, so 2031 matches and 2025 does not.
    QTest::newRow("yearly half day") << "2026-12-24" << Holiday::CompanyHalf << "Heiligabend";
    QTest::newRow("yearly beyond the table")
        << "2031-12-24" << Holiday::CompanyHalf << "Heiligabend";
    QTest::newRow("yearly before its first year") << "2025-12-24" << Holiday::None << "";
    // A dated company day replaces a yearly one on that date: whole Betriebsruhe instead of
    // half-day Heiligabend.
    QTest::newRow("a year's own day wins over the yearly one")
        << "2027-12-24" << Holiday::Company << "Betriebsruhe";
    // The last year is inclusive: Silvester runs 2026 to 2027.
    QTest::newRow("yearly in its last year") << "2027-12-31" << Holiday::CompanyHalf << "Silvester";
    QTest::newRow("yearly after its last year") << "2028-12-31" << Holiday::None << "";
    // Local holidays are chosen from 2027, so 2026-08-15 keeps the dated Betriebsausflug, while
    // Mariä Himmelfahrt is public in 2028 and, past the table, in 2033.
    QTest::newRow("local holiday not yet kept")
        << "2026-08-15" << Holiday::Company << "Betriebsausflug";
    QTest::newRow("local holiday kept on a weekday")
        << "2028-08-15" << Holiday::Public << "Mariä Himmelfahrt";
    QTest::newRow("local holiday kept beyond the table")
        << "2033-08-15" << Holiday::Public << "Mariä Himmelfahrt";
    QTest::newRow("local holiday not chosen") << "2028-08-08" << Holiday::None << "";
}

void tst_CompanyCalendar::yearlyAndLocalHolidays()
{
    QFETCH(QString, day);
    QFETCH(CompanyCalendar::Holiday, holiday);
    QFETCH(QString, name);

    CompanyDays days;
    days.holidays = {{date("2026-08-15"), "Betriebsausflug", false},
                     {date("2027-12-24"), "Betriebsruhe", false}};
    days.yearly = {{12, 24, "Heiligabend", true, 2026, std::nullopt},
                   {12, 31, "Silvester", true, 2026, 2027}};
    // Thüringen's Fronleichnam is no Bavarian place's to keep: left out.
    days.local.entries
        = {{2027, {LocalHoliday::MariaeHimmelfahrtBY, LocalHoliday::FronleichnamTH}}};
    // The table spans 2025 to 2032, so 2033 takes the path beyond it.
    const CompanyCalendar calendar(FederalState::BY, days, QTimeZone("Europe/Berlin"), 2025, 2032);
    QCOMPARE(calendar.holidayOn(date(day)), holiday);
    QCOMPARE(calendar.holidayName(date(day)), name);
}

void tst_CompanyCalendar::refusals()
{
    const QTimeZone zone("Europe/Berlin");
    try {
        // Each constructor is a temporary built only to throw; reaching QFAIL means the setup was
        // taken. This one asks for 1990, before holidays are known.
        CompanyCalendar(FederalState::BE, CompanyDays(), zone, 1990, 2026);
        QFAIL("a year without known holidays was taken");
    } catch (const Failure &failure) {
        QCOMPARE(failure.message(),
                 "Das Jahr 1990 kann nicht gerechnet werden: Feiertage sind erst ab 1991 bekannt");
    }
    try {
        // Two dated entries on one day are refused even when names and half-day flags differ.
        CompanyCalendar(FederalState::BE,
                        {{date("2026-12-24"), "Heiligabend", true},
                         {date("2026-12-24"), "Betriebsruhe", false}},
                        zone, 2026, 2026);
        QFAIL("two company holidays on one day were taken");
    } catch (const Failure &failure) {
        QCOMPARE(failure.message(), "Am 24.12.2026 sind zwei Betriebsfeiertage eingetragen");
    }
    try {
        CompanyDays days;
        // Yearly entries on one date clash only where their years overlap: 2020–2026 and 2026
        // onward share 2026.
        days.yearly = {{12, 24, "Heiligabend", true, 2020, 2026},
                       {12, 24, "Betriebsruhe", false, 2026, std::nullopt}};
        CompanyCalendar(FederalState::BE, days, zone, 2026, 2026);
        QFAIL("two yearly holidays on one day of one year were taken");
    } catch (const Failure &failure) {
        QCOMPARE(failure.message(),
                 "Für den 24.12. sind zwei jährliche Betriebsfeiertage "
                 "eingetragen, die im selben Jahr gelten");
    }
}

void tst_CompanyCalendar::timePassedAsWallClockCountsIt_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
    QTest::newRow("São Paulo, changes at midnight") << QByteArray("America/Sao_Paulo");
    QTest::newRow("Lord Howe, half an hour") << QByteArray("Australia/Lord_Howe");
}

void tst_CompanyCalendar::timePassedAsWallClockCountsIt()
{
    QFETCH(QByteArray, zone);
    const QTimeZone timeZone(zone);
    QVERIFY(timeZone.isValid());
    // 2017 and 2018 tabulated; readings from the last day before the table to the first
    // after it, every 37 minutes, each to a reading 7:13 and one 26 hours later.
    const CompanyCalendar calendar(FederalState::BE, CompanyDays(), timeZone, 2017, 2018);
    const double first = wall("2016-12-31", "00:00");
    const double last = wall("2019-01-02", "00:00");
    // Readings are doubles counted in days: 37 / 1440 is 37 minutes, 433 / 1440 is 7:13, 26 / 24
    // is 26 hours.
    const double step = 37.0 / 1440;
    int checked = 0;
    for (double from = first; from < last; from += step) {
        for (double span : {433.0 / 1440, 26.0 / 24}) {
            const double to = from + span;
            const qint64 onTheClock
                = CompanyCalendar::wallSecond(to) - CompanyCalendar::wallSecond(from);
            // Clock difference minus the change in UTC offset gives time that really passed: if
            // the offset grows one hour, 7:13 on the clock is 6:13; the result is floored at zero.
            const qint64 expected
                = std::max<qint64>(onTheClock
                                       - (WallClock::offsetFromUtc(to, timeZone)
                                          - WallClock::offsetFromUtc(from, timeZone)),
                                   0);
            // And the minutes of a record as the month report counts them.
            if (calendar.minutesBetween(from, to) != OfficeTime::minutesBetween(from, to, timeZone))
                QFAIL(qPrintable(QStringLiteral("%1 to %2: %3 minutes, the report counts %4")
                                     .arg(DateTimeValue::toDateTime(from).toString(Qt::ISODate),
                                          DateTimeValue::toDateTime(to).toString(Qt::ISODate))
                                     .arg(calendar.minutesBetween(from, to))
                                     .arg(OfficeTime::minutesBetween(from, to, timeZone))));
            // Seconds must match exactly; a mismatch prints both readings in ISO form.
            if (calendar.secondsBetween(from, to) != expected)
                QFAIL(qPrintable(QStringLiteral("%1 to %2: %3 seconds, WallClock says %4")
                                     .arg(DateTimeValue::toDateTime(from).toString(Qt::ISODate),
                                          DateTimeValue::toDateTime(to).toString(Qt::ISODate))
                                     .arg(calendar.secondsBetween(from, to))
                                     .arg(expected)));
            ++checked;
        }
    }
    // 732 days at one reading per 37 minutes give about 28500 readings with two spans each, about
    // 57000 checks; fewer than 50000 means the range was not covered.
    QVERIFY(checked > 50000);
}

QTEST_GUILESS_MAIN(tst_CompanyCalendar)
#include "tst_companycalendar.moc"

// The hours of tax-free surcharges as payroll pays them, case by case as a payroll clerk
// would count them by hand: night 20-6 at 25 %, 0-4 at 40 % for work begun before midnight,
// Sundays at 50 %, public holidays and 31 December from 14:00 at 125 %, 24 December from
// 14:00, 25 and 26 December and 1 May at 150 %, the night after a Sunday or holiday up to
// 4:00 as that day's.

#include "AccountFixture.h"

using namespace AccountFixture;

// A data-driven test: windows_data adds one row per case with a state code, the records text and
// five expected amounts as "h:mm" text, and windows fetches the row, computes one month's account
// and compares the counted surcharge hours. Q_OBJECT and the .moc include at the end are needed
// for the private slots to be found as test functions.
class tst_Surcharges : public QObject
{
    Q_OBJECT

private slots:
    // Every column is text. An empty amount stands for zero seconds, so a row only spells out the
    // surcharges it expects.
    void windows_data();
    // Runs each row twice, first without company break rules and then with one, and expects the
    // same surcharges both times.
    void windows();
};

namespace {

// "2:30" as seconds; an empty text is nothing.
qint64 hoursAndMinutes(const QString &text)
{
    // Needed because splitting an empty text yields a single part, and parts[1] would then be out
    // of range. Any non-empty text must therefore hold a colon.
    if (text.isEmpty())
        return 0;
    const QStringList parts = text.split(QLatin1Char(':'));
    // "5:30" gives 5 * 3600 + 30 * 60 = 19800 seconds; a part that is not a number reads as 0.
    return parts[0].toLongLong() * 3600 + parts[1].toLongLong() * 60;
}

// Built here because the only "BB" row needs a calendar with Brandenburg's holidays. CompanyDays()
// is left empty, and the years 2024 and 2027 bound a range that holds that row's 2026.
CompanyCalendar brandenburg()
{
    return CompanyCalendar(FederalState::BB, CompanyDays(), QTimeZone("Europe/Berlin"), 2024, 2027);
}

} // namespace

void tst_Surcharges::windows_data()
{
    // Only "BB" selects brandenburg(); any other code falls through to the fixture's bavaria().
    QTest::addColumn<QString>("state");
    // Records are "date from-to" entries separated by "; ". A "to" earlier than "from" runs into
    // the next day, as 22:00-06:00 does.
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("night25");
    QTest::addColumn<QString>("night40");
    QTest::addColumn<QString>("sunday50");
    QTest::addColumn<QString>("holiday125");
    QTest::addColumn<QString>("holiday150");

    // Bavaria's calendar keeps 24 and 31 December as the company's half days and 5 June 2026
    // as its bridge day: none of them is a public holiday.
    // 2 March 2026 is a Monday, 7 March a Saturday.
    QTest::newRow("weekday evening 18:00-22:00") << "BY"
                                                 << "2026-03-02 18:00-22:00"
                                                 << "2:00"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "";
    // The night rate covers 05:00-06:00 and 20:00-21:00, which is 1:00 + 1:00 = 2:00. The day
    // hours in between count nothing.
    QTest::newRow("weekday 05:00-21:00: the night's edges") << "BY"
                                                            << "2026-03-02 05:00-21:00"
                                                            << "2:00"
                                                            << ""
                                                            << ""
                                                            << ""
                                                            << "";
    // 22:00-24:00 and 04:00-06:00 make 4:00 at 25 %. 00:00-04:00 makes 4:00 at 40 % instead,
    // because the shift began before midnight; the 40 % hours are not also counted at 25 %.
    QTest::newRow("night shift on a weekday 22:00-06:00") << "BY"
                                                          << "2026-03-02 22:00-06:00"
                                                          << "4:00"
                                                          << "4:00"
                                                          << ""
                                                          << ""
                                                          << "";
    // The shift begins after midnight, so 00:30-04:00 gets no 40 %, and all of 00:30-06:00, 5:30,
    // counts at 25 %.
    QTest::newRow("begun at 00:30: 25 % only") << "BY"
                                               << "2026-03-03 00:30-06:00"
                                               << "5:30"
                                               << ""
                                               << ""
                                               << ""
                                               << "";
    // 20:00-23:45 gives 3:45 and 00:15-04:00 gives 3:45, together 7:30 at 25 %. The second record
    // gets no 40 % because it begins after midnight, even though the same shift began the evening
    // before.
    QTest::newRow("a break across midnight: the second record begins after it")
        << "BY"
        << "2026-03-02 20:00-23:45; 2026-03-03 00:15-04:00"
        << "7:30"
        << ""
        << ""
        << ""
        << "";
    // The 125 % takes 22:00-24:00 on 31 December (after 14:00) plus 00:00-06:00 on 1 January, a
    // public holiday, which is 2:00 + 6:00 = 8:00. The night hours are counted beside it.
    QTest::newRow("New Year's Eve 22:00-06:00") << "BY"
                                                << "2025-12-31 22:00-06:00"
                                                << "4:00"
                                                << "4:00"
                                                << ""
                                                << "8:00"
                                                << "";
    // 12:00-14:00 earns nothing. There is no night share either, since the record ends before
    // 20:00.
    QTest::newRow("New Year's Eve 12:00-18:00: 125 % from 14:00") << "BY"
                                                                  << "2025-12-31 12:00-18:00"
                                                                  << ""
                                                                  << ""
                                                                  << ""
                                                                  << "4:00"
                                                                  << "";
    // The same 5:30 appears under both 25 % and 125 %: the night and holiday amounts are kept in
    // separate fields and are not exclusive.
    QTest::newRow("Neujahr begun at 00:30") << "BY"
                                            << "2026-01-01 00:30-06:00"
                                            << "5:30"
                                            << ""
                                            << ""
                                            << "5:30"
                                            << "";
    // Only 14:00-18:00 counts, and only at 150 %. The hours before 14:00 earn nothing.
    QTest::newRow("Heiligabend 12:00-18:00: 150 % from 14:00") << "BY"
                                                               << "2026-12-24 12:00-18:00"
                                                               << ""
                                                               << ""
                                                               << ""
                                                               << ""
                                                               << "4:00";
    // 12:00-14:00 is 2:00 at the Sunday rate. From 14:00 the 4:00 count only at 150 %, with no
    // Sunday 50 % on top.
    QTest::newRow("Heiligabend on a Sunday: 50 % before 14:00") // 2023
        << "BY"
        << "2023-12-24 12:00-18:00"
        << ""
        << ""
        << "2:00"
        << ""
        << "4:00";
    // The 4:00 count only at 150 %; sunday50 stays empty although the day is a Sunday.
    QTest::newRow("1. Weihnachtstag on a Sunday: holiday only") // 2022
        << "BY"
        << "2022-12-25 10:00-14:00"
        << ""
        << ""
        << ""
        << ""
        << "4:00";
    // 150 % covers 22:00-24:00 on 26 December plus 00:00-04:00 of the Sunday after it, which is
    // 2:00 + 4:00 = 6:00. Only 04:00-06:00, 2:00, is left for the Sunday's 50 %.
    QTest::newRow("2. Weihnachtstag into Sunday: 150 % up to 04:00") // 26.12.2026 Saturday
        << "BY"
        << "2026-12-26 22:00-06:00"
        << "4:00"
        << "4:00"
        << "2:00"
        << ""
        << "6:00";
    // 06:00 is where the night ends, so the 8:00 count at 150 % alone.
    QTest::newRow("1 May 06:00-14:00") << "BY"
                                       << "2026-05-01 06:00-14:00"
                                       << ""
                                       << ""
                                       << ""
                                       << ""
                                       << "8:00";
    // 22:00-24:00 plus 00:00-04:00 on 2 May make 6:00 at 150 %. 04:00-06:00 on 2 May, a Saturday,
    // only adds to the 25 % night.
    QTest::newRow("1 May into 2 May: 150 % up to 04:00") << "BY"
                                                         << "2026-05-01 22:00-06:00"
                                                         << "4:00"
                                                         << "4:00"
                                                         << ""
                                                         << ""
                                                         << "6:00";
    // 5 April 2026 is a public holiday in Brandenburg, so the 4:00 count at 125 % and not as
    // Sunday hours.
    QTest::newRow("Ostersonntag in Brandenburg: holiday only") << "BB"
                                                               << "2026-04-05 10:00-14:00"
                                                               << ""
                                                               << ""
                                                               << ""
                                                               << "4:00"
                                                               << "";
    // The same Sunday in Bavaria is no public holiday, so the same 4:00 count as 50 % Sunday
    // hours.
    QTest::newRow("Ostersonntag in Bavaria: a Sunday") << "BY"
                                                       << "2026-04-05 10:00-14:00"
                                                       << ""
                                                       << ""
                                                       << "4:00"
                                                       << ""
                                                       << "";
    // A day the company gives off is no public holiday, so daytime work on it earns no surcharge.
    QTest::newRow("company's bridge day counts nothing") << "BY"
                                                         << "2026-06-05 08:00-12:00"
                                                         << ""
                                                         << ""
                                                         << ""
                                                         << ""
                                                         << "";
    // Sunday's 50 % takes 00:00-06:00 of Sunday, 6:00, beside the night rates.
    QTest::newRow("Saturday night into Sunday") << "BY"
                                                << "2026-03-07 22:00-06:00"
                                                << "4:00"
                                                << "4:00"
                                                << "6:00"
                                                << ""
                                                << "";
    // 22:00-24:00 on Sunday plus 00:00-04:00 of Monday make 2:00 + 4:00 = 6:00. 04:00-06:00 stays
    // a plain weekday night.
    QTest::newRow("Sunday night into Monday: Sunday up to 04:00") << "BY"
                                                                  << "2026-03-08 22:00-06:00"
                                                                  << "4:00"
                                                                  << "4:00"
                                                                  << "6:00"
                                                                  << ""
                                                                  << "";
    // Monday night counts as Sunday's only for work begun before midnight, so this gives 3:30 at
    // 25 % and nothing at 50 %.
    QTest::newRow("Monday begun at 00:30 after a Sunday: no Sunday") << "BY"
                                                                     << "2026-03-09 00:30-04:00"
                                                                     << "3:30"
                                                                     << ""
                                                                     << ""
                                                                     << ""
                                                                     << "";
    // Summer time begins on Sunday 29 March 2026 at 02:00 and ends on 25 October at 03:00.
    QTest::newRow("night into summer time: an hour less") << "BY"
                                                          << "2026-03-28 22:00-06:00"
                                                          << "4:00"
                                                          << "3:00"
                                                          << "5:00"
                                                          << ""
                                                          << "";
    // Clocks go back from 03:00 to 02:00, so 00:00-04:00 on the clock lasts 5 real hours at 40 %,
    // and Sunday's 00:00-06:00 lasts 7 real hours at 50 %. 22:00-24:00 and 04:00-06:00 keep their
    // 4:00.
    QTest::newRow("night out of summer time: an hour more") << "BY"
                                                            << "2026-10-24 22:00-06:00"
                                                            << "4:00"
                                                            << "5:00"
                                                            << "7:00"
                                                            << ""
                                                            << "";
}

// Compares the whole SurchargeHours record at once, so an extra or missing amount in any of the
// five fields fails the row.
void tst_Surcharges::windows()
{
    QFETCH(QString, state);
    QFETCH(QString, records);
    QFETCH(QString, night25);
    QFETCH(QString, night40);
    QFETCH(QString, sunday50);
    QFETCH(QString, holiday125);
    QFETCH(QString, holiday150);

    // Picks the calendar from the "state" column.
    const CompanyCalendar calendar = state == QLatin1String("BB") ? brandenburg() : bavaria();
    // The expected amounts are in seconds, the unit hoursAndMinutes returns.
    SurchargeHours expected;
    expected.night25 = hoursAndMinutes(night25);
    expected.night40 = hoursAndMinutes(night40);
    expected.sunday50 = hoursAndMinutes(sunday50);
    expected.holiday125 = hoursAndMinutes(holiday125);
    expected.holiday150 = hoursAndMinutes(holiday150);
    // Prints the five fields in minutes and in column order, so a failure shows, for example, "240
    // 240 0 0 0" for four hours each of 25 % and 40 %.
    const auto text = [](const SurchargeHours &h) {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(h.night25 / 60)
            .arg(h.night40 / 60)
            .arg(h.sunday50 / 60)
            .arg(h.holiday125 / 60)
            .arg(h.holiday150 / 60);
    };

    // All of it counts in the month of the first arrival, as the worked time does.
    AccountInput input;
    // Worked days are derived from the same records and the calendar. The empty second argument
    // gives daysOf nothing beyond them.
    input.records = AccountFixture::records(records);
    input.worked = daysOf(input.records, {}, calendar);
    // The first ten characters of the records text are the first record's date. For "2025-12-31
    // 22:00-06:00" this is December 2025, and the hours after midnight on 1 January must show in
    // that month.
    const QDate month = date(records.left(10));
    // Passing the month as both the first and the last bound yields exactly one month, which at(0)
    // reads.
    const SurchargeHours counted
        = Account::compute(input, calendar, month, month).months.at(0).surcharges;
    QVERIFY2(counted == expected, qPrintable(text(counted) + " != " + text(expected)));

    // A break the rule deducts takes nothing off: where it lay is not known.
    input.companyBreaks = {{date("2020-01-01"), {BreakRule::Kind::Fixed, 60}}};
    // The rule is dated 2020-01-01, earlier than the records of every row, so it applies to all of
    // them.
    const AccountMonth withBreak = Account::compute(input, calendar, month, month).months.at(0);
    // This proves the break rule really took time off. Without it, equal surcharges below could
    // simply mean that no break had been deducted.
    QVERIFY(withBreak.breakDeducted > 0);
    QVERIFY2(withBreak.surcharges == expected,
             qPrintable(text(withBreak.surcharges) + " != " + text(expected)));
}

// Builds main around a QCoreApplication; the calendars and the account need no GUI.
QTEST_GUILESS_MAIN(tst_Surcharges)
#include "tst_surcharges.moc"

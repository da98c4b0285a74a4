// The working-time account's rules on small fixtures: Soll around holidays and changes of
// hours, absences and their conflicts, the balance carried across a year, vacation carried
// across years, opened mid-year and expiring, and the working-time law's hours and rest at their
// thresholds.

#include "AccountFixture.h"
#include "data/Failure.h"

using namespace AccountFixture;

// Each private slot is one QtTest test function; apart from clashes, each builds an AccountInput
// by hand or through the AccountFixture helpers, runs Account::compute over one month or a range,
// and compares what it returns.
class tst_Account : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs each slot ending in _data with the slot of the same name without it: the first
    // adds one column per QFETCH and one row per case, and the second runs once for every row.
    void soll_data();
    void soll();
    void absences_data();
    void absences();
    void breaks_data();
    void breaks();
    void absenceKinds_data();
    void absenceKinds();
    void balanceToDate();
    void balanceCarriedAcrossTheYear_data();
    void balanceCarriedAcrossTheYear();
    void accountEndsOnTheLeavingDay();
    void vacationCarriedAcrossYears();
    void vacationOpeningAndExpiry_data();
    void vacationOpeningAndExpiry();
    void openingVacationNeedsItsYearsEntitlement();
    void lawHours_data();
    void lawHours();
    void rest_data();
    void rest();
    void clashes_data();
    void clashes();
    void refusesWhatItCannotCount_data();
    void refusesWhatItCannotCount();

private:
    // One calendar, built once per test object and shared by every test. The rows rely on it
    // knowing Bavaria's public holidays and the company's own days, such as the free Friday of 5
    // June 2026 and the half days on 24 and 31 December.
    const CompanyCalendar m_calendar = bavaria();
};

void tst_Account::soll_data()
{
    QTest::addColumn<QString>("contracts");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("day"); // "YYYY-MM" for the month's sum
    // Seconds, as the raw values 34650 and 20572 below show.
    QTest::addColumn<qint64>("soll");

    // Each contract is read as the start date, the weekly hours and an optional list of workdays,
    // with several contracts separated by ';'. Without a list, the rows treat the contract as
    // Monday to Friday, so 40 hours give 8 a day.
    const QString fullTime = QStringLiteral("2025-01-01 40");
    const QString open = QStringLiteral("2026-01-01");
    // 2 March 2026 is a Monday, and 7 March is the Saturday after it.
    QTest::newRow("workday") << fullTime << open << "2026-03-02" << hours(8);
    QTest::newRow("Saturday") << fullTime << open << "2026-03-07" << hours(0);
    // A Bavarian public holiday on a Tuesday: the Soll drops to zero although the weekday is a
    // workday.
    QTest::newRow("Heilige Drei Könige in Bavaria") << fullTime << open << "2026-01-06" << hours(0);
    QTest::newRow("Karfreitag") << fullTime << open << "2026-04-03" << hours(0);
    // 5 June 2026 is a Friday that only the company's calendar frees, and it lowers the Soll just
    // as a public holiday does.
    QTest::newRow("company's bridge day") << fullTime << open << "2026-06-05" << hours(0);
    // A company half day halves the day's Soll, so 8 hours become 4.
    QTest::newRow("Heiligabend, a half company day")
        << fullTime << open << "2026-12-24" << hours(4);
    // December 2026 has 23 weekdays. Christmas Day on the Friday removes one, and the half days on
    // 24 and 31 December leave 20 full days: 20 × 8 + 2 × 4 = 168 hours.
    QTest::newRow("December: two half days, two holidays")
        << fullTime << open << "2026-12" << hours(20 * 8 + 2 * 4);

    // 48 hours over six days is again 8 hours a day, and Saturday now carries Soll.
    const QString sixDays = QStringLiteral("2025-01-01 48 Mo,Di,Mi,Do,Fr,Sa");
    QTest::newRow("six-day week, ordinary Saturday") << sixDays << open << "2026-10-10" << hours(8);
    // 3 October 2026 falls on a Saturday, so it matters only to a contract that works on
    // Saturdays.
    QTest::newRow("six-day week, holiday on a Saturday")
        << sixDays << open << "2026-10-03" << hours(0);

    // 24 hours over three named days gives 8 hours on each of them and none on the others.
    const QString partTime = QStringLiteral("2025-01-01 24 Mo,Mi,Fr");
    QTest::newRow("part-time Monday") << partTime << open << "2026-03-02" << hours(8);
    QTest::newRow("part-time's Tuesday off") << partTime << open << "2026-03-03" << hours(0);
    // March 2026 starts on a Sunday, so it has five Mondays, four Wednesdays and four Fridays: 13
    // days of 8 hours.
    QTest::newRow("part-time month") << partTime << open << "2026-03" << hours(13 * 8);
    // The weekly hours may use a decimal comma. 38.5 hours are 138600 seconds, and spread over
    // four days that is 34650 seconds each.
    QTest::newRow("38.5 hours on four days")
        << "2025-01-01 38,5 Mo,Di,Mi,Do" << open << "2026-03-05" << qint64(34650);
    const QString everyDay = QStringLiteral("2025-01-01 40 Mo,Di,Mi,Do,Fr,Sa,So");
    // 144000 seconds over seven days is 20571 each with 3 seconds left over; the rows show that
    // Monday takes one of those seconds and Sunday none.
    QTest::newRow("40 hours on seven days, Monday gets a second more")
        << everyDay << open << "2026-03-02" << qint64(20572);
    QTest::newRow("40 hours on seven days, Sunday")
        << everyDay << open << "2026-03-08" << qint64(20571);

    // A second contract from 15 July halves the hours. The rows show that the contract in force on
    // a day is the latest one that began on or before it.
    const QString halfTimeFromJuly15 = QStringLiteral("2025-01-01 40; 2026-07-15 20");
    QTest::newRow("day before a change of hours")
        << halfTimeFromJuly15 << open << "2026-07-14" << hours(8);
    QTest::newRow("day of the change") << halfTimeFromJuly15 << open << "2026-07-15" << hours(4);
    // July 2026 starts on a Wednesday: 10 workdays up to the 14th at 8 hours and 13 from the 15th
    // at 4 hours, 80 + 52 = 132 hours.
    QTest::newRow("month of the change")
        << halfTimeFromJuly15 << open << "2026-07" << hours(10 * 8 + 13 * 4);
    // The later contract also changes the workdays, so 20 hours over two days give 10 hours on
    // each.
    const QString twoLongDays = QStringLiteral("2025-01-01 40; 2026-07-15 20 Mo,Di");
    QTest::newRow("change of workdays, Wednesday now off")
        << twoLongDays << open << "2026-07-15" << hours(0);
    QTest::newRow("change of workdays, Monday") << twoLongDays << open << "2026-07-20" << hours(10);

    // The account opens on 1 March but the contract only on the 16th, so Friday the 13th carries
    // no Soll.
    QTest::newRow("account open, no contract yet") << "2026-03-16 40"
                                                   << "2026-03-01"
                                                   << "2026-03-13" << hours(0);
    QTest::newRow("first day of the contract") << "2026-03-16 40"
                                               << "2026-03-01"
                                               << "2026-03-16" << hours(8);
    // Here the contract is running but the account opens later, and a day before the opening
    // counts no Soll either.
    QTest::newRow("before the account's start") << fullTime << "2026-03-16"
                                                << "2026-03-13" << hours(0);
    // From Monday 16 March to the 31st there are 12 workdays, 96 hours. The days before the
    // opening add nothing to the month.
    QTest::newRow("month of the account's start") << fullTime << "2026-03-16"
                                                  << "2026-03" << hours(12 * 8);
}

void tst_Account::soll()
{
    QFETCH(QString, contracts);
    QFETCH(QString, opening);
    QFETCH(QString, day);
    QFETCH(qint64, soll);

    AccountInput input;
    // The QFETCH variable named contracts hides the fixture's function of the same name, so the
    // namespace has to be spelled out.
    input.contracts = AccountFixture::contracts(contracts);
    input.opening = OpeningBalance {date(opening), 0};
    // A month is written as YYYY-MM, which is seven characters; a single day as YYYY-MM-DD, which
    // is ten.
    const bool wholeMonth = day.size() == 7;
    const QDate first = date(wholeMonth ? day + "-01" : day);
    // Start and end lie in the same month, so exactly one AccountMonth is expected. Detail::Days
    // asks for the per-day list as well.
    const EmployeeAccount account
        = Account::compute(input, m_calendar, first, first, Account::Detail::Days);
    QCOMPARE(account.months.size(), std::size_t(1));
    if (wholeMonth) {
        QCOMPARE(account.months.front().soll, soll);
    } else {
        // The day list starts on the month's first day, so the day of the month less one is the
        // index. The date check confirms that this is the right entry.
        const AccountDay &result = account.days.at(first.day() - 1);
        QCOMPARE(result.date, first);
        QCOMPARE(result.soll, soll);
    }
}

void tst_Account::absences_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("absences");
    QTest::addColumn<QString>("records");
    // Credit is the time that absences add to Ist. The half-day columns count each whole absent
    // day as two halves.
    QTest::addColumn<qint64>("credit");
    QTest::addColumn<qint64>("ist");
    QTest::addColumn<qint64>("vacationHalves");
    QTest::addColumn<qint64>("sickHalves");
    QTest::addColumn<int>("conflicts");

    // A full-timer (40 hours, Monday to Friday) in Bavaria.
    QTest::newRow("Urlaub, one day") << "2026-03"
                                     << "2026-03-03 Urlaub"
                                     << "" << hours(8) << hours(8) << 2LL << 0LL << 0;
    // Half a day of Urlaub credits half the Soll and counts one half.
    QTest::newRow("half a day of Urlaub") << "2026-03"
                                          << "2026-03-03 Urlaub half"
                                          << "" << hours(4) << hours(4) << 1LL << 0LL << 0;
    // 6 March is a Friday and 9 March a Monday. The weekend between adds neither credit nor
    // halves, which leaves 2 days, 16 hours and 4 halves.
    QTest::newRow("Urlaub over a weekend") << "2026-03"
                                           << "2026-03-06..2026-03-09 Urlaub"
                                           << "" << hours(16) << hours(16) << 4LL << 0LL << 0;
    // April counts only its own part of the leave: 1, 2 and 7 to 10 April. Karfreitag on the 3rd
    // and Ostermontag on the 6th carry no Soll. Six days give 48 hours and 12 halves.
    QTest::newRow("Urlaub over Easter, April's part")
        << "2026-04"
        << "2026-03-30..2026-04-10 Urlaub"
        << "" << hours(48) << hours(48) << 12LL << 0LL << 0;
    // 21 to 31 December 2026 gives six full days at 8 hours, the half days 24 and 31 at 4, and
    // Christmas on the 25th at nothing. That is 48 + 8 = 56 hours, and each half day counts one
    // half: 12 + 2 = 14.
    QTest::newRow("Urlaub over Christmas and two half days")
        << "2026-12"
        << "2026-12-21..2026-12-31 Urlaub"
        << "" << hours(56) << hours(56) << 14LL << 0LL << 0;
    // On a half company day, a half absence already covers the whole 4-hour Soll.
    QTest::newRow("half Urlaub on a half company day")
        << "2026-12"
        << "2026-12-24 Urlaub half"
        << "" << hours(4) << hours(4) << 1LL << 0LL << 0;
    // Krank is counted in sick halves, not vacation halves: three weekdays give 24 hours and 6
    // halves.
    QTest::newRow("Krank, three days") << "2026-03"
                                       << "2026-03-10..2026-03-12 Krank"
                                       << "" << hours(24) << hours(24) << 0LL << 6LL << 0;
    // Sonderurlaub credits the Soll but is counted in neither half-day column.
    QTest::newRow("Sonderurlaub") << "2026-03"
                                  << "2026-03-03 Sonderurlaub"
                                  << "" << hours(8) << hours(8) << 0LL << 0LL << 0;
    // The day's Soll stays uncovered, so the month's saldo falls by those 8 hours.
    QTest::newRow("Freizeitausgleich credits nothing")
        << "2026-03"
        << "2026-03-03 Freizeitausgleich"
        << "" << hours(0) << hours(0) << 0LL << 0LL << 0;
    // Two different halves on one day fill it without a conflict: 4 hours each and one half of
    // each kind.
    QTest::newRow("half Urlaub and half Krank share a day")
        << "2026-03"
        << "2026-03-03 Urlaub half; 2026-03-03 Krank half"
        << "" << hours(8) << hours(8) << 1LL << 1LL << 0;
    // Krank on Wednesday takes that day from the Urlaub, so there are 8 vacation halves for the
    // other four days and 2 sick halves. The credit stays 40 hours, and the overlap counts as one
    // conflict day.
    QTest::newRow("sick during vacation: no vacation day")
        << "2026-03"
        << "2026-03-02..2026-03-06 Urlaub; 2026-03-04 Krank"
        << "" << hours(40) << hours(40) << 8LL << 2LL << 1;
    // A duplicated entry credits the day only once, yet the day is counted as a conflict.
    QTest::newRow("Urlaub entered twice counts once")
        << "2026-03"
        << "2026-03-03 Urlaub; 2026-03-03 Urlaub"
        << "" << hours(8) << hours(8) << 2LL << 0LL << 1;
    // With 2 hours recorded, the Urlaub credits only the missing 6, so Ist equals the 8-hour Soll.
    // Records beside a whole-day absence make the day a conflict.
    QTest::newRow("Urlaub on a day with records: filled up to the Soll")
        << "2026-03"
        << "2026-03-03 Urlaub"
        << "2026-03-03 08:00-10:00" << hours(6) << hours(8) << 2LL << 0LL << 1;
    // Nine recorded hours already exceed the Soll, so the Urlaub credits nothing and Ist is the 9
    // hours worked.
    QTest::newRow("Urlaub on a day worked beyond its Soll")
        << "2026-03"
        << "2026-03-03 Urlaub"
        << "2026-03-03 08:00-17:00" << hours(0) << hours(9) << 2LL << 0LL << 1;
    // The free half leaves room for records, so four hours of work and half a day of Urlaub
    // together make the Soll without a conflict.
    QTest::newRow("half Urlaub beside half a day's work")
        << "2026-03"
        << "2026-03-03 Urlaub half"
        << "2026-03-03 08:00-12:00" << hours(4) << hours(8) << 1LL << 0LL << 0;
    // Absences that take all of a day's halves leave no time to work: records beside them
    // are a conflict like those beside a whole day.
    QTest::newRow("two halves on a day with records: filled up to the Soll")
        << "2026-03"
        << "2026-03-03 Urlaub half; 2026-03-03 Krank half"
        << "2026-03-03 08:00-12:00" << hours(4) << hours(8) << 1LL << 1LL << 1;
    // 24 December has a 4-hour Soll, and half Urlaub takes all of it. The 2 recorded hours are
    // topped up by 2, and because no half of the day is left free, the day is a conflict.
    QTest::newRow("half Urlaub on a half company day with records")
        << "2026-12"
        << "2026-12-24 Urlaub half"
        << "2026-12-24 08:00-10:00" << hours(2) << hours(4) << 1LL << 0LL << 1;
}

void tst_Account::absences()
{
    QFETCH(QString, month);
    QFETCH(QString, absences);
    QFETCH(QString, records);
    QFETCH(qint64, credit);
    QFETCH(qint64, ist);
    QFETCH(qint64, vacationHalves);
    QFETCH(qint64, sickHalves);
    QFETCH(int, conflicts);

    AccountInput input;
    input.contracts = contracts("2025-01-01 40");
    input.opening = OpeningBalance {date("2026-01-01"), 0};
    // Qualified for the same reason as contracts above: the fetched strings hide the fixture's
    // functions.
    input.absences = AccountFixture::absences(absences);
    input.records = AccountFixture::records(records);
    // workedOf is given the records alone. Absences reach the account only through input.absences
    // in this test.
    input.worked = workedOf(input.records, m_calendar);
    const QDate first = date(month + "-01");
    const AccountMonth result = Account::compute(input, m_calendar, first, first).months.at(0);
    QCOMPARE(result.credit, credit);
    QCOMPARE(result.ist, ist);
    // Saldo is always Ist less Soll, whatever the row.
    QCOMPARE(result.saldo, result.ist - result.soll);
    QCOMPARE(result.halfDays(AbsenceKind::Urlaub), vacationHalves);
    QCOMPARE(result.halfDays(AbsenceKind::Krank), sickHalves);
    QCOMPARE(result.conflictDays, conflicts);
}

// The day of the account on a date.
const AccountDay &dayIn(const EmployeeAccount &account, const QDate &date)
{
    // A linear search, so it does not depend on where the list of days starts.
    for (const AccountDay &day : account.days) {
        if (day.date == date)
            return day;
    }
    // qFatal does not return, so a date that is not in the account ends the run and names that
    // date in ISO form.
    qFatal("no day %s in the account", qPrintable(date.toString(Qt::ISODate)));
}

// "8:30" as seconds.
qint64 hm(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    // "8:30" splits into 8 and 30, which gives (8 × 60 + 30) × 60 = 30600 seconds.
    return (parts[0].toLongLong() * 60 + parts[1].toLongLong()) * 60;
}

// The rule of breaks (§ 4 ArbZG) on one day, Monday 2 March 2026, as a payroll clerk checks
// it by hand: what the records are present, the break booked between them (gaps of 15
// minutes or more), what the rule deducts and the time that counts. The company's rule and
// the employee's own ("" for none) are valid from 1 January.
void tst_Account::breaks_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("away");
    // Presence is the time the records cover; booked is the sum of the gaps between them that
    // count as breaks; deducted is what the rule takes off on top of that.
    QTest::addColumn<QString>("presence");
    QTest::addColumn<QString>("booked");
    QTest::addColumn<QString>("deducted");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<bool>("over10"); // the law's working time: counted without paid time off

    // The trailing space lets day + "07:00-16:00" read as one record.
    const QString day = QStringLiteral("2026-03-02 ");
    // Captures the day string by reference. over10 defaults to false, so most rows leave it out.
    const auto row
        = [&](const char *name, const char *company, const char *own, const QString &records,
              const QString &away, const char *presence, const char *booked, const char *deducted,
              const char *counted, bool over10 = false) {
              QTest::newRow(name) << company << own << records << away << presence << booked
                                  << deducted << counted << over10;
          };
    // No deduction, as before: presence counts whole.
    row("keine: 9:00 count 9:00", "keine", "", day + "07:00-16:00", "", "9:00", "0:00", "0:00",
        "9:00");
    // The statutory deduction: the longest time that fits with the break it requires.
    row("9:00 without a break counts 8:30", "gesetzlich", "", day + "07:00-16:00", "", "9:00",
        "0:00", "0:30", "8:30");
    // 6:20 would need 30 minutes and would fall to 5:50, below the 6:00 that needs no break at
    // all. So 6:00 counts, and only the 20 minutes above it are deducted.
    row("6:20 counts 6:00", "gesetzlich", "", day + "08:00-14:20", "", "6:20", "0:00", "0:20",
        "6:00");
    // Any time above 9:00 would need 45 minutes and could reach only 8:55. 9:00 with its 30
    // minutes fits into 9:40, so 9:00 counts and 40 minutes are deducted.
    row("9:40 counts 9:00", "gesetzlich", "", day + "07:00-16:40", "", "9:40", "0:00", "0:40",
        "9:00");
    // The 30-minute gap is booked as a break and already covers the 30 minutes that 8:30 needs.
    row("07:00-12:00 and 12:30-16:00: nothing deducted", "gesetzlich", "",
        day + "07:00-12:00; " + day + "12:30-16:00", "", "8:30", "0:30", "0:00", "8:30");
    // Exactly 6:00 is not above the limit, so it needs no break.
    row("exactly 6:00 needs no break", "gesetzlich", "", day + "08:00-14:00", "", "6:00", "0:00",
        "0:00", "6:00");
    // One minute above 6:00 loses just that minute.
    row("6:01 counts 6:00", "gesetzlich", "", day + "08:00-14:01", "", "6:01", "0:00", "0:01",
        "6:00");
    // 9:15 less 30 minutes is 8:45, which needs only 30, so 30 minutes are deducted.
    row("9:15 counts 8:45 (with 30 minutes)", "gesetzlich", "", day + "07:00-16:15", "", "9:15",
        "0:00", "0:30", "8:45");
    // 9:50 less 45 minutes is 9:05, which is above 9:00 and so needs exactly those 45.
    row("9:50 counts 9:05 (with 45 minutes)", "gesetzlich", "", day + "07:00-16:50", "", "9:50",
        "0:00", "0:45", "9:05");
    // The 10-minute gap counts neither as presence nor as a break: 5:00 + 4:00 = 9:00 with nothing
    // booked, so the full 30 minutes are deducted.
    row("a gap of 10 minutes is no break", "gesetzlich", "",
        day + "07:00-12:00; " + day + "12:10-16:10", "", "9:00", "0:00", "0:30", "8:30");
    // The 15-minute gap books 15 minutes. 8:45 needs 30, so the other 15 are deducted.
    row("15 minutes booked of 30: 15 deducted", "gesetzlich", "",
        day + "07:00-12:00; " + day + "12:15-16:15", "", "9:00", "0:15", "0:15", "8:45");
    // Gaps add up: two of 15 minutes book 30, which is enough for 8:45.
    row("two gaps of 15 minutes make 30", "gesetzlich", "",
        day + "07:00-10:00; " + day + "10:15-13:00; " + day + "13:15-16:15", "", "8:45", "0:30",
        "0:00", "8:45");
    // 5:00 + 4:30 = 9:30 of presence. 9:15 needs 45 minutes, 30 are booked, and 15 more are
    // deducted.
    row("30 minutes booked of 45: 15 deducted", "gesetzlich", "",
        day + "07:00-12:00; " + day + "12:30-17:00", "", "9:30", "0:30", "0:15", "9:15");
    // 22:00 to 06:30 crosses midnight but stays one presence of 8:30 on 2 March, of which 30
    // minutes go.
    row("a night shift counts on its arrival day", "gesetzlich", "", day + "22:00-06:30", "",
        "8:30", "0:00", "0:30", "8:00");
    // Over 10 hours a day is counted after the break deducted: that break was taken.
    row("keine: 10:30 is over 10 hours", "keine", "", day + "07:00-17:30", "", "10:30", "0:00",
        "0:00", "10:30", true);
    // The flag reads the time after the deduction: 10:30 less 45 minutes is 9:45, which is not
    // above 10 hours.
    row("10:30 counts 9:45, not over 10 hours", "gesetzlich", "", day + "07:00-17:30", "", "10:30",
        "0:00", "0:45", "9:45", false);
    // 11:00 less 45 minutes is 10:15, which is above 10 hours.
    row("11:00 counts 10:15, over 10 hours", "gesetzlich", "", day + "07:00-18:00", "", "11:00",
        "0:00", "0:45", "10:15", true);
    // Hours away: work elsewhere closes the gap and counts towards the time; a visit to the
    // doctor is paid but no working time, and leaves the gap a break.
    row("a Dienstgang between records is no break", "gesetzlich", "",
        day + "07:00-10:00; " + day + "11:00-16:00", "2026-03-02 Dienstgang 10:00-11:00", "8:00",
        "0:00", "0:30", "8:30");
    // The doctor's hour stays a gap: it is booked as 1:00 of break, which covers the 30 minutes
    // that 9:00 needs, and it is also counted as paid time, so 8:00 of presence gives 9:00.
    row("an Arztbesuch between records leaves the break", "gesetzlich", "",
        day + "07:00-10:00; " + day + "11:00-16:00", "2026-03-02 Arztbesuch 10:00-11:00", "8:00",
        "1:00", "0:00", "9:00");
    // The counted 10:45 includes the paid hour, but the flag sees only the 9:45 of presence.
    row("an Arztbesuch makes no day over 10 hours", "gesetzlich", "",
        day + "07:00-10:00; " + day + "11:00-17:45", "2026-03-02 Arztbesuch 10:00-11:00", "9:45",
        "1:00", "0:00", "10:45", false);
    // A fixed break: its minutes less the break booked, never more than the time.
    row("fixed 30 without a break", "30", "", day + "08:00-16:00", "", "8:00", "0:00", "0:30",
        "7:30");
    // A fixed 30 minutes with 20 already booked deducts the other 10, so 8:00 becomes 7:50.
    row("fixed 30 with 20 booked", "30", "", day + "08:00-12:00; " + day + "12:20-16:20", "",
        "8:00", "0:20", "0:10", "7:50");
    // When the booked break is larger than the fixed minutes, nothing more is deducted.
    row("fixed 30 with 45 booked", "30", "", day + "08:00-12:00; " + day + "12:45-16:45", "",
        "8:00", "0:45", "0:00", "8:00");
    // A 60-minute rule on 40 minutes of presence takes only those 40, leaving 0:00 rather than a
    // negative time.
    row("fixed 60 larger than the presence", "60", "", day + "08:00-08:40", "", "0:40", "0:00",
        "0:40", "0:00");
    // The employee's own rule over the company's.
    row("own keine over the company's gesetzlich", "gesetzlich", "keine", day + "07:00-16:00", "",
        "9:00", "0:00", "0:00", "9:00");
    // The employee's own rule replaces the company's, even where the company deducts nothing.
    row("own 45 over the company's keine", "keine", "45", day + "07:00-16:00", "", "9:00", "0:00",
        "0:45", "8:15");
    // Firma as the employee's rule falls back to the company's statutory rule.
    row("own firma: the company's again", "gesetzlich", "firma", day + "07:00-16:00", "", "9:00",
        "0:00", "0:30", "8:30");
}

void tst_Account::breaks()
{
    QFETCH(QString, company);
    QFETCH(QString, own);
    QFETCH(QString, records);
    QFETCH(QString, away);
    QFETCH(QString, presence);
    QFETCH(QString, booked);
    QFETCH(QString, deducted);
    QFETCH(QString, counted);
    QFETCH(bool, over10);

    AccountInput input;
    input.contracts = contracts("2025-01-01 40");
    input.opening = OpeningBalance {date("2026-01-01"), 0};
    input.records = AccountFixture::records(records);
    input.absences = AccountFixture::absences(away);
    // daysOf reads the records and the absences together, so hours away such as Dienstgang or
    // Arztbesuch reach the day's counted time and its booked break.
    input.worked = daysOf(input.records, input.absences, m_calendar);
    // Both rules apply from 1 January, before the tested day. The company's rule is set for every
    // row; the employee's only when the row names one.
    input.companyBreaks = {{date("2026-01-01"), *Breaks::parse(company, Breaks::Of::Company)}};
    if (!own.isEmpty())
        input.employeeBreaks = {{date("2026-01-01"), *Breaks::parse(own, Breaks::Of::Employee)}};
    const QDate first = date("2026-03-01");
    const EmployeeAccount account
        = Account::compute(input, m_calendar, first, first, Account::Detail::Days);
    const AccountMonth &month = account.months.at(0);
    const AccountDay &day = dayIn(account, date("2026-03-02"));
    QCOMPARE(day.presence, hm(presence));
    // The break booked, as the report shows it whatever the rule.
    const WorkedDay worked = input.worked.front();
    QCOMPARE(worked.breakSeconds, hm(booked));
    QCOMPARE(day.breakDeducted, hm(deducted));
    QCOMPARE(day.worked, hm(counted));
    QCOMPARE(day.ist, hm(counted));
    // Only one day has time in this month, so the month's deduction equals that day's.
    QCOMPARE(month.breakDeducted, hm(deducted));
    QCOMPARE((day.flags & AccountDay::Over10Hours) != 0, over10);
}

// How each kind of absence counts on a workday of 8:00 Soll (Monday 2 March 2026), whole, half
// or by the hour, alone and beside records; no rule of breaks.
void tst_Account::absenceKinds_data()
{
    QTest::addColumn<QString>("absences");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("soll");
    QTest::addColumn<QString>("worked");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("ist");
    QTest::addColumn<int>("conflicts");

    // Every row fills all seven columns; conflicts is a number of days.
    const auto row = [](const char *name, const char *absences, const char *records,
                        const char *soll, const char *worked, const char *credit, const char *ist,
                        int conflicts) {
        QTest::newRow(name) << absences << records << soll << worked << credit << ist << conflicts;
    };
    // A whole day's Urlaub on a workday credits its 8:00 Soll in full.
    row("Urlaub", "2026-03-02 Urlaub", "", "8:00", "0:00", "8:00", "8:00", 0);
    row("Krank", "2026-03-02 Krank", "", "8:00", "0:00", "8:00", "8:00", 0);
    row("Sonderurlaub", "2026-03-02 Sonderurlaub", "", "8:00", "0:00", "8:00", "8:00", 0);
    // Freizeitausgleich keeps the Soll but credits nothing, so the day's saldo is -8:00.
    row("Freizeitausgleich", "2026-03-02 Freizeitausgleich", "", "8:00", "0:00", "0:00", "0:00", 0);
    // Unbezahlter_Urlaub removes the Soll itself instead of crediting it, so the saldo stays at 0.
    row("Unbezahlter Urlaub: no Soll, no credit", "2026-03-02 Unbezahlter_Urlaub", "", "0:00",
        "0:00", "0:00", "0:00", 0);
    // Half of it removes half the Soll: 4:00 remain, nothing is credited, and the saldo is -4:00.
    row("half Unbezahlter Urlaub", "2026-03-02 Unbezahlter_Urlaub half", "", "4:00", "0:00", "0:00",
        "0:00", 0);
    // Four hours of work then meet the 4:00 of Soll that remain, without a conflict.
    row("half Unbezahlter Urlaub beside half a day's work", "2026-03-02 Unbezahlter_Urlaub half",
        "2026-03-02 08:00-12:00", "4:00", "4:00", "0:00", "4:00", 0);
    // With the Soll gone, all recorded work goes into the saldo, +4:00, and records beside a whole
    // unpaid day are a conflict.
    row("Unbezahlter Urlaub with records", "2026-03-02 Unbezahlter_Urlaub",
        "2026-03-02 08:00-12:00", "0:00", "4:00", "0:00", "4:00", 1);
    // Mutterschutz credits the Soll, as Urlaub does.
    row("Mutterschutz: the Soll credited", "2026-03-02 Mutterschutz", "", "8:00", "0:00", "8:00",
        "8:00", 0);
    // Elternzeit removes the Soll, as Unbezahlter_Urlaub does.
    row("Elternzeit: no Soll, no credit", "2026-03-02 Elternzeit", "", "0:00", "0:00", "0:00",
        "0:00", 0);
    row("Dienstreise", "2026-03-02 Dienstreise", "", "8:00", "0:00", "8:00", "8:00", 0);
    // Beside records, Dienstreise tops up to the Soll without a conflict: 4:00 worked plus 4:00
    // credit.
    row("Dienstreise with records: filled up, no conflict", "2026-03-02 Dienstreise",
        "2026-03-02 08:00-12:00", "8:00", "4:00", "4:00", "8:00", 0);
    // Ten recorded hours exceed the Soll, so the credit is 0 and Ist is 10:00, again with no
    // conflict.
    row("Dienstreise with 10 hours of records", "2026-03-02 Dienstreise", "2026-03-02 08:00-18:00",
        "8:00", "10:00", "0:00", "10:00", 0);
    row("Berufsschule, the whole day", "2026-03-02 Berufsschule", "", "8:00", "0:00", "8:00",
        "8:00", 0);
    // By the hour, Berufsschule counts as worked time: 08:00 to 13:00 is 5:00, plus 3:00 of
    // records, 8:00 worked and no credit.
    row("Berufsschule by the hour and work after it", "2026-03-02 Berufsschule 08:00-13:00",
        "2026-03-02 14:00-17:00", "8:00", "8:00", "0:00", "8:00", 0);
    // The hour and a half of Arztbesuch between the records counts as worked: 2:30 + 1:30 + 4:30 =
    // 8:30.
    row("Arztbesuch fills the gap between records", "2026-03-02 Arztbesuch 10:00-11:30",
        "2026-03-02 07:30-10:00; 2026-03-02 11:30-16:00", "8:00", "8:30", "0:00", "8:30", 0);
    // Without records, the two hours of Arztbesuch are all the day's worked time, so the saldo is
    // -6:00.
    row("Arztbesuch on a day without records", "2026-03-02 Arztbesuch 08:00-10:00", "", "8:00",
        "2:00", "0:00", "2:00", 0);
    // 13:00 to 14:00 lies under the record and counts once; only 14:00 to 15:00 adds to it, so
    // 6:00 + 1:00 = 7:00.
    row("Dienstgang counts where no record covers it", "2026-03-02 Dienstgang 13:00-15:00",
        "2026-03-02 08:00-14:00", "8:00", "7:00", "0:00", "7:00", 0);
    // Half Urlaub credits 4:00, and the Arztbesuch hour with three recorded hours makes up the
    // other 4:00.
    row("Arztbesuch beside half a day of Urlaub",
        "2026-03-02 Urlaub half; 2026-03-02 Arztbesuch "
        "08:00-09:00",
        "2026-03-02 09:00-12:00", "8:00", "4:00", "4:00", "8:00", 0);
}

void tst_Account::absenceKinds()
{
    QFETCH(QString, absences);
    QFETCH(QString, records);
    QFETCH(QString, soll);
    QFETCH(QString, worked);
    QFETCH(QString, credit);
    QFETCH(QString, ist);
    QFETCH(int, conflicts);

    AccountInput input;
    input.contracts = contracts("2025-01-01 40");
    input.opening = OpeningBalance {date("2026-01-01"), 0};
    input.records = AccountFixture::records(records);
    input.absences = AccountFixture::absences(absences);
    // daysOf rather than workedOf, so the hourly kinds reach the worked time.
    input.worked = daysOf(input.records, input.absences, m_calendar);
    const QDate first = date("2026-03-01");
    const EmployeeAccount account
        = Account::compute(input, m_calendar, first, first, Account::Detail::Days);
    const AccountMonth &month = account.months.at(0);
    const AccountDay &day = dayIn(account, date("2026-03-02"));
    QCOMPARE(day.soll, hm(soll));
    QCOMPARE(day.worked, hm(worked));
    QCOMPARE(day.credit, hm(credit));
    QCOMPARE(day.ist, hm(ist));
    QCOMPARE(day.saldo, hm(ist) - hm(soll));
    QCOMPARE(month.conflictDays, conflicts);
}

// The running month counts its Soll up to today, today included; the days after it count
// nothing yet, but its whole Soll is kept beside.
void tst_Account::balanceToDate()
{
    AccountInput input;
    input.contracts = contracts("2025-01-01 40");
    input.opening = OpeningBalance {date("2026-01-01"), 0};
    input.records = AccountFixture::records("2026-03-02 08:00-16:00; 2026-03-20 08:00-16:00");
    input.absences = AccountFixture::absences("2026-03-25 Urlaub");
    input.worked = workedOf(input.records, m_calendar);
    const QDate first = date("2026-03-01");
    // The last argument is today: days after it count neither Soll nor Ist.
    const EmployeeAccount account = Account::compute(input, m_calendar, first, first,
                                                     Account::Detail::Days, date("2026-03-10"));
    const AccountMonth &month = account.months.at(0);
    // 2 to 6 and 9 and 10 March: 7 workdays of 22.
    QCOMPARE(month.soll, hours(56));
    // sollWhole keeps the whole month: 22 workdays of 8 hours.
    QCOMPARE(month.sollWhole, hours(176));
    // Only the record of 2 March counts. The record of the 20th and the Urlaub of the 25th lie
    // after today.
    QCOMPARE(month.ist, hours(8));
    QCOMPARE(month.saldo, hours(8) - hours(56));
    // January and February, 160 hours each, carried in whole.
    QCOMPARE(month.balance, -hours(320) + month.saldo);
    const AccountDay &today = dayIn(account, date("2026-03-10"));
    // Today itself is counted, with its full Soll.
    QCOMPARE(today.soll, hours(8));
    QVERIFY(!today.afterToday);
    const AccountDay &later = dayIn(account, date("2026-03-20"));
    QVERIFY(later.afterToday);
    QCOMPARE(later.soll, 0);
    QCOMPARE(later.ist, 0);
    // A day after today keeps its Soll in sollWhole while its soll is zero.
    QCOMPARE(later.sollWhole, hours(8));
    // A month before today is unchanged by it.
    const AccountMonth february
        = Account::compute(input, m_calendar, date("2026-02-01"), date("2026-02-01"),
                           Account::Detail::Months, date("2026-03-10"))
              .months.at(0);
    // For a month wholly before today, soll equals sollWhole: 20 workdays of 8 hours in February
    // 2026.
    QCOMPARE(february.soll, february.sollWhole);
    QCOMPARE(february.soll, hours(160));
}

void tst_Account::balanceCarriedAcrossTheYear_data()
{
    QTest::addColumn<QString>("opening");
    // December 2025 from the 1st has 19 full workdays and the half days 24 and 31 December, 152 +
    // 8 = 160 hours. Christmas falls on the Thursday and Friday.
    QTest::addColumn<qint64>("decemberSaldo");
    // The balance brought into January: the opening's 10 hours plus December's saldo.
    QTest::addColumn<qint64>("januaryCarried");

    // 10 hours at the opening; 5 hours worked on Saturday 27 December; nothing in January,
    // whose Soll is 160 hours (Neujahr and Heilige Drei Könige off).
    QTest::newRow("account opens on 1 December") // Soll 160 hours
        << "2025-12-01" << hours(5 - 160) << hours(10 + 5 - 160);
    // From 15 December: 15 to 19, 22, 23, 29 and 30 at 8 hours, and the half days 24 and 31 at 4,
    // giving 72 + 8 = 80 hours.
    QTest::newRow("account opens on 15 December") // Soll 80 hours
        << "2025-12-15" << hours(5 - 80) << hours(10 + 5 - 80);
}

void tst_Account::balanceCarriedAcrossTheYear()
{
    QFETCH(QString, opening);
    QFETCH(qint64, decemberSaldo);
    QFETCH(qint64, januaryCarried);

    AccountInput input;
    input.contracts = contracts("2025-01-01 40");
    input.opening = OpeningBalance {date(opening), hours(10)};
    // Worked time given directly, with no records: 5 hours on Saturday 27 December, a day that
    // carries no Soll.
    input.worked = {{date("2025-12-27"), hours(5)}};
    const EmployeeAccount both = Account::compute(input, m_calendar, date("2025-12-01"),
                                                  date("2026-01-01"), Account::Detail::Days);
    QCOMPARE(both.months.size(), std::size_t(2));
    const AccountMonth &december = both.months[0];
    const AccountMonth &january = both.months[1];
    // December carries the opening's 10 hours whether the account opens on the 1st or the 15th.
    QCOMPARE(december.carried, hours(10));
    QCOMPARE(december.saldo, decemberSaldo);
    QCOMPARE(january.carried, januaryCarried);
    QCOMPARE(january.saldo, -hours(160));
    QCOMPARE(january.balance, januaryCarried - hours(160));
    // The last day, 31 January, ends on the month's balance.
    QCOMPARE(both.days.back().balance, january.balance);
    QCOMPARE(both.years.size(), std::size_t(2));
    // A year's closing balance is what the following year carries.
    QCOMPARE(both.years[0].balance, januaryCarried);
    QCOMPARE(both.years[1].carried, januaryCarried);

    // Asked for January alone, the balance before it is counted all the same.
    const EmployeeAccount alone
        = Account::compute(input, m_calendar, date("2026-01-01"), date("2026-01-31"));
    // An end date inside the same month still gives a single month.
    QCOMPARE(alone.months.size(), std::size_t(1));
    QCOMPARE(alone.months[0].carried, januaryCarried);
    QCOMPARE(alone.years[0].carried, januaryCarried);
}

void tst_Account::accountEndsOnTheLeavingDay()
{
    AccountInput input;
    input.contracts = contracts("2026-01-01 40");
    // Worked time on Friday 13 March and on the leaving day, Monday 16 March.
    input.worked = {{date("2026-03-13"), hours(6)}, {date("2026-03-16"), hours(2)}};
    input.leftFrom = date("2026-03-16");
    const EmployeeAccount account = Account::compute(input, m_calendar, date("2026-03-01"),
                                                     date("2026-04-01"), Account::Detail::Days);
    // The last day counts, the leaving day and every day after it no more: no Soll piles up.
    QCOMPARE(account.days.at(12).soll, hours(8));
    QCOMPARE(account.days.at(12).saldo, -hours(2));
    // Index 15 is 16 March, the leaving day, which lies outside the account.
    QVERIFY(!account.days.at(15).inAccount);
    QCOMPARE(account.days.at(15).soll, 0);
    QCOMPARE(account.days.at(15).worked, hours(2)); // still shown
    // March counts only 2 to 13 March: 10 workdays, 80 hours.
    QCOMPARE(account.months.at(0).soll, hours(10 * 8));
    QCOMPARE(account.months.at(1).soll, 0);
    // April adds nothing, so its balance is March's.
    QCOMPARE(account.months.at(1).balance, account.months.at(0).balance);
}

void tst_Account::vacationCarriedAcrossYears()
{
    AccountInput input;
    input.contracts = contracts("2024-01-01 40");
    // 30 days, none for 2026, then 28; and one from before the account, which counts nothing
    // (it would carry into every year) and is named.
    input.vacation = {{2025, 60}, {2027, 56}, {1990, 60}};
    // std::nullopt as the expiry from 2024 on means that the rest never lapses.
    input.vacationExpiry = {{2024, std::nullopt}}; // the company keeps the rest
    // 18 August to 26 September 2025 is six weeks, 30 days, and the two October days make 32 days
    // or 64 halves. 9 to 20 February 2026 is 10 days or 20 halves.
    input.absences = AccountFixture::absences(
        "2024-03-04..2024-03-08 Urlaub;" // before the first entitlement: 5 days
        "2025-08-18..2025-09-26 Urlaub; 2025-10-27..2025-10-28 Urlaub;" // 32 days
        "2026-02-09..2026-02-20 Urlaub"); // 10 days
    const EmployeeAccount account
        = Account::compute(input, m_calendar, date("2024-01-01"), date("2027-12-01"));
    // The range 2024 to 2027 gives four years.
    QCOMPARE(account.years.size(), std::size_t(4));
    QCOMPARE(account.vacationBeforeStart, std::vector<int> {1990});

    const AccountYear &y2024 = account.years[0];
    QCOMPARE(y2024.halfDays(AbsenceKind::Urlaub), 10);
    // 2024 has no entitlement and so no vacation balance, although its Urlaub halves are still
    // counted.
    QVERIFY(!y2024.vacation);

    // All figures are in half days. In every case below, remaining is rest plus the year's
    // entitlement less taken.
    const auto expect = [](const std::optional<VacationBalance> &vacation, int entitlementYear,
                           qint64 rest, qint64 taken, qint64 remaining) {
        QVERIFY(vacation);
        QCOMPARE(vacation->entitlementYear, entitlementYear);
        QCOMPARE(vacation->rest, rest);
        QCOMPARE(vacation->taken, taken);
        QCOMPARE(vacation->remaining, remaining);
    };
    // 2025: 0 + 60 - 64 = -4, a negative rest that carries on into the next year.
    expect(account.years[1].vacation, 2025, 0, 64, -4); // two days taken in advance
    // 2026: -4 + 60 - 20 = 36, using 2025's 60 halves.
    expect(account.years[2].vacation, 2025, -4, 20, 36); // the latest entitlement holds
    // 2027: 36 + 56 = 92. Nothing expires under the nullopt rule.
    expect(account.years[3].vacation, 2027, 36, 0, 92);
    // As of the end of January and of February 2026.
    expect(account.months[24].vacation, 2025, -4, 0, 56);
    // Months are counted from January 2024, so index 25 is February 2026. Index 24, January, still
    // shows 56 before the February leave.
    expect(account.months[25].vacation, 2025, -4, 20, 36);
    QCOMPARE(account.months[25].halfDays(AbsenceKind::Urlaub), 20);
}

// The start year's vacation and the rest's expiry, in half days, 30 days for 2026 (60), in
// Bavaria. The figures are those of the end of 2026.
void tst_Account::vacationOpeningAndExpiry_data()
{
    QTest::addColumn<QString>("opening"); // "2026-07-01 taken rest", or "" for none
    QTest::addColumn<QString>("expiry"); // "31.03.", "keine", or "" for the law's
    QTest::addColumn<QString>("absences");
    // Every figure is in half days.
    QTest::addColumn<qint64>("rest");
    QTest::addColumn<qint64>("taken");
    QTest::addColumn<qint64>("expired");
    QTest::addColumn<qint64>("remaining");

    // Monday to Friday, 10 halves, after 31 March.
    const QString april = QStringLiteral("2026-04-13..2026-04-17 Urlaub"); // 5 days
    // 60 + 6 - (20 + 10): the expiry day lies before the start, so the rest brought counts.
    QTest::newRow("opened 1 July with 10 days taken and 3 carried")
        << "2026-07-01 20 6"
        << ""
        << "2026-08-03..2026-08-07 Urlaub" << qint64(6) << qint64(30) << qint64(0) << qint64(36);
    // 4 half days taken before the start and 10 in March use up the rest of 10.
    QTest::newRow("days taken before the start use the rest first")
        << "2026-02-01 4 10"
        << ""
        << "2026-03-02..2026-03-06 Urlaub" << qint64(10) << qint64(14) << qint64(0) << qint64(56);
    // 2 days in March, the rest of 5 days less them expires on 31 March; April's days come
    // from 2026's own.
    QTest::newRow("rest partly taken before 31 March")
        << "2026-02-01 0 10"
        << ""
        << "2026-03-02..2026-03-03 Urlaub; " + april << qint64(10) << qint64(14) << qint64(6)
        << qint64(50);
    // With 31 March given explicitly, the whole rest of 10 expires because April's days come after
    // it: 60 + 10 - 10 - 10 = 50.
    QTest::newRow("rest untouched by 31 March")
        << "2026-01-01 0 10"
        << "31.03." << april << qint64(10) << qint64(10) << qint64(10) << qint64(50);
    // Keine sets the expiry to nullopt, so nothing expires: 60 + 10 - 10 = 60.
    QTest::newRow("kept by the company")
        << "2026-01-01 0 10"
        << "keine" << april << qint64(10) << qint64(10) << qint64(0) << qint64(60);
    // With 30 June, April's 10 halves come out of the rest before it would lapse.
    QTest::newRow("the company's day, 30 June")
        << "2026-01-01 0 10"
        << "30.06." << april << qint64(10) << qint64(10) << qint64(0) << qint64(60);
    // A rest of -4 stays owed: 60 - 4 - 10 = 46.
    QTest::newRow("a negative rest never expires")
        << "2026-01-01 0 -4"
        << "" << april << qint64(-4) << qint64(10) << qint64(0) << qint64(46);
    // Opened on the last day: that day can still be taken from the rest.
    QTest::newRow("opened on 31 March")
        << "2026-03-31 0 10"
        << ""
        << "2026-03-31 Urlaub" << qint64(10) << qint64(2) << qint64(8) << qint64(60);
    // No opening: 2025's 30 days less 15 taken carry, and expire on 31 March unused.
    QTest::newRow("rest carried from 2025") << ""
                                            << ""
                                            << "2025-11-03..2025-11-21 Urlaub; " + april
                                            << qint64(30) << qint64(10) << qint64(30) << qint64(50);
}

void tst_Account::vacationOpeningAndExpiry()
{
    QFETCH(QString, opening);
    QFETCH(QString, expiry);
    QFETCH(QString, absences);
    QFETCH(qint64, rest);
    QFETCH(qint64, taken);
    QFETCH(qint64, expired);
    QFETCH(qint64, remaining);

    AccountInput input;
    input.contracts = contracts("2025-01-01 40");
    input.vacation = {{2025, 60}};
    if (!opening.isEmpty()) {
        const QStringList parts = opening.split(QLatin1Char(' '));
        // The fields are the date, a zero hour balance, then the vacation taken before the opening
        // and the rest, in the order of the column's text.
        input.opening
            = OpeningBalance {date(parts[0]), 0, parts[1].toLongLong(), parts[2].toLongLong()};
        // An opened account counts 2026's own entitlement rather than 2025's.
        input.vacation = {{2026, 60}};
    }
    // Expiry rules are keyed by their first year; 2020 makes them hold in 2026.
    if (expiry == QLatin1String("keine"))
        input.vacationExpiry = {{2020, std::nullopt}};
    else if (!expiry.isEmpty())
        input.vacationExpiry = {{2020, DayOfYear::parse(expiry)}};
    input.absences = AccountFixture::absences(absences);

    const EmployeeAccount account
        = Account::compute(input, m_calendar, date("2026-01-01"), date("2026-12-01"));
    // The last year of the range, 2026, holds the end-of-year figures.
    const std::optional<VacationBalance> &vacation = account.years.back().vacation;
    QVERIFY(vacation);
    QCOMPARE(vacation->rest, rest);
    QCOMPARE(vacation->taken, taken);
    QCOMPARE(vacation->expired, expired);
    QCOMPARE(vacation->remaining, remaining);
    // Checks that each row's figures add up: the 60 entitled plus rest, less taken and expired.
    QCOMPARE(vacation->remaining, 60 + rest - taken - expired);
    QVERIFY(!account.openingVacationUncounted);
}

void tst_Account::openingVacationNeedsItsYearsEntitlement()
{
    AccountInput input;
    input.contracts = contracts("2025-01-01 40");
    input.opening = OpeningBalance {date("2026-07-01"), 0, 20, 6};
    input.vacation = {{2027, 60}};
    EmployeeAccount account
        = Account::compute(input, m_calendar, date("2026-01-01"), date("2027-12-01"));
    // The opening brings vacation for 2026, but 2026 has no entitlement, so the opening is flagged
    // as uncounted.
    QVERIFY(account.openingVacationUncounted);
    QVERIFY(!account.years[0].vacation);
    QCOMPARE(account.years[1].vacation->rest, 0); // nothing of the opening carries

    input.vacation = {{2026, 60}};
    account = Account::compute(input, m_calendar, date("2026-01-01"), date("2027-12-01"));
    QVERIFY(!account.openingVacationUncounted);
    // With 2026's 60 halves: 60 + 6 - 20 = 46 carry into 2027, since no leave is taken in 2026.
    QCOMPARE(account.years[1].vacation->rest, 60 + 6 - 20);
}

void tst_Account::lawHours_data()
{
    QTest::addColumn<QString>("record");
    // The rows show night as 23:00 to 06:00.
    QTest::addColumn<int>("nightMinutes");
    QTest::addColumn<int>("sundayMinutes");
    QTest::addColumn<int>("holidayMinutes");

    // 2 March 2026 is a Monday.
    QTest::newRow("evening up to 22:59") << "2026-03-02 20:00-22:59" << 0 << 0 << 0;
    // Night starts at 23:00, so work that ends there has no night minutes.
    QTest::newRow("evening up to 23:00") << "2026-03-02 20:00-23:00" << 0 << 0 << 0;
    QTest::newRow("22:59 to 23:01") << "2026-03-02 22:59-23:01" << 1 << 0 << 0;
    QTest::newRow("from 23:00") << "2026-03-02 23:00-23:30" << 30 << 0 << 0;
    QTest::newRow("early morning to 06:00") << "2026-03-02 05:00-06:00" << 60 << 0 << 0;
    QTest::newRow("05:59 to 06:01") << "2026-03-02 05:59-06:01" << 1 << 0 << 0;
    QTest::newRow("from 06:00") << "2026-03-02 06:00-14:00" << 0 << 0 << 0;
    // 22:00 to 07:00: only 23:00 to 06:00 is night, 420 minutes, all on the day of arrival.
    QTest::newRow("night shift on weekdays") << "2026-03-02 22:00-07:00" << 420 << 0 << 0;
    // 00:00 to 02:00 falls on Sunday, 120 minutes; night is 23:00 to 02:00, 180 minutes.
    QTest::newRow("Saturday night into Sunday") << "2026-03-07 22:00-02:00" << 180 << 120 << 0;
    // 22:00 to midnight is Sunday time; Monday's first two hours are not.
    QTest::newRow("Sunday night into Monday") << "2026-03-08 22:00-02:00" << 180 << 120 << 0;
    QTest::newRow("Sunday daytime") << "2026-03-08 10:00-14:00" << 0 << 240 << 0;
    // The hours after midnight fall on Neujahr and count as holiday time, 00:00 to 03:00, yet they
    // stay on 31 December's row.
    QTest::newRow("into Neujahr, on the arrival's day")
        << "2025-12-31 22:00-03:00" << 240 << 0 << 180;
    // 26 December 2027 is a Sunday; its hours count as holiday only, not as Sunday as well.
    QTest::newRow("Sunday that is a holiday counts once") // 2. Weihnachtstag 2027
        << "2027-12-26 10:00-14:00" << 0 << 0 << 240;
    // 5 June 2026 is only a company day, so it adds no holiday minutes.
    QTest::newRow("company holiday is no public holiday")
        << "2026-06-05 08:00-12:00" << 0 << 0 << 0;
    // Summer time begins on Sunday 29 March 2026 at 02:00 and ends on 25 October at 03:00.
    QTest::newRow("night into summer time") << "2026-03-28 22:00-06:00" << 360 << 300 << 0;
    // Minutes are real elapsed time. Here the clock repeats 02:00 to 03:00, so the night runs 8
    // real hours, 480, and Sunday 7, 420; the March night loses an hour instead, 360 and 300.
    QTest::newRow("night out of summer time") << "2026-10-24 22:00-06:00" << 480 << 420 << 0;
}

void tst_Account::lawHours()
{
    QFETCH(QString, record);
    QFETCH(int, nightMinutes);
    QFETCH(int, sundayMinutes);
    QFETCH(int, holidayMinutes);

    AccountInput input;
    // No contract and no opening: the law's hours come from the records alone.
    input.records = records(record);
    // The first ten characters of the record are its date.
    const QDate day = date(record.left(10));
    const EmployeeAccount account
        = Account::compute(input, m_calendar, day, day, Account::Detail::Days);
    const AccountDay &result = account.days.at(day.day() - 1);
    QCOMPARE(result.nightSeconds, nightMinutes * 60LL);
    QCOMPARE(result.sundaySeconds, sundayMinutes * 60LL);
    QCOMPARE(result.holidaySeconds, holidayMinutes * 60LL);
    // Only one day has records, so the month's night total equals the day's.
    QCOMPARE(account.months[0].nightSeconds, nightMinutes * 60LL);
}

void tst_Account::rest_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("day");
    QTest::addColumn<int>("restMinutes"); // -1: not known
    QTest::addColumn<bool>("flagged");

    // 21:00 to 07:59 the next day is 10:59, 659 minutes, one short of 11 hours.
    QTest::newRow("10:59") << "2026-03-02 12:00-21:00; 2026-03-03 07:59-16:00"
                           << "2026-03-03" << 659 << true;
    QTest::newRow("11:00") << "2026-03-02 12:00-21:00; 2026-03-03 08:00-16:00"
                           << "2026-03-03" << 660 << false;
    // Rest runs from 3 March's last departure at 22:00, not from the one at 10:00.
    QTest::newRow("split shift: from the day's last departure")
        << "2026-03-03 06:00-10:00; 2026-03-03 18:00-22:00; 2026-03-04 08:59-17:00"
        << "2026-03-04" << 659 << true;
    // From the departure at 06:00 on 3 March to the arrival at 14:00 is 8 hours.
    QTest::newRow("night shift, then the afternoon")
        << "2026-03-02 22:00-06:00; 2026-03-03 14:00-22:00"
        << "2026-03-03" << 480 << true;
    // 22:00 to 09:30 reads 11:30 on the clock, but the hour lost on 29 March makes it 10:30
    // elapsed, 630 minutes.
    QTest::newRow("into summer time, 11:30 on the clock")
        << "2026-03-28 10:00-22:00; 2026-03-29 09:30-12:00"
        << "2026-03-29" << 630 << true;
    // On 25 October the repeated hour turns 10:30 on the clock into 11:30 elapsed, 690 minutes.
    QTest::newRow("out of summer time, 10:30 on the clock")
        << "2026-10-24 10:00-22:00; 2026-10-25 08:30-12:00"
        << "2026-10-25" << 690 << false;
    // The previous record departs at 07:00, after the 06:30 arrival, so the rest is 0 rather than
    // negative and the day is flagged.
    QTest::newRow("arrival before the previous departure")
        << "2026-03-02 22:00-07:00; 2026-03-03 06:30-10:00"
        << "2026-03-03" << 0 << true;
    // A record without a departure leaves the rest unknown and unflagged.
    QTest::newRow("after an open record") << "2026-03-02 12:00-; 2026-03-03 06:00-14:00"
                                          << "2026-03-03" << -1 << false;
    QTest::newRow("first day with records") << "2026-03-03 06:00-14:00"
                                            << "2026-03-03" << -1 << false;
}

void tst_Account::rest()
{
    QFETCH(QString, records);
    QFETCH(QString, day);
    QFETCH(int, restMinutes);
    QFETCH(bool, flagged);

    AccountInput input;
    input.records = AccountFixture::records(records);
    const QDate inspected = date(day);
    const EmployeeAccount account
        = Account::compute(input, m_calendar, inspected, inspected, Account::Detail::Days);
    const AccountDay &result = account.days.at(inspected.day() - 1);
    // value_or(-60) / 60 turns an unknown rest into -1, the table's marker.
    QCOMPARE(result.restSeconds.value_or(-60) / 60, qint64(restMinutes));
    QCOMPARE(bool(result.flags & AccountDay::RestUnder11Hours), flagged);
    // The month counts its flagged days, and here only one day is tested.
    QCOMPARE(account.months[0].restUnder11Hours, flagged ? 1 : 0);
}

void tst_Account::clashes_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<int>("candidateId");
    QTest::addColumn<QString>("others"); // numbered from 1
    QTest::addColumn<QString>("booked");
    QTest::addColumn<QString>("expected"); // "date:id", 0 for records

    const QString week = QStringLiteral("2026-03-02..2026-03-06 Urlaub");
    // 9 March lies after the week, and the booked 7 March lies outside it.
    QTest::newRow("nothing in the way") << week << 99 << "2026-03-09 Krank"
                                        << "2026-03-07"
                                        << "";
    // Krank from 5 to 10 March meets the week on the 5th and 6th; it is the first of the others,
    // so its id is 1.
    QTest::newRow("another absence") << week << 99 << "2026-03-05..2026-03-10 Krank"
                                     << ""
                                     << "2026-03-05:1 2026-03-06:1";
    // A whole-day absence on a day with records clashes, reported with id 0.
    QTest::newRow("records on a day") << week << 99 << ""
                                      << "2026-03-03"
                                      << "2026-03-03:0";
    // Half a day leaves room for records.
    QTest::newRow("half a day beside records") << "2026-03-03 Urlaub half" << 99 << ""
                                               << "2026-03-03"
                                               << "";
    // Two halves fill a day together without a clash.
    QTest::newRow("two halves") << "2026-03-03 Urlaub half" << 99 << "2026-03-03 Krank half"
                                << ""
                                << "";
    // Once two halves fill the day, records beside them clash.
    QTest::newRow("two halves beside records")
        << "2026-03-03 Urlaub half" << 99 << "2026-03-03 Krank half"
        << "2026-03-03"
        << "2026-03-03:0";
    // A third half is more than the day holds, and both of the other halves are reported.
    QTest::newRow("a third half") << "2026-03-03 Urlaub half" << 99
                                  << "2026-03-03 Krank half; 2026-03-03 Urlaub half"
                                  << ""
                                  << "2026-03-03:1 2026-03-03:2";
    QTest::newRow("half beside a whole day") << "2026-03-03 Urlaub half" << 99 << "2026-03-03 Krank"
                                             << ""
                                             << "2026-03-03:1";
    // The candidate carries id 1, the same as the other absence, which is then not reported as a
    // clash with it.
    QTest::newRow("the absence being changed") << week << 1 << "2026-03-04..2026-03-10 Urlaub"
                                               << ""
                                               << "";
    // Hours away lie beside records, a half day off and other hours; never in a day off.
    QTest::newRow("hours beside records") << "2026-03-03 Arztbesuch 10:00-11:30" << 99 << ""
                                          << "2026-03-03"
                                          << "";
    // Hours away fit beside a half day off.
    QTest::newRow("hours beside a half day")
        << "2026-03-03 Arztbesuch 08:00-09:00" << 99 << "2026-03-03 Urlaub half"
        << ""
        << "";
    QTest::newRow("hours in a whole day off")
        << "2026-03-03 Dienstgang 10:00-11:00" << 99 << "2026-03-03 Krank"
        << ""
        << "2026-03-03:1";
    // 10:00 to 11:30 and 11:00 to 12:00 share half an hour, so they clash.
    QTest::newRow("hours that share an hour")
        << "2026-03-03 Arztbesuch 10:00-11:30" << 99 << "2026-03-03 Dienstgang 11:00-12:00"
        << ""
        << "2026-03-03:1";
    // Hours that only meet at 11:00 do not overlap.
    QTest::newRow("hours one after the other")
        << "2026-03-03 Arztbesuch 10:00-11:00" << 99 << "2026-03-03 Dienstgang 11:00-12:00"
        << ""
        << "";
    QTest::newRow("a whole day on hours away")
        << "2026-03-03 Urlaub" << 99 << "2026-03-03 Arztbesuch 10:00-11:00"
        << ""
        << "2026-03-03:1";
    // Work elsewhere by the day lies beside records.
    QTest::newRow("Dienstreise beside records") << "2026-03-03 Dienstreise" << 99 << ""
                                                << "2026-03-03"
                                                << "";
    // Unlike Dienstreise, Unbezahlter_Urlaub beside records is a clash.
    QTest::newRow("Unbezahlter Urlaub beside records")
        << "2026-03-03 Unbezahlter_Urlaub" << 99 << ""
        << "2026-03-03"
        << "2026-03-03:0";
}

void tst_Account::clashes()
{
    QFETCH(QString, candidate);
    QFETCH(int, candidateId);
    QFETCH(QString, others);
    QFETCH(QString, booked);
    QFETCH(QString, expected);

    // Only the first absence parsed from the candidate is used. Its id is set from the row so that
    // the case of an absence being changed can be tested.
    Absence changed = AccountFixture::absences(candidate).front();
    changed.id = candidateId;
    std::vector<QDate> bookedDays;
    // items splits the booked string into dates.
    for (const QString &day : items(booked))
        bookedDays.push_back(date(day));
    QStringList found;
    for (const AbsenceClash &clash :
         Account::clashes(changed, AccountFixture::absences(others), bookedDays))
        found.append(
            QStringLiteral("%1:%2").arg(clash.date.toString(Qt::ISODate)).arg(clash.absenceId));
    // Clashes are written as date:id in the order they are returned, and the expected strings list
    // them in that order.
    QCOMPARE(found.join(QLatin1Char(' ')), expected);
}

void tst_Account::refusesWhatItCannotCount_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("message");

    // The number picks the change made to the input in the switch below.
    QTest::newRow("a year before 1991")
        << 0
        << "Das Jahr 1990: Jahre vor 1991 können nicht gerechnet werden, für sie sind keine "
           "Feiertage bekannt";
    QTest::newRow("an account opened before 1991")
        << 1
        << "Das Arbeitszeitkonto beginnt am 01.12.1990: Jahre vor 1991 können nicht gerechnet "
           "werden, für sie sind keine Feiertage bekannt";
    QTest::newRow("contract without workdays")
        << 3 << "Die Sollstunden ab 01.07.2026 haben keine Arbeitstage";
    QTest::newRow("two contracts from one day")
        << 4 << "Ab 01.07.2026 sind zwei Sollstunden eingetragen";
    QTest::newRow("absence ending before it begins")
        << 5 << "Die Abwesenheit 1 endet am 02.03.2026, vor ihrem Beginn am 03.03.2026";
}

void tst_Account::refusesWhatItCannotCount()
{
    QFETCH(int, fault);
    QFETCH(QString, message);

    AccountInput input;
    input.contracts = contracts("2025-01-01 40");
    QDate first = date("2026-03-01");
    switch (fault) {
    case 0:
        first = date("1990-12-01");
        break;
    case 1:
        input.opening = OpeningBalance {date("1990-12-01"), 0};
        break;
    case 3:
        // A second contract from July with a default-constructed Workdays, which the expected
        // message shows to have no workdays.
        input.contracts.push_back({date("2026-07-01"), hours(20), Workdays()});
        break;
    case 4:
        input.contracts = contracts("2026-07-01 40; 2026-07-01 20");
        break;
    case 5:
        // Absence 1 ends on 2 March, one day before it begins.
        input.absences = {{1, date("2026-03-03"), date("2026-03-02"), AbsenceKind::Urlaub, false}};
        break;
    }
    try {
        // first is both start and end, so the throw comes from compute itself.
        Account::compute(input, m_calendar, first, first);
        // Reached only if compute returns normally.
        QFAIL("counted what it cannot count");
    } catch (const Failure &failure) {
        // The message is compared word for word, in German.
        QCOMPARE(failure.message(), message);
    }
}

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_Account)
#include "tst_account.moc"

// The holiday rules on the dates where they are easy to get wrong: Easter at its limits,
// Buß- und Bettag when 23 November is a Wednesday, the years in which a law changed.
// tst_holidays_reference checks every day of many years against an independent source.

#include "office/holidays/FederalState.h"
#include "office/holidays/PublicHolidays.h"

#include <QtTest>

// Checks the holiday computation at its edge dates. Each date case is asked of both a
// PublicHolidays over the year's own range and one over an unrelated year, and of the year's list
// from inYear.
class TestPublicHolidays : public QObject
{
    Q_OBJECT

private slots:
    void easter_data();
    void easter();
    void bussUndBettag_data();
    void bussUndBettag();
    void holidayOnDate_data();
    void holidayOnDate();
    void localHolidaysKept_data();
    void localHolidaysKept();
    void yearsBefore1991AreNotCovered();
    void stateCodes_data();
    void stateCodes();
    void everyStateRoundTrips();
};

// Only the date is given; the year that easterSunday is asked for is read back from it.
void TestPublicHolidays::easter_data()
{
    QTest::addColumn<QDate>("expected");
    // Years outside the covered range from 1991 on are included. easterSunday is expected to work
    // for them too, at the earliest date (22 March) and the latest (25 April).
    QTest::newRow("earliest possible, 1818") << QDate(1818, 3, 22);
    QTest::newRow("latest possible, 1943") << QDate(1943, 4, 25);
    QTest::newRow("first covered year, 1991") << QDate(1991, 3, 31);
    QTest::newRow("1994") << QDate(1994, 4, 3);
    QTest::newRow("2000, a leap century") << QDate(2000, 4, 23);
    QTest::newRow("2008, early") << QDate(2008, 3, 23);
    QTest::newRow("2011, late") << QDate(2011, 4, 24);
    QTest::newRow("2024") << QDate(2024, 3, 31);
    QTest::newRow("2025") << QDate(2025, 4, 20);
    QTest::newRow("latest possible, 2038") << QDate(2038, 4, 25);
    // 2100 is divisible by 100 but not by 400, so it has no 29 February.
    QTest::newRow("2100, no leap year") << QDate(2100, 3, 28);
    QTest::newRow("earliest possible, 2285") << QDate(2285, 3, 22);
}

void TestPublicHolidays::easter()
{
    QFETCH(QDate, expected);
    // Asked with the year of the expected date, for example 2038 for 25 April 2038.
    QCOMPARE(easterSunday(expected.year()), expected);
}

// The expected day is the last Wednesday before 23 November. When 23 November is itself a
// Wednesday, as in 2022, it is a week earlier, on 16 November.
void TestPublicHolidays::bussUndBettag_data()
{
    QTest::addColumn<QDate>("expected");
    QTest::newRow("23 November a Wednesday, 1994") << QDate(1994, 11, 16);
    QTest::newRow("23 November a Wednesday, 2022") << QDate(2022, 11, 16);
    QTest::newRow("23 November a Thursday, 2023") << QDate(2023, 11, 22);
    QTest::newRow("23 November a Saturday, 2024") << QDate(2024, 11, 20);
    QTest::newRow("23 November a Sunday, 2025") << QDate(2025, 11, 19);
}

void TestPublicHolidays::bussUndBettag()
{
    QFETCH(QDate, expected);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // the class.
    QCOMPARE(::bussUndBettag(expected.year()), expected);
}

void TestPublicHolidays::holidayOnDate_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name"); // empty: a working day

    // A null QString, so an empty answer from nameOn compares equal to it.
    const QString none;
    const auto row = [](const char *name, const char *state, QDate date, const QString &holiday) {
        QTest::newRow(name) << QString::fromLatin1(state) << date << holiday;
    };
    row("Heilige Drei Könige ST 1992, before its law", "ST", QDate(1992, 1, 6), none);
    row("Heilige Drei Könige ST 1993", "ST", QDate(1993, 1, 6), "Heilige Drei Könige");
    row("Frauentag BE 2018, before its law", "BE", QDate(2018, 3, 8), none);
    row("Frauentag BE 2019", "BE", QDate(2019, 3, 8), "Internationaler Frauentag");
    row("Frauentag MV 2022, before its law", "MV", QDate(2022, 3, 8), none);
    row("Frauentag MV 2023", "MV", QDate(2023, 3, 8), "Internationaler Frauentag");
    row("Karfreitag HH 2025", "HH", QDate(2025, 4, 18), "Karfreitag");
    row("Ostersonntag BB", "BB", QDate(2024, 3, 31), "Ostersonntag");
    row("Ostersonntag BE, a Sunday only", "BE", QDate(2024, 3, 31), none);
    row("Pfingstsonntag BB", "BB", QDate(2024, 5, 19), "Pfingstsonntag");
    // Two holidays on one day come back as one name, joined by ", " in this order.
    row("1 May and Himmelfahrt on one day, 2008", "NW", QDate(2008, 5, 1),
        "Tag der Arbeit, Christi Himmelfahrt");
    row("Tag der Befreiung BE 2020", "BE", QDate(2020, 5, 8), "Tag der Befreiung");
    row("Tag der Befreiung BE 2021, no holiday", "BE", QDate(2021, 5, 8), none);
    row("Tag der Befreiung BE 2025", "BE", QDate(2025, 5, 8), "Tag der Befreiung");
    row("Tag der Befreiung BB 2025, Berlin's only", "BB", QDate(2025, 5, 8), none);
    row("Fronleichnam BW", "BW", QDate(2024, 5, 30), "Fronleichnam");
    row("Fronleichnam SN, some municipalities only", "SN", QDate(2024, 5, 30), none);
    row("Mariä Himmelfahrt SL", "SL", QDate(2024, 8, 15), "Mariä Himmelfahrt");
    row("Mariä Himmelfahrt BY, Catholic municipalities only", "BY", QDate(2024, 8, 15), none);
    row("Weltkindertag TH 2018, before its law", "TH", QDate(2018, 9, 20), none);
    row("Weltkindertag TH 2019", "TH", QDate(2019, 9, 20), "Weltkindertag");
    row("Reformationstag HB 2016", "HB", QDate(2016, 10, 31), none);
    row("Reformationstag BY 2017, once everywhere", "BY", QDate(2017, 10, 31), "Reformationstag");
    row("Reformationstag BY 2018", "BY", QDate(2018, 10, 31), none);
    row("Reformationstag NI 2018", "NI", QDate(2018, 10, 31), "Reformationstag");
    row("Reformationstag ST 1991", "ST", QDate(1991, 10, 31), "Reformationstag");
    row("Allerheiligen RP", "RP", QDate(2024, 11, 1), "Allerheiligen");
    row("Buß- und Bettag BY 1994, the last year", "BY", QDate(1994, 11, 16), "Buß- und Bettag");
    row("Buß- und Bettag BY 1995, abolished", "BY", QDate(1995, 11, 22), none);
    row("Buß- und Bettag SN 1995, kept", "SN", QDate(1995, 11, 22), "Buß- und Bettag");
    row("the day after Buß- und Bettag SN", "SN", QDate(2024, 11, 21), none);
    row("2. Weihnachtstag in a leap year", "HE", QDate(2024, 12, 26), "2. Weihnachtstag");
    row("an ordinary day in a leap year", "HE", QDate(2024, 12, 27), none);
}

void TestPublicHolidays::holidayOnDate()
{
    QFETCH(QString, state);
    QFETCH(QDate, date);
    QFETCH(QString, name);

    // value() on an empty optional throws, so every row must use a valid code.
    const FederalState s = federalStateFromCode(state).value();
    // The table of the years an account asks for, and one for other years, which works the
    // date out again: both give the same answer.
    const PublicHolidays tabulated(s, date.year() - 1, date.year() + 1);
    // 2200 is far outside the row's year, so this lookup has to work the date out itself.
    const PublicHolidays elsewhere(s, 2200, 2200);
    for (const PublicHolidays *lookup : {&tabulated, &elsewhere}) {
        QCOMPARE(lookup->nameOn(date), name);
        QCOMPARE(lookup->isHoliday(date), !name.isEmpty());
    }
    // The list entry must match date and name together, so the joined name of 1 May 2008 has to be
    // a single entry.
    const std::vector<PublicHoliday> year = PublicHolidays::inYear(s, date.year());
    const bool listed
        = std::find(year.begin(), year.end(), PublicHoliday {date, name}) != year.end();
    QCOMPARE(listed, !name.isEmpty());
}

// The holidays a state keeps only in some places count where the company keeps them, as
// public holidays of their state; the statewide ones stay as they are.
void TestPublicHolidays::localHolidaysKept_data()
{
    // This function and localHolidaysKept follow the same scheme as holidayOnDate_data and
    // holidayOnDate, but add the state's local holidays the company keeps.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("kept"); // keys as settings --place takes them
    // Keys are separated by commas; an empty text keeps none.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name"); // empty: a working day
    QTest::addColumn<bool>("local");

    const auto row = [](const char *name, const char *state, const char *kept, QDate date,
                        const char *holiday, bool local) {
        QTest::newRow(name) << QString::fromLatin1(state) << QString::fromLatin1(kept) << date
                            << QString::fromUtf8(holiday) << local;
    };
    row("Mariä Himmelfahrt in Munich", "BY", "mariae-himmelfahrt", QDate(2024, 8, 15),
        "Mariä Himmelfahrt", true);
    row("Friedensfest in Augsburg", "BY", "mariae-himmelfahrt,friedensfest", QDate(2024, 8, 8),
        "Augsburger Friedensfest", true);
    row("no Friedensfest in Munich", "BY", "mariae-himmelfahrt", QDate(2024, 8, 8), "", false);
    // Without any kept key the holiday still counts, and its local flag stays false.
    row("Fronleichnam in Bavaria stays statewide", "BY", "", QDate(2024, 5, 30), "Fronleichnam",
        false);
    row("Fronleichnam in a Sorbian municipality", "SN", "fronleichnam", QDate(2024, 5, 30),
        "Fronleichnam", true);
    row("Fronleichnam in the Eichsfeld, 1991", "TH", "fronleichnam", QDate(1991, 5, 30),
        "Fronleichnam", true);
    // Keeping a local holiday leaves the state's other holidays as they are.
    row("Buß- und Bettag in Saxony beside it", "SN", "fronleichnam", QDate(1995, 11, 22),
        "Buß- und Bettag", false);
    row("Reformationstag in Thuringia beside it", "TH", "fronleichnam", QDate(2024, 10, 31),
        "Reformationstag", false);
    row("Mariä Himmelfahrt in the Saarland, statewide", "SL", "", QDate(2024, 8, 15),
        "Mariä Himmelfahrt", false);
}

// Builds the kept list from the keys, then checks both lookups and the year's list, including
// whether the found entry carries a local part.
void TestPublicHolidays::localHolidaysKept()
{
    QFETCH(QString, state);
    QFETCH(QString, kept);
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QFETCH(bool, local);

    const FederalState s = federalStateFromCode(state).value();
    // One entry tagged 1991, holding every key of the row; keptIn(date.year()) later picks the
    // kept list for the row's year.
    LocalHolidayChoice choice;
    choice.entries.push_back({1991, {}});
    for (const QString &key : kept.split(QLatin1Char(','), Qt::SkipEmptyParts))
        choice.entries.back().kept.push_back(LocalHolidays::fromKey(s, key).value());
    const PublicHolidays tabulated(s, date.year() - 1, date.year() + 1, choice);
    const PublicHolidays elsewhere(s, 2200, 2200, choice);
    for (const PublicHolidays *lookup : {&tabulated, &elsewhere}) {
        QCOMPARE(lookup->nameOn(date), name);
        QCOMPARE(lookup->isHoliday(date), !name.isEmpty());
    }
    const std::vector<PublicHoliday> year
        = PublicHolidays::inYear(s, date.year(), choice.keptIn(date.year()));
    const auto found = std::find_if(year.begin(), year.end(),
                                    [&](const PublicHoliday &day) { return day.date == date; });
    QCOMPARE(found != year.end(), !name.isEmpty());
    if (found != year.end())
        QCOMPARE(found->local.has_value(), local);
}

// Checks the coverage limit of 1991.
void TestPublicHolidays::yearsBefore1991AreNotCovered()
{
    QVERIFY(!PublicHolidays::covers(1990));
    QVERIFY(PublicHolidays::covers(1991));
    QVERIFY(PublicHolidays::inYear(FederalState::BE, 1990).empty());

    // The range starts in 1989, yet no day before 1991 is a holiday, not even 3 October 1990. An
    // invalid QDate is no holiday either.
    const PublicHolidays lookup(FederalState::BE, 1989, 1991);
    QVERIFY(!lookup.isHoliday(QDate(1990, 10, 3)));
    QCOMPARE(lookup.nameOn(QDate(1991, 10, 3)), "Tag der Deutschen Einheit");
    QVERIFY(!lookup.isHoliday(QDate()));
}

void TestPublicHolidays::stateCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name"); // empty: no state

    // Codes are matched without regard to case, but the text is not trimmed, so " BY" is rejected.
    QTest::newRow("capitals") << "BY"
                              << "Bayern";
    QTest::newRow("small letters") << "th"
                                   << "Thüringen";
    QTest::newRow("mixed") << "Bw"
                           << "Baden-Württemberg";
    QTest::newRow("blank before") << " BY" << QString();
    QTest::newRow("one letter") << "B" << QString();
    QTest::newRow("three letters") << "BYX" << QString();
    QTest::newRow("empty") << "" << QString();
    QTest::newRow("the country") << "DE" << QString();
}

void TestPublicHolidays::stateCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, name);

    const std::optional<FederalState> state = federalStateFromCode(code);
    QCOMPARE(state.has_value(), !name.isEmpty());
    if (state) {
        QCOMPARE(federalStateName(*state), name);
        // The code given back is always in capitals, whatever case was read.
        QCOMPARE(federalStateCode(*state), code.toUpper());
    }
}

// Checks that every state's code reads back as the same state. The codes must come in this fixed
// order, and the 16 names must be distinct.
void TestPublicHolidays::everyStateRoundTrips()
{
    QStringList codes;
    QSet<QString> names;
    for (FederalState state : allFederalStates()) {
        const QString code = federalStateCode(state);
        QCOMPARE(federalStateFromCode(code), state);
        codes << code;
        names << federalStateName(state);
    }
    QCOMPARE(codes.join(' '), "BW BY BE BB HB HH HE MV NI NW RP SL SN ST SH TH");
    QCOMPARE(names.size(), 16);
}

// Builds main around a QCoreApplication; no GUI is needed.
QTEST_GUILESS_MAIN(TestPublicHolidays)
#include "tst_publicholidays.moc"

// The account's units as the office types them and payroll reads them, the workdays, and
// the Soll of a day where the week does not divide evenly.

#include "AccountFixture.h"

using namespace AccountFixture;

// Data-driven Qt tests for the account's figures. Each *_data slot fills a table, and the matching
// slot fetches one row at a time and checks one call against it. The hours and days formatters are
// checked against comma-decimal text. The parsers are checked for what they accept and the value
// they yield. Workdays is checked for its written form and a round trip through its mask, and
// Account::dailySoll for splitting a contract's week over its workdays.
class tst_AccountFigures : public QObject
{
    Q_OBJECT

private slots:
    void hours_data();
    void hours();
    void days_data();
    void days();
    void parseHours_data();
    void parseHours();
    void parseDays_data();
    void parseDays();
    void workdays_data();
    void workdays();
    void weekAddsUpToTheContract_data();
    void weekAddsUpToTheContract();
};

void tst_AccountFigures::hours_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");

    // Seconds become hours with two decimals: 27720 / 3600 = 7.7, and 34650 is 138600 seconds
    // (38.5 hours) over four days, 9.625, shown as 9,63.
    QTest::newRow("7.7 hours") << qint64(27720) << "7,70";
    QTest::newRow("a 38.5-hour week on four days") << qint64(34650) << "9,63";
    QTest::newRow("nothing") << qint64(0) << "0,00";
    // A hundredth of an hour is 36 seconds, so 17 seconds rounds to 0,00 and exactly half, 18,
    // rounds up; negatives round the same way, and a value rounding to zero has no minus sign.
    QTest::newRow("17 seconds") << qint64(17) << "0,00";
    QTest::newRow("18 seconds round up") << qint64(18) << "0,01";
    QTest::newRow("minus 17 seconds, no minus zero") << qint64(-17) << "0,00";
    QTest::newRow("minus 18 seconds") << qint64(-18) << "-0,01";
    QTest::newRow("negative balance") << qint64(-11700) << "-3,25";
    QTest::newRow("large balance") << qint64(1234567) << "342,94";
}

void tst_AccountFigures::hours()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(AccountFigures::hours(seconds), text);
}

void tst_AccountFigures::days_data()
{
    QTest::addColumn<qint64>("halfDays");
    QTest::addColumn<QString>("text");

    // Days are held as half days and always shown with one decimal, so 5 prints 2,5 and 60 prints
    // 30,0.
    QTest::newRow("half") << qint64(1) << "0,5";
    QTest::newRow("two and a half") << qint64(5) << "2,5";
    QTest::newRow("thirty") << qint64(60) << "30,0";
    QTest::newRow("none") << qint64(0) << "0,0";
    QTest::newRow("taken in advance") << qint64(-3) << "-1,5";
}

void tst_AccountFigures::days()
{
    QFETCH(qint64, halfDays);
    QFETCH(QString, text);
    QCOMPARE(AccountFigures::days(halfDays), text);
}

void tst_AccountFigures::parseHours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("seconds");

    // Either decimal sign is accepted: 38.5 × 3600 = 138600 seconds.
    QTest::newRow("comma") << "38,5" << true << qint64(138600);
    QTest::newRow("point") << "38.5" << true << qint64(138600);
    QTest::newRow("whole") << "40" << true << qint64(144000);
    QTest::newRow("hundredths") << "38,25" << true << qint64(137700);
    QTest::newRow("negative") << "-12,25" << true << qint64(-44100);
    // Hours and minutes parse too: 7:42 is 25200 + 2520 = 27720 seconds, and the minus covers the
    // whole value, so -0:30 is -1800.
    QTest::newRow("hours and minutes") << "7:42" << true << qint64(27720);
    QTest::newRow("negative minutes") << "-0:30" << true << qint64(-1800);
    QTest::newRow("three decimals") << "38,125" << false << qint64(0);
    QTest::newRow("minute 60") << "7:60" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    // Nothing is trimmed: a leading blank or a dangling comma makes the text invalid.
    QTest::newRow("blank in front") << " 38" << false << qint64(0);
    QTest::newRow("comma without decimals") << "38," << false << qint64(0);
    QTest::newRow("word") << "vierzig" << false << qint64(0);
}

void tst_AccountFigures::parseHours()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, seconds);
    const std::optional<qint64> parsed = AccountFigures::parseHours(text);
    // has_value is compared first, so a wrong refusal fails before the empty optional would be
    // dereferenced.
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, seconds);
}

void tst_AccountFigures::parseDays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("halfDays");

    // Text becomes half days, 27,5 giving 55; trailing zeros are fine, but quarters, thirds and a
    // minus sign are refused.
    QTest::newRow("whole") << "30" << true << qint64(60);
    QTest::newRow("half, comma") << "27,5" << true << qint64(55);
    QTest::newRow("half, point") << "27.5" << true << qint64(55);
    QTest::newRow("two decimals") << "27,50" << true << qint64(55);
    QTest::newRow("zero decimal") << "27,0" << true << qint64(54);
    QTest::newRow("a quarter") << "27,25" << false << qint64(0);
    QTest::newRow("a third") << "1,3" << false << qint64(0);
    QTest::newRow("negative") << "-1" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
}

void tst_AccountFigures::parseDays()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, halfDays);
    const std::optional<qint64> parsed = AccountFigures::parseDays(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, halfDays);
}

void tst_AccountFigures::workdays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("written"); // as stored and shown

    QTest::newRow("Monday to Friday") << "Mo,Di,Mi,Do,Fr" << true << "Mo,Di,Mi,Do,Fr";
    // Case and blanks around entries are ignored, and the text is written back in week order with
    // fixed spelling.
    QTest::newRow("any order, case and blanks") << "so , SA" << true << "Sa,So";
    QTest::newRow("one day") << "Mi" << true << "Mi";
    QTest::newRow("a day twice") << "Mo,Mo" << false << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("empty entry") << "Mo," << false << "";
    QTest::newRow("full name") << "Montag" << false << "";
    QTest::newRow("English") << "Mo,Tu" << false << "";
}

void tst_AccountFigures::workdays()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, written);
    const std::optional<Workdays> parsed = Workdays::fromText(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid) {
        QCOMPARE(parsed->text(), written);
        // The mask must round-trip: rebuilding from it must compare equal to the parsed value.
        QCOMPARE(Workdays::fromMask(parsed->mask()), *parsed);
    }
}

void tst_AccountFigures::weekAddsUpToTheContract_data()
{
    QTest::addColumn<QString>("contract");
    QTest::newRow("40 hours on seven days") << "2026-01-01 40 Mo,Di,Mi,Do,Fr,Sa,So";
    QTest::newRow("38.5 hours on four days") << "2026-01-01 38,5 Mo,Di,Mi,Do";
    QTest::newRow("37.75 hours on five days") << "2026-01-01 37,75";
    // Rows where the week need not divide evenly: 0,01 hours is 36 seconds, and 36 / 7 = 5 with 1
    // over.
    QTest::newRow("0.01 hours on seven days") << "2026-01-01 0,01 Mo,Di,Mi,Do,Fr,Sa,So";
    QTest::newRow("19.99 hours on three days") << "2026-01-01 19,99 Di,Do,Sa";
}

void tst_AccountFigures::weekAddsUpToTheContract()
{
    QFETCH(QString, contract);
    const ContractHours hours = contracts(contract).front();
    qint64 week = 0;
    // least starts at the whole week and most at zero, so the first workday sets both; days off
    // must give zero and stay out of the spread.
    qint64 least = hours.weeklySeconds;
    qint64 most = 0;
    for (int dayOfWeek = 1; dayOfWeek <= 7; ++dayOfWeek) {
        const qint64 soll = Account::dailySoll(hours, dayOfWeek);
        week += soll;
        if (!hours.workdays.contains(dayOfWeek)) {
            QCOMPARE(soll, 0);
            continue;
        }
        least = std::min(least, soll);
        most = std::max(most, soll);
    }
    // The days must add up to the exact weekly seconds and differ by at most one second: for 40
    // hours on seven days, 144000 = 3 × 20572 + 4 × 20571.
    QCOMPARE(week, hours.weeklySeconds);
    QVERIFY(most - least <= 1);
}

QTEST_GUILESS_MAIN(tst_AccountFigures)
#include "tst_accountfigures.moc"

/*
 * Checks TimeFormat against fixed RegionalSettings and against settings built from QLocale. Each
 * test slot pulls rows from its matching _data slot, which QTest runs first and names after it.
 * longTime gives the full clock time in the regional style. shownTime gives an editable
 * hours-and-minutes text that readTime turns back into a fraction of a day. dateTime and
 * numberText render the double day values made by DateTimeValue, where day zero is 30.12.1899.
 */
#include "clock/RegionalSettings.h"
#include "clock/TimeFormat.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"

#include <QTest>

namespace {

// Default-constructed settings; the rows expect them to give 24-hour "07:45:12", the colon
// separator and the "11.12.2026" date style.
RegionalSettings german()
{
    return RegionalSettings {};
}

// Sets 12-hour clock, no leading zero on the hour, AM/PM designators, month-first dates and a dot
// as the decimal separator.
RegionalSettings american()
{
    RegionalSettings s;
    s.twelveHourClock = true;
    s.hourLeadingZero = false;
    s.amDesignator = QStringLiteral("AM");
    s.pmDesignator = QStringLiteral("PM");
    s.shortDateFormat = QStringLiteral("M/d/yyyy");
    s.decimalSeparator = QLatin1Char('.');
    return s;
}

// Differs from the defaults only in the dot separator and the one-digit hour, so the
// one-digit-hour row isolates those two settings.
RegionalSettings oneDigitHourDots()
{
    RegionalSettings s;
    s.timeSeparator = QLatin1Char('.');
    s.hourLeadingZero = false;
    return s;
}

// Turns the leading zero back on, so "AM 08:05:00" shows both the designator placement and the
// padded hour.
RegionalSettings designatorInFront()
{
    RegionalSettings s = american();
    s.designatorBeforeTime = true;
    s.hourLeadingZero = true;
    return s;
}

// Whole-day value with no fractional time part; rows add DateTimeValue::fromTime fractions to it.
double day()
{
    return DateTimeValue::fromDate(QDate(2026, 12, 11));
}

} // namespace

// Qt test class whose private slots QTEST_GUILESS_MAIN runs in declaration order.
class TestTimeFormat : public QObject
{
    Q_OBJECT

private slots:
    void longTime_data();
    void longTime();
    void shownTimeReadsBackAsTheSameMinute_data();
    void shownTimeReadsBackAsTheSameMinute();
    void readTimeRefusesWhatIsNoTime_data();
    void readTimeRefusesWhatIsNoTime();
    void dateTime_data();
    void dateTime();
    void numberText_data();
    void numberText();
    void settingsFromLocale_data();
    void settingsFromLocale();
};

void TestTimeFormat::longTime_data()
{
    QTest::addColumn<RegionalSettings>("settings");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("german morning") << german() << QTime(7, 45, 12) << "07:45:12";
    QTest::newRow("12-hour afternoon") << american() << QTime(19, 5, 30) << "7:05:30 PM";
    QTest::newRow("12-hour midnight") << american() << QTime(0, 0, 0) << "12:00:00 AM";
    QTest::newRow("12-hour noon") << american() << QTime(12, 0, 1) << "12:00:01 PM";
    // 08:05 is morning, so the designator is AM, and it stands before the time.
    QTest::newRow("designator in front") << designatorInFront() << QTime(8, 5, 0) << "AM 08:05:00";
    // 999 ms is dropped, not rounded up to the next second.
    QTest::newRow("milliseconds never show") << german() << QTime(7, 45, 0, 999) << "07:45:00";
}

void TestTimeFormat::longTime()
{
    QFETCH(RegionalSettings, settings);
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    QCOMPARE(TimeFormat(settings).longTime(time), expected);
}

void TestTimeFormat::shownTimeReadsBackAsTheSameMinute_data()
{
    QTest::addColumn<RegionalSettings>("settings");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("shown");

    // The editable text drops the seconds, so 08:05:59 shows and books as 08:05.
    QTest::newRow("german") << german() << QTime(8, 5, 59) << "08:05";
    QTest::newRow("german after midnight") << german() << QTime(0, 1, 30) << "00:01";
    // Even with 12-hour settings the editable text is 24-hour with a padded hour, so no designator
    // is needed to read it back.
    QTest::newRow("12-hour morning") << american() << QTime(8, 5, 0) << "08:05";
    QTest::newRow("12-hour afternoon keeps the afternoon")
        << american() << QTime(20, 5, 0) << "20:05";
    QTest::newRow("12-hour midnight") << american() << QTime(0, 30, 0) << "00:30";
    // The padded hour is kept here too; only the separator follows the settings.
    QTest::newRow("one-digit hour") << oneDigitHourDots() << QTime(8, 5, 0) << "08.05";
    QTest::newRow("designator in front") << designatorInFront() << QTime(16, 30, 0) << "16:30";
}

void TestTimeFormat::shownTimeReadsBackAsTheSameMinute()
{
    QFETCH(RegionalSettings, settings);
    QFETCH(QTime, time);
    QFETCH(QString, shown);

    const TimeFormat format(settings);
    QCOMPARE(format.shownTime(time), shown);
    // What is shown is what is booked.
    QCOMPARE(format.readTime(shown), (time.hour() * 60 + time.minute()) / 1440.0);
}

void TestTimeFormat::readTimeRefusesWhatIsNoTime_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("initial text") << "Zeit";
    QTest::newRow("empty") << "";
    QTest::newRow("hour 24") << "24:00";
    QTest::newRow("minute 60") << "08:60";
    // Refused because the german settings use the colon, not the dot.
    QTest::newRow("other separator") << "08.05";
    QTest::newRow("cut 12-hour text") << "8:05:";
}

void TestTimeFormat::readTimeRefusesWhatIsNoTime()
{
    QFETCH(QString, text);
    try {
        TimeFormat(german()).readTime(text);
        // Reached only if readTime returned instead of throwing Failure.
        QFAIL("no failure");
    } catch (const Failure &failure) {
        // The message quotes the refused text, so the empty row expects "'' ist keine gültige
        // Uhrzeit".
        QCOMPARE(failure.message(), QStringLiteral("'%1' ist keine gültige Uhrzeit").arg(text));
    }
}

void TestTimeFormat::dateTime_data()
{
    QTest::addColumn<RegionalSettings>("settings");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("arrival at 07:45")
        << german() << day() + DateTimeValue::fromTime(QTime(7, 45)) << "11.12.2026 07:45:00";
    QTest::newRow("midnight leaves the time out") << german() << day() << "11.12.2026";
    // 400 ms has no whole second, so the time is treated as midnight and left out.
    QTest::newRow("milliseconds alone count as midnight")
        << german() << day() + DateTimeValue::fromTime(QTime(0, 0, 0, 400)) << "11.12.2026";
    // A zero value is day zero, and it is still shown as a date.
    QTest::newRow("empty arrival time") << german() << 0.0 << "30.12.1899";
    QTest::newRow("12-hour") << american() << day() + DateTimeValue::fromTime(QTime(16, 30))
                             << "12/11/2026 4:30:00 PM";
}

void TestTimeFormat::dateTime()
{
    QFETCH(RegionalSettings, settings);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(TimeFormat(settings).dateTime(value), expected);
}

void TestTimeFormat::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // 485 / 1440 is 0.336805555…, and the expected text ends in a rounded 6.
    QTest::newRow("08:05") << 46000 + (8 * 60 + 5) / 1440.0 << "46000.3368055556";
    // 16 / 24 + 30 / 1440 is exactly 0.6875, so no trailing zeros appear.
    QTest::newRow("16:30") << 46000 + 16 / 24.0 + 30 / 1440.0 << "46000.6875";
    // A whole value has no decimal separator and no fraction digits.
    QTest::newRow("midnight") << 46000.0 << "46000";
    QTest::newRow("day zero") << 0.0 << "0";
    // Negative values, days before day zero, keep their sign and fraction.
    QTest::newRow("before 1899") << -1.25 << "-1.25";
}

void TestTimeFormat::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(TimeFormat::numberText(value), expected);
}

void TestTimeFormat::settingsFromLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("twelveHour");
    QTest::addColumn<bool>("leadingZero");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("longAt2005");
    QTest::addColumn<QString>("shownAt2005");
    QTest::addColumn<QString>("dateOfDayZero");

    QTest::newRow("German") << "de_DE" << false << true << QChar(':') << "20:05:42"
                            << "20:05"
                            << "30.12.1899";
    QTest::newRow("US English") << "en_US" << true << false << QChar(':') << "8:05:42 PM"
                                << "20:05"
                                << "12/30/1899";
    QTest::newRow("Finnish, dots and a one-digit hour")
        << "fi_FI" << false << false << QChar('.') << "20.05.42"
        << "20.05"
        << "30.12.1899";
    QTest::newRow("Hong Kong, designator in front")
        << "zh_HK" << true << false << QChar(':')
        << QLocale(QStringLiteral("zh_HK")).pmText() + QStringLiteral(" 8:05:42") << "20:05"
        << "30/12/1899";
}

void TestTimeFormat::settingsFromLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, twelveHour);
    QFETCH(bool, leadingZero);
    QFETCH(QChar, separator);
    QFETCH(QString, longAt2005);
    QFETCH(QString, shownAt2005);
    QFETCH(QString, dateOfDayZero);

    const RegionalSettings settings = RegionalSettings::fromLocale(QLocale(locale));
    QCOMPARE(settings.twelveHourClock, twelveHour);
    QCOMPARE(settings.hourLeadingZero, leadingZero);
    QCOMPARE(settings.timeSeparator, separator);

    const TimeFormat format(settings);
    QCOMPARE(format.longTime(QTime(20, 5, 42)), longAt2005);
    QCOMPARE(format.shownTime(QTime(20, 5, 42)), shownAt2005);
    // 20 / 24 + 5 / 1440 = 1205 / 1440, about 0.83681; the 42 seconds are not part of the shown
    // text.
    QCOMPARE(format.readTime(shownAt2005), 20 / 24.0 + 5 / 1440.0);
    // Day zero gives each locale's short date style for 30 December 1899.
    QCOMPARE(format.dateTime(0), dateOfDayZero);
}

// Builds main with a QCoreApplication only, since no test needs widgets.
QTEST_GUILESS_MAIN(TestTimeFormat)
#include "tst_timeformat.moc"

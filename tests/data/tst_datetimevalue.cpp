// Date-time values: days since 30.12.1899 as a double, the fraction the time of day.

#include "data/DateTimeValue.h"

#include <QtTest/QtTest>

class TestDateTimeValue : public QObject
{
    Q_OBJECT

private slots:
    void toDateTime_data();
    void toDateTime();
};

void TestDateTimeValue::toDateTime_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QDateTime>("expected");
    QTest::addColumn<bool>("exact"); // fromDateTime(expected) gives the value back

    const QDate day(2025, 12, 11); // 46002
    QTest::newRow("day zero") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << true;
    QTest::newRow("noon") << 0.5 << QDateTime(QDate(1899, 12, 30), QTime(12, 0)) << true;
    QTest::newRow("08:02") << 46002 + (8 * 60 + 2) / 1440.0 << QDateTime(day, QTime(8, 2)) << true;
    // A departure travels as 15 significant digits and lies a few microseconds off its minute.
    QTest::newRow("15 digits, short of the minute")
        << 46002.3347222222 << QDateTime(day, QTime(8, 2)) << false;
    QTest::newRow("15 digits, past the minute")
        << 46002.6875000001 << QDateTime(day, QTime(16, 30)) << false;
    QTest::newRow("a hair short of midnight is the next day")
        << 46002.9999999999 << QDateTime(day.addDays(1), QTime(0, 0)) << false;
    // Before 30.12.1899 the whole days count back and the fraction still counts forward
    // from the start of its day: -1.25 is 29.12.1899 06:00, not 28.12.1899 18:00.
    QTest::newRow("before 30.12.1899: whole days toward zero, time of the fraction")
        << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << true;
    QTest::newRow("29.12.1899 23:00")
        << -1 - 23 / 24.0 << QDateTime(QDate(1899, 12, 29), QTime(23, 0)) << true;
    QTest::newRow("a year earlier, 18:00")
        << -366.75 << QDateTime(QDate(1898, 12, 29), QTime(18, 0)) << true;
    QTest::newRow("the day before 30.12.1899 at midnight")
        << -1.0 << QDateTime(QDate(1899, 12, 29), QTime(0, 0)) << true;
    // The next day after 29.12.1899 is 30.12.1899, the value 0, not the value -2.
    QTest::newRow("a hair short of midnight before 30.12.1899")
        << -1.9999999999 << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << false;
}

void TestDateTimeValue::toDateTime()
{
    QFETCH(double, value);
    QFETCH(QDateTime, expected);
    QFETCH(bool, exact);

    QCOMPARE(DateTimeValue::toDateTime(value), expected);
    QCOMPARE(DateTimeValue::toDate(value), expected.date());
    QCOMPARE(DateTimeValue::toTime(value), expected.time());
    if (exact)
        QCOMPARE(DateTimeValue::fromDateTime(expected), value);
}

QTEST_APPLESS_MAIN(TestDateTimeValue)

#include "tst_datetimevalue.moc"

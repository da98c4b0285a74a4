/*
 * Checks the booking arithmetic without a database. It covers how a captured start time and a
 * minute correction become the shown minute, and how that minute is placed on a captured date as a
 * serial day value. It also checks the text of the departure update statement, and how a typed
 * departure remark is cut to length and kept non-null. Each data function feeds rows to the test
 * of the same name.
 */
#include "clock/Booking.h"
#include "clock/TimeFormat.h"
#include "data/DateTimeValue.h"

#include <QTest>

namespace {

double timeOf(int h, int m, int s, int ms = 0)
{
    return DateTimeValue::fromTime(QTime(h, m, s, ms));
}

// A date as a whole serial day number; the time of day is added as a fraction, so 16:30 on this
// day is 46000 + 16.5/24 = 46000.6875.
const double day = 46000;

} // namespace

class TestBooking : public QObject
{
    Q_OBJECT

private slots:
    void correctedTime_data();
    void correctedTime();
    void bookedMinuteIsTheShownOne();
    void departureStatement_data();
    void departureStatement();
    void departureRemark_data();
    void departureRemark();
};

void TestBooking::correctedTime_data()
{
    QTest::addColumn<double>("startzeit");
    QTest::addColumn<int>("correction");
    QTest::addColumn<QString>("shown");

    // Sweeps the correction from -5 to +5 minutes on 08:04:59; the seconds are dropped, never
    // rounded up, so +2 expects 08:06 and -3 expects 08:01.
    for (int p = -5; p <= 5; ++p) {
        QTest::addRow("08:04:59 %+d", p)
            << timeOf(8, 4, 59) << p << QTime(8, 4).addSecs(60 * p).toString(u"HH:mm");
    }
    QTest::newRow("past midnight") << timeOf(23, 58, 30) << 3 << "00:01";
    // A value a fraction of a millisecond short of 08:06 is expected to show 08:06, not 08:05, so
    // the sub-millisecond remainder must not cut a whole minute off.
    QTest::newRow("a hair short of the minute")
        << (8 * 3600000 + 5 * 60000 + 59999.9996) / 86400000.0 << 0 << "08:06";
    // 00:02:30 less five minutes would be 23:57:30 of the previous day; the shown time is held at
    // 00:00 instead of wrapping back.
    QTest::newRow("before midnight stops at 00:00") << timeOf(0, 2, 30) << -5 << "00:00";
    QTest::newRow("exactly midnight") << timeOf(0, 5, 0) << -5 << "00:00";
    QTest::newRow("early but not before midnight") << timeOf(0, 2, 30) << -2 << "00:00";
}

void TestBooking::correctedTime()
{
    QFETCH(double, startzeit);
    QFETCH(int, correction);
    QFETCH(QString, shown);
    // Goes through shownTime so the test checks the text the user sees, not the raw corrected day
    // fraction.
    QCOMPARE(
        TimeFormat(RegionalSettings {}).shownTime(Booking::correctedTime(startzeit, correction)),
        shown);
}

void TestBooking::bookedMinuteIsTheShownOne()
{
    // A window opened at 08:04:59 books 08:04 on the captured date, seconds zero.
    const TimeFormat format {RegionalSettings {}};
    const QString shown = format.shownTime(Booking::correctedTime(timeOf(8, 4, 59, 999), 0));
    // Reading the shown text back and placing it on the date gives exactly day + 484/1440, so the
    // stored value matches the screen to the minute with zero seconds.
    const double booked = Booking::bookingTime(day, format.readTime(shown));
    QCOMPARE(booked, day + (8 * 60 + 4) / 1440.0);
    QCOMPARE(DateTimeValue::toDateTime(booked).time(), QTime(8, 4));

    // On a day before 30.12.1899 the time of day still counts forward from midnight.
    const double before = Booking::bookingTime(-1, format.readTime(shown));
    QCOMPARE(DateTimeValue::toDateTime(before), QDateTime(QDate(1899, 12, 29), QTime(8, 4)));
}

void TestBooking::departureStatement_data()
{
    QTest::addColumn<double>("bookingTime");
    QTest::addColumn<int>("correction");
    QTest::addColumn<int>("offenId");
    QTest::addColumn<QString>("expected");

    // The departure time is written into the statement as a number; the remark stays a placeholder
    // to be bound later.
    QTest::newRow("16:30, -2, record 17")
        << day + 16.5 / 24 << -2 << 17
        << "update zeiten set anwesend=false, zeitgeht=46000.6875, bemerkung2=?,korrekturgeht=-2 "
           "where id=17";
    // At midnight the value is written as the bare day number 46000 with no fraction, and a
    // positive correction is written without a sign.
    QTest::newRow("midnight, +5")
        << day << 5 << 3
        << "update zeiten set anwesend=false, zeitgeht=46000, bemerkung2=?,korrekturgeht=5 where "
           "id=3";
}

void TestBooking::departureStatement()
{
    QFETCH(double, bookingTime);
    QFETCH(int, correction);
    QFETCH(int, offenId);
    QFETCH(QString, expected);
    QCOMPARE(Booking::departureStatement(bookingTime, correction, offenId), expected);
}

void TestBooking::departureRemark_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("bound");

    QTest::newRow("plain") << "Arzt"
                           << "Arzt";
    QTest::newRow("empty edit") << QString() << "";
    // The remark comes back unchanged, quotes and statement text included.
    QTest::newRow("quotes and statement text") << "it's'; delete from zeiten; --"
                                               << "it's'; delete from zeiten; --";
    // Remarks longer than 50 characters are cut to their first 50.
    QTest::newRow("60 characters")
        << QString(60, QLatin1Char('x')) << QString(50, QLatin1Char('x'));
}

void TestBooking::departureRemark()
{
    QFETCH(QString, typed);
    QFETCH(QString, bound);
    const QString remark = Booking::departureRemark(typed);
    QCOMPARE(remark, bound);
    // A null text would reach the database as NULL instead of the empty text.
    QVERIFY(!remark.isNull());
}

QTEST_GUILESS_MAIN(TestBooking)
#include "tst_booking.moc"

#include "DateTimeValue.h"
#include "MachineTimeZone.h"
#include "OfficeTime.h"

#include <QTimeZone>
#include <QtTest/QTest>

class tst_OfficeTime : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void wallClockInEveryMachineZone_data();
    void wallClockInEveryMachineZone();
    void hours_data();
    void hours();
    void minutesAcrossSummerTime_data();
    void minutesAcrossSummerTime();
};

void tst_OfficeTime::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QDateTime>("expected");

    QTest::newRow("minute") << "2026-03-02 08:05" << true
                            << QDateTime(QDate(2026, 3, 2), QTime(8, 5));
    QTest::newRow("midnight") << "2026-03-02 00:00" << true
                              << QDateTime(QDate(2026, 3, 2), QTime(0, 0));
    QTest::newRow("before 30.12.1899")
        << "1899-12-29 06:00" << true << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
    QTest::newRow("one-digit hour") << "2026-03-02 8:05" << false << QDateTime();
    QTest::newRow("seconds") << "2026-03-02 08:05:00" << false << QDateTime();
    QTest::newRow("no such day") << "2026-02-30 08:05" << false << QDateTime();
    QTest::newRow("hour 24") << "2026-03-02 24:00" << false << QDateTime();
    QTest::newRow("German date") << "02.03.2026 08:05" << false << QDateTime();
    QTest::newRow("trailing blank") << "2026-03-02 08:05 " << false << QDateTime();
}

void tst_OfficeTime::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QDateTime, expected);

    const std::optional<double> value = OfficeTime::parse(text);
    QCOMPARE(value.has_value(), valid);
    if (valid) {
        // Local wall-clock time, no zone: the day number plus the fraction of the day.
        QCOMPARE(*value, DateTimeValue::fromDateTime(expected));
        QCOMPARE(OfficeTime::format(*value), text);
    }
}

void tst_OfficeTime::wallClockInEveryMachineZone_data()
{
    QTest::addColumn<QByteArray>("machineZone");
    QTest::addColumn<QString>("text");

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
    QCOMPARE(OfficeTime::format(*value), text);
    QCOMPARE(OfficeTime::formatPrecise(*value), text + QStringLiteral(":00"));
}

void tst_OfficeTime::hours_data()
{
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("clock");

    QTest::newRow("zero") << qint64(0) << "0,00"
                          << "0:00";
    QTest::newRow("eight hours twenty") << qint64(500) << "8,33"
                                        << "8:20";
    QTest::newRow("rounded up") << qint64(485) << "8,08"
                                << "8:05";
    QTest::newRow("one minute") << qint64(1) << "0,02"
                                << "0:01";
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

void tst_OfficeTime::minutesAcrossSummerTime_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<qint64>("minutes");

    QTest::newRow("ordinary night") << "2026-03-27 22:00"
                                    << "2026-03-28 06:00" << qint64(480);
    QTest::newRow("night into summer time") << "2026-03-28 22:00"
                                            << "2026-03-29 06:00" << qint64(420);
    QTest::newRow("01:00 to 05:00 into summer time") << "2026-03-29 01:00"
                                                     << "2026-03-29 05:00" << qint64(180);
    QTest::newRow("night out of summer time") << "2026-10-24 22:00"
                                              << "2026-10-25 06:00" << qint64(540);
    QTest::newRow("departure before the arrival") << "2026-03-29 06:00"
                                                  << "2026-03-28 22:00" << qint64(-420);
    // Times the change skips or shows twice count with the offset before the change.
    QTest::newRow("departure in the skipped hour") << "2026-03-28 22:00"
                                                   << "2026-03-29 02:57" << qint64(297);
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
    for (const QByteArray machine : {"Europe/Berlin", "UTC", "America/New_York"}) {
        const TestSupport::MachineTimeZone zone(machine);
        QCOMPARE(
            OfficeTime::minutesBetween(*OfficeTime::parse(from), *OfficeTime::parse(to), company),
            minutes);
    }
}

QTEST_APPLESS_MAIN(tst_OfficeTime)
#include "tst_officetime.moc"

// How an employee's records count as worked time, as a table a payroll clerk can check by
// hand: overlapping records count once, a departure more than a day after the arrival counts
// nothing, and what is marked is what the report flags on the record's day.

#include "AccountFixture.h"
#include "office/account/WorkedTime.h"

using namespace AccountFixture;

namespace {

// "2026-03-02 08:00 - 2026-03-02 16:00; 2026-03-02 10:00 -": records, open where no
// departure follows the dash.
std::vector<WorkedTime::Times> times(const QString &list)
{
    // Each item from items() is split at " -" rather than at "-", because the hyphens inside the
    // dates have no blank before them.
    std::vector<WorkedTime::Times> result;
    for (const QString &item : items(list)) {
        const QStringList ends = item.split(QStringLiteral(" -"));
        const QStringList from = ends.at(0).trimmed().split(QLatin1Char(' '));
        const QStringList to = ends.at(1).trimmed().split(QLatin1Char(' '));
        WorkedTime::Times record;
        record.arrival = wall(from.at(0), from.at(1));
        // The text after the dash splits into a date and a time only when a departure was written.
        // "10:00 -" leaves an empty text, so the departure stays unset and the record is open.
        if (to.size() == 2)
            record.departure = wall(to.at(0), to.at(1));
        result.push_back(record);
    }
    return result;
}

// "8:00", "0:00 überschneidet", "offen", "nichts", "über 24 Std": how a record counts.
QString counted(const WorkedTime::Times &record, const WorkedTime::Counted &counted)
{
    // Only Counts goes on to read the departure, so every record counted as Counts must have one.
    switch (counted.state) {
    case WorkedTime::Counted::State::Open:
        return QStringLiteral("offen");
    case WorkedTime::Counted::State::Nothing:
        return QStringLiteral("nichts");
    case WorkedTime::Counted::State::TooLong:
        return QStringLiteral("über 24 Std");
    case WorkedTime::Counted::State::Counts:
        break;
    }
    // The times subtract to fractions of a day, and 1440 turns a fraction into minutes: 08:00 to
    // 16:00 is 1/3 day, which gives 480 and prints as "8:00". counted.from is where the record
    // starts to count after earlier overlapping work, and llround absorbs floating error.
    const qint64 minutes = std::llround((*record.departure - counted.from) * 1440);
    const QString time
        = QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return counted.overlaps ? time + QStringLiteral(" überschneidet") : time;
}

} // namespace

// A data-driven test. count_data writes one row per case, with the expected text of every record
// joined by "; " in input order, and count compares it with what WorkedTime::count gives.
class tst_WorkedTime : public QObject
{
    Q_OBJECT

private slots:
    void count_data();
    void count();
};

void tst_WorkedTime::count_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("counted"); // per record, in the order given

    const QString day = QStringLiteral("2026-03-02 ");
    const auto on = [&](const char *from, const char *to) {
        return day + QLatin1String(from) + QStringLiteral(" - ") + day + QLatin1String(to);
    };
    QTest::newRow("one record") << on("08:00", "16:00") << "8:00";
    QTest::newRow("records that touch")
        << on("08:00", "12:00") + "; " + on("12:00", "16:00") << "4:00; 4:00";
    QTest::newRow("a break between them")
        << on("08:00", "12:00") + "; " + on("12:30", "16:30") << "4:00; 4:00";
    // The inner record starts to count no earlier than its own departure, so it adds 0:00. Both
    // records are flagged as overlapping.
    QTest::newRow("one within the other") << on("08:00", "16:00") + "; " + on("10:00", "12:00")
                                          << "8:00 überschneidet; 0:00 überschneidet";
    QTest::newRow("partly overlapping") << on("08:00", "12:00") + "; " + on("11:00", "15:00")
                                        << "4:00 überschneidet; 3:00 überschneidet";
    QTest::newRow("the same record twice") << on("08:00", "16:00") + "; " + on("08:00", "16:00")
                                           << "8:00 überschneidet; 0:00 überschneidet";
    // The clock's departure booked onto the first part after the office split the record.
    QTest::newRow("a split record with the departure on its first part") << on("08:00", "17:05")
            + "; " + on("12:30", "17:00") << "9:05 überschneidet; 0:00 überschneidet";
    // The shorter record comes first in the input yet counts 0:00. The results stay in input order
    // even though the longer one is counted first.
    QTest::newRow("the same arrival: the longer counts first") << on("08:00", "10:00") + "; "
            + on("08:00", "16:00") << "0:00 überschneidet; 8:00 überschneidet";
    // 08:00-12:00 counts 4:00, 09:00-10:00 lies inside it and counts 0:00, and 11:30-13:00 counts
    // from 12:00, giving 1:00. All three records are flagged.
    QTest::newRow("a chain of three") << on("08:00", "12:00") + "; " + on("09:00", "10:00") + "; "
            + on("11:30", "13:00") << "4:00 überschneidet; 0:00 überschneidet; 1:00 überschneidet";
    QTest::newRow("in any order") << on("11:00", "15:00") + "; " + on("08:00", "12:00")
                                  << "3:00 überschneidet; 4:00 überschneidet";
    // Records that span midnight are compared across days: 05:00-07:00 counts from the night
    // shift's 06:00 end, which gives 1:00.
    QTest::newRow("a night shift and the next morning")
        << "2026-03-02 22:00 - 2026-03-03 06:00; 2026-03-03 05:00 - 2026-03-03 07:00"
        << "8:00 überschneidet; 1:00 überschneidet";
    // Neither record is flagged, although 10:00 lies inside 08:00-16:00.
    QTest::newRow("an open record is not compared") << on("08:00", "16:00") + "; " + day + "10:00 -"
                                                    << "8:00; offen";
    // The reversed record counts nothing and leaves the 09:00-12:00 record unflagged.
    QTest::newRow("a departure before the arrival")
        << on("16:00", "08:00") + "; " + on("09:00", "12:00") << "nichts; 3:00";
    // Exactly 24 hours still counts in full; a single minute more turns it into TooLong.
    QTest::newRow("24 hours") << "2026-03-02 08:00 - 2026-03-03 08:00"
                              << "24:00";
    QTest::newRow("24 hours and a minute") << "2026-03-02 08:00 - 2026-03-03 08:01"
                                           << "über 24 Std";
    // A departure years away is TooLong rather than a failure, and the record does not overlap
    // 09:00-12:00.
    QTest::newRow("a departure on 31.12.9999, not compared")
        << "2026-03-02 08:00 - 9999-12-31 17:00; " + on("09:00", "12:00") << "über 24 Std; 3:00";
}

void tst_WorkedTime::count()
{
    QFETCH(QString, records);
    QFETCH(QString, counted);

    const std::vector<WorkedTime::Times> input = times(records);
    const std::vector<WorkedTime::Counted> result = WorkedTime::count(input);
    // Checks that there is one result per record before the results are indexed alongside the
    // records.
    QCOMPARE(result.size(), input.size());
    QStringList texts;
    for (std::size_t i = 0; i < input.size(); ++i)
        texts << ::counted(input[i], result[i]);
    QCOMPARE(texts.join(QStringLiteral("; ")), counted);
}

// No application object is created; WorkedTime::count is called directly on the parsed records.
QTEST_APPLESS_MAIN(tst_WorkedTime)
#include "tst_workedtime.moc"

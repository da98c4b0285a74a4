// Measurements behind bench/run; prints tab-separated rows, one per measurement.
//
//   ze-bench scale DB [PASSWORD]    the clock's start-up queries at 10k, 100k and 1M Zeiten
//                                   rows (500 employees, one with 5,000 records); DB is an
//                                   SQLite file to create or an empty PostgreSQL database
//   ze-bench peak N DB [PASSWORD]   N clocks (ze-clock-driver processes) book arrivals at
//                                   the same instant, then departures
//
// Times are milliseconds. Nothing here asserts a time: the figures go to bench/README.md.

#include "BenchFill.h"
#include "data/Configuration.h"
#include "data/ConfigurationFile.h"
#include "data/Database.h"
#include "data/Failure.h"
#include "data/TData.h"
#include "reliability/DriverProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Employee ids are taken to run from 1 to 500: the heavy records are written for MAid 1, and the
// ordinary records for MAid 2 to 500.
const int employees = 500;
const int heavyRecords = 5000;

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Nearest-rank percentile over a sorted copy, so the caller's order is kept. For 15 times and p =
// 0.5, the index is 0.5 * 14 + 0.5 = 7.5, truncated to 7, which is the median. With p = 1.0 the
// index is 14, the maximum.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// Runs one statement and throws Failure on any error. The message holds the statement's first 80
// characters and the engine's text.
void exec(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw Failure(statement.left(80) + QStringLiteral(": ")
                      + Database::engineMessage(query.lastError()));
}

// The configuration file beside a made-up program path, as the clock reads it.
QString writeIni(const QString &directory, const QString &main, const QByteArray &password)
{
    // The executable itself is never created; only the configuration path derived from it matters,
    // and that is where the clock looks for its file.
    const QString executable = QDir(directory).filePath(QStringLiteral("Zeiterfassung"));
    ConfigurationFile::write(configurationPathFor(executable), main.toUtf8(), password);
    return executable;
}

// Appends `count` closed records of the ordinary employees (2..500), later than all before.
void addRecords(QSqlDatabase &db, int first, int count)
{
    // Numbers i run from first to first + count - 1. MAid is 2 + i % 499, which spreads the rows
    // over employees 2 to 500. Each i arrives 1/1000 day later and leaves 0.0003 day after
    // arriving. For example, first = 5001 gives MAid 2 + 11 = 13 and Zeitkommt 40005.001.
    fillWithoutTrail(db, [&] {
        exec(db,
             QStringLiteral("with recursive n(i) as (select %1 union all select i + 1 from n "
                            "where i < %2) "
                            "insert into Zeiten (MAid, Anwesend, Zeitkommt, Zeitgeht, "
                            "KorrekturKommt, Korrekturgeht) "
                            "select 2 + i % %3, false, 40000 + i / 1000.0, "
                            "40000 + i / 1000.0 + 0.0003, 0, 0 from n")
                 .arg(first)
                 .arg(first + count - 1)
                 .arg(employees - 1));
    });
}

// What FormCreate asks of the database, on the clock's own data module.
double startUpQueries(TData &data, const QString &logon)
{
    // The time covers both selects, including the field reads that follow each one.
    QElapsedTimer timer;
    timer.start();
    data.OpenSelect(QStringLiteral("select * from mitarbeiter where logon=?"), {logon});
    // If the logon does not match exactly one employee, maid stays 0 and the second select runs
    // for MAid 0.
    const int maid = data.RecordCount() == 1 ? data.FieldAsInteger(QStringLiteral("id")) : 0;
    // The value is read and thrown away, only so that its cost is timed.
    if (maid != 0 && data.HasField(QStringLiteral("ausgetretenab")))
        data.FieldIsNull(QStringLiteral("ausgetretenab"));
    data.CloseSelect();
    data.OpenSelect(
        QStringLiteral(
            "select * from zeiten where maid=%1 order by zeitkommt desc nulls last, id desc")
            .arg(maid));
    // The first row is the latest arrival, because of the descending order. Reading anwesend there
    // is what the clock's start-up does.
    if (data.RecordCount() > 0)
        data.FieldAsBoolean(QStringLiteral("anwesend"));
    data.CloseSelect();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Employees ma1 to maN.
void addEmployees(QSqlDatabase &db, int count)
{
    // Logons are ma1 to maN. The rest of the file looks up ma1 for the employee with MAid 1, so
    // ma1 has to get the first id.
    exec(db,
         QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                        "where i < %1) insert into Mitarbeiter (Vorname, Nachname, logon) "
                        "select 'Vorname', 'Nachname', 'ma' || i from n")
             .arg(count));
}

int scale(const QString &main, const QByteArray &password)
{
    // Creates the schema on the main database, with UTC as its zone.
    Database::initialise(QStringLiteral("bench-init"), main, password, QStringLiteral("UTC"));
    // The temporary directory, with the configuration file in it, is removed when scale returns.
    QTemporaryDir directory;
    const QString exe = writeIni(directory.path(), main, password);
    {
        QSqlDatabase db = Database::open(QStringLiteral("bench-fill"), main, password, {});
        addEmployees(db, employees);
        // The one with 5,000 records, the latest of them open.
        fillWithoutTrail(db, [&] {
            // i runs from 1 to 5000, five arrivals per day over 1000 days. Only i = 5000 has
            // Anwesend true and no Zeitgeht, so only the latest record stays open.
            exec(db,
                 QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                "where i < %1) "
                                "insert into Zeiten (MAid, Anwesend, Zeitkommt, KorrekturKommt) "
                                "select 1, i = %1, 40000 + i / 5.0, 0 from n")
                     .arg(heavyRecords));
        });
        // rows starts at the heavy employee's 5000 records. Each target is topped up from there:
        // 5000 rows are added for 10000, then 90000, then 900000.
        int rows = heavyRecords;
        for (int target : {10000, 100000, 1000000}) {
            addRecords(db, rows + 1, target - rows);
            rows = target;
            // On PostgreSQL, analyze updates the statistics so the planner sees the new table size
            // before the timing.
            if (Database::engineOf(main) == Database::Engine::PostgreSQL)
                exec(db, QStringLiteral("analyze"));
            QSqlQuery own(db);
            // Counts the records of MAid 250, which is ma250, so its row can report its own record
            // count.
            if (!own.exec(QStringLiteral("select count(*) from Zeiten where MAid=250"))
                || !own.next())
                throw Failure(Database::engineMessage(own.lastError()));
            const int ordinaryRecords = own.value(0).toInt();
            own.finish();
            // A fresh data module is made for each table size, with a callback that does nothing.
            TData data(exe, [] {});
            data.DataModuleCreate();
            for (const QString &logon : {QStringLiteral("ma1"), QStringLiteral("ma250")}) {
                std::vector<double> times;
                // Each employee is timed 15 times at each size. The row printed is the table size,
                // that employee's records, the median and the maximum.
                for (int i = 0; i < 15; ++i)
                    times.push_back(startUpQueries(data, logon));
                say(QStringLiteral("%1\t%2\t%3\t%4")
                        .arg(rows)
                        .arg(logon == QLatin1String("ma1") ? heavyRecords : ordinaryRecords)
                        .arg(percentile(times, 0.5), 0, 'f', 2)
                        .arg(percentile(times, 1.0), 0, 'f', 2));
            }
        }
        db.close();
    }
    // Called only after the block above has closed db and destroyed it, since a connection should
    // not be removed while a QSqlDatabase handle to it is still alive.
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return 0;
}

// Asks every clock to book at once; prints total, p50 and p99 of the single bookings.
bool bookAtOnce(std::vector<std::unique_ptr<DriverProcess>> &clocks, const QString &what)
{
    // -1 marks a clock that has not answered yet. The handler uses it to count only the first line
    // from each clock.
    std::vector<double> latencies(clocks.size(), -1);
    QElapsedTimer timer;
    std::vector<qint64> sent(clocks.size());
    size_t answered = 0;
    bool allBooked = true;
    QEventLoop loop;
    for (size_t i = 0; i < clocks.size(); ++i) {
        QProcess &process = clocks[i]->process;
        // The handler captures the locals by reference. That is safe because loop.exec() does not
        // return until all of them are finished with.
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&, i] {
            QProcess &p = clocks[i]->process;
            if (latencies[i] >= 0 || !p.canReadLine())
                return;
            latencies[i] = double(timer.nsecsElapsed() - sent[i]) / 1e6;
            // A single answer that does not start with "booked" makes the whole round report
            // FAILURES.
            allBooked = allBooked && p.readLine().startsWith("booked");
            if (++answered == clocks.size())
                loop.quit();
        });
    }
    timer.start();
    for (size_t i = 0; i < clocks.size(); ++i) {
        // Each clock's latency is measured from its own write, so later writes do not count
        // against the clocks before them.
        sent[i] = timer.nsecsElapsed();
        clocks[i]->process.write("book " + what.toUtf8().toPercentEncoding() + '\n');
    }
    // After 120 s the loop quits even if some clocks have not answered. answered is then below the
    // number of clocks, and the round fails.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    const double total = double(timer.nsecsElapsed()) / 1e6;
    say(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
            .arg(what)
            .arg(clocks.size())
            .arg(total, 0, 'f', 1)
            .arg(percentile(latencies, 0.5), 0, 'f', 1)
            .arg(percentile(latencies, 0.99), 0, 'f', 1)
            .arg(allBooked && answered == clocks.size() ? QStringLiteral("all booked")
                                                        : QStringLiteral("FAILURES")));
    return allBooked && answered == clocks.size();
}

std::vector<std::unique_ptr<DriverProcess>> startClocks(const QString &exe, int count)
{
    std::vector<std::unique_ptr<DriverProcess>> clocks;
    for (int i = 1; i <= count; ++i)
        clocks.push_back(std::make_unique<DriverProcess>(exe, QStringLiteral("ma%1").arg(i)));
    for (auto &clock : clocks) {
        // Clocks are waited for one after another, with up to 60 s each. Any start failure ends
        // the whole run by throwing.
        if (!clock->waitReady(60000) || !clock->startFailures.isEmpty())
            throw Failure(QStringLiteral("a clock did not start: ") + clock->transcript());
    }
    return clocks;
}

int peak(int count, const QString &main, const QByteArray &password)
{
    Database::initialise(QStringLiteral("bench-init"), main, password, QStringLiteral("UTC"));
    QTemporaryDir directory;
    const QString exe = writeIni(directory.path(), main, password);
    {
        QSqlDatabase db = Database::open(QStringLiteral("bench-fill"), main, password, {});
        addEmployees(db, count);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    bool ok = true;
    // Fresh clocks are started for each round, and the last round's clocks are destroyed at the
    // end of each pass of the loop.
    for (const QString &what : {QStringLiteral("arrivals"), QStringLiteral("departures")}) {
        auto clocks = startClocks(exe, count);
        // bookAtOnce comes before && ok, so departures are still booked after a failed round of
        // arrivals.
        ok = bookAtOnce(clocks, what) && ok;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // QCoreApplication is needed for the event loop and the clock processes.
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    try {
        if (arguments.size() >= 3 && arguments[1] == QLatin1String("scale"))
            return scale(arguments[2], arguments.value(3).toUtf8());
        if (arguments.size() >= 4 && arguments[1] == QLatin1String("peak"))
            return peak(arguments[2].toInt(), arguments[3], arguments.value(4).toUtf8());
    } catch (const Failure &failure) {
        std::fprintf(stderr, "ze-bench: %s\n", failure.what());
        return 1;
    }
    std::fputs("usage: ze-bench scale DB [PASSWORD] | peak N DB [PASSWORD]\n", stderr);
    return 2;
}

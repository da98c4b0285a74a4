// The working-time account: its rules alone, without the database, and the office's commands
// on a database of 1,000,000 Zeiten rows. Prints tab-separated rows of milliseconds; the
// figures go to bench/README.md, nothing asserts them.
//
//   ze-bench-account                     the rules for 500 employees and a year, in memory
//                                        (median of 9 runs)
//   ze-bench-account db DB [PASSWORD]    fills DB (an SQLite file to create or an empty
//                                        PostgreSQL database) and times account, review,
//                                        payroll (each file) and report as zeiterfassung-admin
//                                        runs them
//                                        (median of 5)
//
// In memory, each employee works every workday of 2026 in two records (a night shift every
// fourth week), takes 30 days of vacation and 5 sick days; a third change to part-time on
// 1 July. "since 2021" counts an account opened five years earlier, with records for all its
// years. The database holds 500 employees in Bavaria with accounts opened on 1 January 2023,
// two records on each of their workdays from 2 January 2023 on (a quarter of them on nights
// every fourth week), 1,000,000 records in all, up to October 2026; three weeks of vacation
// and a week of sickness a year, on days without records; a third change to part-time on
// 1 July 2025.

#include "office/account/Account.h"

#include "BenchFill.h"
#include "admin/AdminTool.h"
#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const int employees = 500;
const int runs = 9;

double wall(QDate date, int hour, int minute)
{
    return DateTimeValue::fromDate(date) + (hour * 60 + minute) / 1440.0;
}

AccountInput employee(int number, int firstYear)
{
    AccountInput input;
    input.contracts.push_back({QDate(firstYear, 1, 1), 40 * 3600, Workdays::mondayToFriday()});
    if (number % 3 == 0)
        input.contracts.push_back({QDate(2026, 7, 1), 20 * 3600, *Workdays::fromText(u"Mo,Di,Mi")});
    input.opening = OpeningBalance {QDate(firstYear, 1, 1), (number % 40) * 3600};
    for (int year = firstYear; year <= 2026; ++year) {
        input.vacation.push_back({year, 60});
        const QDate summer = QDate(year, 7, 6).addDays(number % 20);
        input.absences.push_back({year * 10 + 1, summer, summer.addDays(20), AbsenceKind::Urlaub});
        input.absences.push_back(
            {year * 10 + 2, QDate(year, 12, 21), QDate(year, 12, 31), AbsenceKind::Urlaub});
        const QDate flu = QDate(year, 2, 2).addDays(number % 30);
        input.absences.push_back({year * 10 + 3, flu, flu.addDays(6), AbsenceKind::Krank});
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            if (day.dayOfWeek() > 5)
                continue;
            if ((day.weekNumber() + number) % 4 == 0) { // night shift
                input.records.push_back({wall(day, 22, 0), wall(day.addDays(1), 6, 0)});
                input.worked.push_back({day, 8 * 3600});
            } else {
                input.records.push_back({wall(day, 7, 30), wall(day, 12, 0)});
                input.records.push_back({wall(day, 12, 30), wall(day, 16, 15)});
                input.worked.push_back({day, 8 * 3600 + 15 * 60});
            }
        }
    }
    return input;
}

double medianMs(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void exec(const QSqlDatabase &db, const QString &statement)
{
    Database::executeDirectly(db, statement);
}

// Days since 30.12.1899: 1 January 2023, a Monday after it, and the days of the years.
constexpr int january2023 = 44927;
constexpr int firstMonday = 44928;

void fill(const QString &main, const QByteArray &password)
{
    Database::initialise(QStringLiteral("bench-init"), main, password,
                         QStringLiteral("Europe/Berlin"));
    {
        const QSqlDatabase db = Database::open(QStringLiteral("bench-fill"), main, password, {});
        Database::inTransaction(db, [&] {
            exec(db,
                 QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 "
                                "from n where i < %1) insert into Mitarbeiter (Vorname, "
                                "Nachname, logon, Personalnummer) select 'Vorname', 'Nachname' "
                                "|| i, 'ma' || i, cast(10000 + i as text) from n")
                     .arg(employees));
            // The payroll files for DATEV and Lexware: the numbers and the wage types.
            exec(db,
                 QStringLiteral("insert into Lohnexport (Schluessel, Wert) values "
                                "('Beraternummer', '1234567'), ('Mandantennummer', '12345'), "
                                "('Lohnart stunden', '1000'), ('Lohnart nacht25', '1100'), "
                                "('Lohnart urlaub-tage', '1200'), ('Lohnart krank-tage', "
                                "'1300')"));
            exec(db,
                 QStringLiteral("insert into Einstellungen (Schluessel, Wert) values "
                                "('Bundesland', 'BY')"));
            // Years 0 to 3 (2023 to 2026) by their first day.
            const QString years = QStringLiteral("with recursive y(n, d) as (select 0, %1 union "
                                                 "all select n + 1, case when n + 1 = 2 then d + "
                                                 "366 else d + 365 end from y where n < 3) ")
                                      .arg(january2023);
            exec(db,
                 QStringLiteral("insert into Sollstunden (MAid, GueltigAb, Wochensekunden, "
                                "Arbeitstage) select ID, %1, 144000, 31 from Mitarbeiter")
                     .arg(january2023));
            exec(db,
                 QStringLiteral("insert into Sollstunden (MAid, GueltigAb, Wochensekunden, "
                                "Arbeitstage) select ID, 45839, 72000, 7 from Mitarbeiter "
                                "where ID % 3 = 0"));
            exec(db,
                 years
                     + QStringLiteral("insert into Urlaubsanspruch (MAid, Jahr, Halbtage) select "
                                      "m.ID, 2023 + y.n, 60 from Mitarbeiter m, y"));
            // Three weeks in summer and a week of sickness in February, each year.
            exec(db,
                 years
                     + QStringLiteral("insert into Abwesenheiten (MAid, Von, Bis, Art, Halb) "
                                      "select m.ID, y.d + 190 + m.ID % 20, y.d + 210 + m.ID % 20, "
                                      "'Urlaub', false from Mitarbeiter m, y"));
            exec(db,
                 years
                     + QStringLiteral("insert into Abwesenheiten (MAid, Von, Bis, Art, Halb) "
                                      "select m.ID, y.d + 36 + m.ID % 30, y.d + 40 + m.ID % 30, "
                                      "'Krank', false from Mitarbeiter m, y"));
            exec(db,
                 years
                     + QStringLiteral("insert into Betriebsfeiertage (Datum, Name, Halb) select "
                                      "y.d + 357, 'Heiligabend', true from y union all select "
                                      "y.d + 364, 'Silvester', true from y"));
            // Two records a workday, none on a day of absence; every fourth week a quarter of
            // the employees work nights (22:00-02:00, 02:30-06:00).
            fillWithoutTrail(db, [&] {
                exec(
                    db,
                    QStringLiteral(
                        "with recursive d(day) as (select %1 union all select day + 1 from d where "
                        "day < %1 + 1600), "
                        "shift(maid, day, part, night) as (select m.ID, d.day, p.part, "
                        "case when m.ID % 4 = 0 and ((d.day - %1) / 7 + m.ID) % 4 = 0 then 1 else "
                        "0 "
                        "end from Mitarbeiter m, d, (select 0 as part union all select 1) p "
                        "where d.day % 7 >= 2 and not exists (select 1 from Abwesenheiten a where "
                        "a.MAid = m.ID and a.Von <= d.day and a.Bis >= d.day)) "
                        "insert into Zeiten (MAid, Anwesend, Zeitkommt, Zeitgeht, KorrekturKommt, "
                        "Korrekturgeht) select maid, false, "
                        "day + (case when night = 1 then (case part when 0 then 1320 else 1590 "
                        "end) "
                        "else (case part when 0 then 420 else 750 end) + maid % 60 end) / 1440.0, "
                        "day + (case when night = 1 then (case part when 0 then 1560 else 1800 "
                        "end) "
                        "else (case part when 0 then 720 else 975 end) + maid % 60 end) / 1440.0, "
                        "0, 0 from shift order by day, maid, part limit 1000000")
                        .arg(firstMonday));
            });
        });
        if (Database::engineOf(db) == Database::Engine::PostgreSQL)
            exec(db, QStringLiteral("vacuum analyze")); // as a server that ran a while
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
}

// zeiterfassung-admin run in this process, as the office runs it: the median of 5 runs after
// one that warms the caches.
double adminMs(const AdminTool &tool, const QStringList &arguments)
{
    std::vector<double> times;
    for (int run = 0; run < 6; ++run) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QElapsedTimer timer;
        timer.start();
        const int status = tool.run(arguments, outStream, errStream);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (status != 0)
            throw Failure(arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") + err);
        if (run > 0)
            times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int onTheDatabase(const QString &main, const QByteArray &password)
{
    fill(main, password);
    QStringList target {QStringLiteral("--db"), main};
    if (!password.isEmpty())
        target << QStringLiteral("--password") << QString::fromUtf8(password);
    // The office works in November 2026, after the records' last month.
    const AdminTool tool = makeAdminTool(ChangeContext {
        QStringLiteral("bench"),
        [] { return QDateTime(QDate(2026, 11, 10), QTime(9, 0), QTimeZone("Europe/Berlin")); }});
    QTemporaryDir directory;
    const QString payroll = directory.filePath(QStringLiteral("lohn.csv"));
    const struct
    {
        const char *name;
        QStringList arguments;
    } cases[] = {
        {"account --year 2025, 500 employees", {"account", "--year", "2025"}},
        {"account --year 2026 (to November), 500 employees", {"account", "--year", "2026"}},
        {"account --year 2025, one employee", {"account", "--year", "2025", "--employee", "ma250"}},
        // The month-end review's notes (rests under 11 hours where the nights change) are
        // accepted: the export's time is measured, not its refusal.
        {"review --month 2025-06", {"review", "--month", "2025-06"}},
        {"review --month 2026-10", {"review", "--month", "2026-10"}},
        {"payroll --month 2025-06",
         {"payroll", "--month", "2025-06", "--csv", payroll, "--accept-notes"}},
        {"payroll --month 2026-10",
         {"payroll", "--month", "2026-10", "--csv", payroll, "--accept-notes"}},
        {"payroll --month 2026-10 --format lodas",
         {"payroll", "--month", "2026-10", "--format", "lodas", "--file", payroll,
          "--accept-notes"}},
        {"payroll --month 2026-10 --format lug",
         {"payroll", "--month", "2026-10", "--format", "lug", "--file", payroll, "--accept-notes"}},
        {"payroll --month 2026-10 --format lexware",
         {"payroll", "--month", "2026-10", "--format", "lexware", "--file", payroll,
          "--accept-notes"}},
        {"report --month 2026-10, 500 employees", {"report", "--month", "2026-10"}},
        {"report --month 2026-10, one employee",
         {"report", "--month", "2026-10", "--employee", "ma250"}},
    };
    for (const auto &measured : cases)
        std::printf("%s\t%d\t%.1f\n", measured.name, employees,
                    adminMs(tool, measured.arguments + target));
    std::fflush(stdout);

    // The same with the statutory breaks from the accounts' start, which needs every day's
    // gaps: the months the payroll settled are reopened first, as an office would.
    const auto once = [&](const QStringList &arguments) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        if (tool.run(arguments + target, outStream, errStream) != 0)
            throw Failure(arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") + err);
    };
    for (const char *month : {"2025-06", "2026-10"})
        once({"payroll", "--month", month, "--reopen", "--reason", "bench"});
    once({"settings", "--breaks", "gesetzlich", "--from", "01.01.2023", "--reason", "bench"});
    for (const auto &measured : cases)
        std::printf("%s, breaks gesetzlich\t%d\t%.1f\n", measured.name, employees,
                    adminMs(tool, measured.arguments + target));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() >= 3 && arguments.at(1) == QLatin1String("db")) {
        try {
            std::printf("case\temployees\tms\n");
            return onTheDatabase(arguments.at(2), arguments.value(3).toUtf8());
        } catch (const Failure &failure) {
            std::fprintf(stderr, "ze-bench-account: %s\n", failure.what());
            return 1;
        }
    }
    const QTimeZone zone("Europe/Berlin");
    std::printf("case\temployees\tms\n");
    for (int firstYear : {2026, 2021}) {
        std::vector<AccountInput> inputs;
        for (int number = 0; number < employees; ++number)
            inputs.push_back(employee(number, firstYear));
        const char *since = firstYear == 2026 ? "opened 2026" : "since 2021";
        std::printf("calendar %d-2026\t-\t%.2f\n", firstYear, medianMs([&] {
                        CompanyCalendar(FederalState::BY, CompanyDays(), zone, firstYear, 2026);
                    }));
        const CompanyCalendar calendar(FederalState::BY, CompanyDays(), zone, firstYear, 2026);
        for (Account::Detail detail : {Account::Detail::Months, Account::Detail::Days}) {
            qint64 check = 0;
            const double ms = medianMs([&] {
                for (const AccountInput &input : inputs) {
                    const EmployeeAccount account = Account::compute(
                        input, calendar, QDate(2026, 1, 1), QDate(2026, 12, 1), detail);
                    check += account.years.back().balance;
                }
            });
            std::printf("year 2026, %s, %s\t%d\t%.2f\n", since,
                        detail == Account::Detail::Days ? "with days" : "months", employees, ms);
            if (check == 0)
                std::printf("(no balance)\n");
        }
    }
    return 0;
}

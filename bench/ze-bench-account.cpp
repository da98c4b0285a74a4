// The working-time account's rules alone, without the database: the account of 500
// employees for a whole year, from values made up in memory. Prints tab-separated rows of
// milliseconds (median of 9 runs); the figures go to bench/README.md, nothing asserts them.
//
//   ze-bench-account
//
// Each employee works every workday of 2026 in two records (a night shift every fourth
// week), takes 30 days of vacation and 5 sick days; a third change to part-time on 1 July.
// "since 2021" counts an account opened five years earlier, with records for all its years.

#include "Account.h"

#include "DateTimeValue.h"

#include <QElapsedTimer>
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

} // namespace

int main()
{
    const QTimeZone zone("Europe/Berlin");
    std::printf("case\temployees\tms\n");
    for (int firstYear : {2026, 2021}) {
        std::vector<AccountInput> inputs;
        for (int number = 0; number < employees; ++number)
            inputs.push_back(employee(number, firstYear));
        const char *since = firstYear == 2026 ? "opened 2026" : "since 2021";
        std::printf("calendar %d-2026\t-\t%.2f\n", firstYear, medianMs([&] {
                        CompanyCalendar(FederalState::BY, {}, zone, firstYear, 2026);
                    }));
        const CompanyCalendar calendar(FederalState::BY, {}, zone, firstYear, 2026);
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

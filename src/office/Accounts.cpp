#include "Accounts.h"

#include "AccountSettings.h"
#include "CompanySettings.h"
#include "Database.h"
#include "DateTimeValue.h"
#include "Failure.h"
#include "PublicHolidays.h"
#include "Settings.h"

#include <QHash>
#include <QVariant>

#include <algorithm>

namespace Accounts {

AccountBook compute(const QSqlDatabase &db, const QVector<EmployeeRecord> &employees,
                    const QDate &firstMonth, const QDate &lastMonth, Account::Detail detail)
{
    AccountBook book;
    book.firstMonth = QDate(firstMonth.year(), firstMonth.month(), 1);
    book.lastMonth = QDate(lastMonth.year(), lastMonth.month(), 1);
    const FederalState state = CompanySettings::requireState(db);
    const QTimeZone zone = Settings::timeZone(db);
    if (employees.isEmpty()) {
        book.calendar.emplace(state, CompanySettings::holidays(db), zone, book.lastMonth.year(),
                              book.lastMonth.year());
        return book;
    }

    // The office's settings of everyone asked for, one query per table.
    const QHash<int, AccountInput> settings = employees.size() == 1
        ? QHash<int, AccountInput> {{employees.first().employee.id,
                                     AccountSettings::ofEmployee(db,
                                                                 employees.first().employee.id)}}
        : AccountSettings::ofEveryone(db);
    QHash<int, std::size_t> position;
    QDate first = book.firstMonth;
    for (const EmployeeRecord &employee : employees) {
        EmployeeAccountOf of {employee, settings.value(employee.employee.id), {}};
        of.input.leftFrom = employee.ausgetretenAb;
        first = std::min(first, Account::firstDayNeeded(of.input, book.firstMonth));
        position.insert(employee.employee.id, book.employees.size());
        book.employees.push_back(std::move(of));
    }

    // The calendar tabulates the years counted; a year before the first the holidays know is
    // refused by the rules, naming the employee.
    const int toYear = book.lastMonth.year();
    const int fromYear = std::min(std::max(first.year(), PublicHolidays::firstYear), toYear);
    book.calendar.emplace(state, CompanySettings::holidays(db), zone, fromYear, toYear);
    const CompanyCalendar &calendar = *book.calendar;

    // The records from the first day needed, one query for all; the table's order does not
    // matter, the rules sort each employee's.
    QString statement = QStringLiteral("select maid, anwesend, zeitkommt, zeitgeht from zeiten "
                                       "where zeitkommt>=? and zeitkommt<?");
    QVariantList bindings {DateTimeValue::fromDate(first),
                           DateTimeValue::fromDate(book.lastMonth.addMonths(1))};
    if (employees.size() == 1) {
        statement += QStringLiteral(" and maid=?");
        bindings << employees.first().employee.id;
    }
    QSqlQuery query = Database::execute(db, statement, bindings);
    while (query.next()) {
        bool ok = false;
        const qint64 maid = query.value(0).toLongLong(&ok);
        const auto found = ok ? position.constFind(static_cast<int>(maid)) : position.constEnd();
        if (found == position.constEnd() || maid != static_cast<int>(maid))
            continue; // nobody asked for, or an employee who is no more
        AccountInput &input = book.employees[*found].input;
        const double arrival = query.value(2).toDouble();
        if (query.value(1).toBool()) {
            input.records.push_back({arrival, std::nullopt});
            continue;
        }
        // A closed record without a departure counts nothing, as in the month report.
        const QVariant geht = query.value(3);
        const double departure = geht.isNull() ? arrival : geht.toDouble();
        input.records.push_back({arrival, departure});
        const qint64 minutes = calendar.minutesBetween(arrival, departure);
        if (minutes >= 0)
            input.worked.push_back({DateTimeValue::toDate(arrival), minutes * 60});
    }

    for (EmployeeAccountOf &of : book.employees) {
        try {
            of.account
                = Account::compute(of.input, calendar, book.firstMonth, book.lastMonth, detail);
        } catch (const Failure &failure) {
            throw Failure(QStringLiteral("%1 (%2): %3")
                              .arg(of.employee.employee.name(), of.employee.employee.logon,
                                   failure.message()));
        }
    }
    return book;
}

} // namespace Accounts

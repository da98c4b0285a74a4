#include "office/accountdb/AccountBook.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/Settings.h"
#include "office/accountdb/AccountSettings.h"
#include "office/accountdb/CompanySettings.h"
#include "office/holidays/PublicHolidays.h"

#include <QHash>
#include <QVariant>

#include <algorithm>

namespace {

// An open record comes without a departure, a closed one without its departure with its
// arrival: it counts nothing, as in the month report.
const QString departure
    = QStringLiteral("case when anwesend then null else coalesce(zeitgeht, zeitkommt) end");

QVariantList bindings(const QDate &from, const QDate &to, const std::optional<int> &maid)
{
    QVariantList values {DateTimeValue::fromDate(from), DateTimeValue::fromDate(to)};
    if (maid)
        values << *maid;
    return values;
}

QString range(bool oneEmployee)
{
    return oneEmployee ? QStringLiteral("zeitkommt>=? and zeitkommt<? and maid=?")
                       : QStringLiteral("zeitkommt>=? and zeitkommt<?");
}

// PostgreSQL's records older than the years asked for, in one pass. Where a record's day and
// worked minutes come out of the server exactly as the month report counts them
// (DateTimeValue::toDate, OfficeTime::minutesBetween), it comes as its day, negated (days
// since 30.12.1899, so a negative number), and its minutes; otherwise whole, as its arrival
// (a positive number) and its departure. Exact are: a closed record with its departure on its
// arrival's day, not within two milliseconds of the next midnight, that day and the one after
// no day on which the zone's offset changes, and a length that is no half minute give or take
// a billionth (floor(x + 0.5) is llround then). OFFSET 0 keeps the server from repeating the
// test in each column.
QString olderRecords(const std::vector<QDate> &changes, bool oneEmployee)
{
    const QString length = QStringLiteral("((zeitgeht - zeitkommt) * 1440)");
    QStringList conditions {
        QStringLiteral("not coalesce(anwesend, false)"),
        QStringLiteral("zeitgeht >= zeitkommt"),
        QStringLiteral("floor(zeitkommt) = floor(zeitgeht)"),
        // The arrival lies before the departure on the same day, so this holds for it too.
        QStringLiteral("zeitgeht - floor(zeitgeht) < 0.99999998"),
        QStringLiteral("abs(%1 - floor(%1) - 0.5) > 0.000000001").arg(length),
    };
    QStringList days;
    for (const QDate &change : changes) {
        for (const QDate &day : {change.addDays(-1), change})
            days << QString::number(static_cast<qint64>(DateTimeValue::fromDate(day)));
    }
    if (!days.isEmpty())
        conditions
            << QStringLiteral("floor(zeitkommt) not in (%1)").arg(days.join(QLatin1Char(',')));
    return QStringLiteral("select maid, case when exact then -floor(zeitkommt) else zeitkommt end, "
                          "case when exact then floor(%1 + 0.5) else %2 end from (select maid, "
                          "zeitkommt, zeitgeht, anwesend, (%3) as exact from zeiten where %4 "
                          "offset 0) older")
        .arg(length, departure, conditions.join(QStringLiteral(" and ")), range(oneEmployee));
}

QString wholeRecords(bool oneEmployee)
{
    return QStringLiteral("select maid, zeitkommt, %1 from zeiten where %2")
        .arg(departure, range(oneEmployee));
}

} // namespace

AccountBook AccountBook::compute(const QSqlDatabase &db, const QVector<EmployeeRecord> &employees,
                                 const QDate &firstMonth, const QDate &lastMonth,
                                 Account::Detail detail)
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

    // The records, one query for all employees asked for (the table's order does not matter,
    // the rules sort each employee's). Those of the years asked for, and of the week before,
    // come whole: their hours, rests and flags are shown. On a server, older ones come apart:
    // they only carry the balance, for which a day needs its worked time and whether it had
    // records, and most of them come as their day and minutes, short numbers which the
    // server hands over far faster than times; a payroll reads years of records. SQLite reads
    // times as fast as it tests a record, and everything comes whole.
    const QDate end = book.lastMonth.addMonths(1);
    const QDate recent = Database::engineOf(db) == Database::Engine::PostgreSQL
        ? std::max(first, QDate(book.firstMonth.year(), 1, 1).addDays(-7))
        : first;
    const std::optional<int> onlyOne
        = employees.size() == 1 ? std::optional<int>(employees.first().employee.id) : std::nullopt;
    const auto inputOf = [&](const QVariant &maidValue) -> AccountInput * {
        bool ok = false;
        const qint64 maid = maidValue.toLongLong(&ok);
        const auto found = ok && maid == static_cast<int>(maid)
            ? position.constFind(static_cast<int>(maid))
            : position.constEnd();
        // Nobody asked for, or an employee who is no more.
        return found == position.constEnd() ? nullptr : &book.employees[*found].input;
    };
    const auto addWhole = [&](AccountInput &input, double arrival, const QVariant &geht) {
        if (geht.isNull()) {
            input.records.push_back({arrival, std::nullopt});
            return;
        }
        const double departure = geht.toDouble();
        input.records.push_back({arrival, departure});
        const qint64 minutes = calendar.minutesBetween(arrival, departure);
        if (minutes >= 0)
            input.worked.push_back({DateTimeValue::toDate(arrival), minutes * 60});
    };
    if (first < recent) {
        QSqlQuery query
            = Database::execute(db, olderRecords(calendar.offsetChangeDays(), onlyOne.has_value()),
                                bindings(first, recent, onlyOne));
        while (query.next()) {
            AccountInput *input = inputOf(query.value(0));
            if (!input)
                continue;
            const double arrivalOrDay = query.value(1).toDouble();
            if (arrivalOrDay > 0) {
                addWhole(*input, arrivalOrDay, query.value(2));
                continue;
            }
            // A record of no length at the start of its day stands for it: the day had
            // records. Its worked time is the record's own.
            const qint64 day = static_cast<qint64>(-arrivalOrDay);
            input->records.push_back({static_cast<double>(day), static_cast<double>(day)});
            input->worked.push_back(
                {CompanyCalendar::dateOfDay(day), query.value(2).toLongLong() * 60});
        }
    }
    QSqlQuery query
        = Database::execute(db, wholeRecords(onlyOne.has_value()), bindings(recent, end, onlyOne));
    while (query.next()) {
        if (AccountInput *input = inputOf(query.value(0)))
            addWhole(*input, query.value(1).toDouble(), query.value(2));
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

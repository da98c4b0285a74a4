#include "office/accountdb/AccountBook.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/Settings.h"
#include "office/account/WorkedTime.h"
#include "office/accountdb/AccountSettings.h"
#include "office/accountdb/CompanySettings.h"
#include "office/holidays/PublicHolidays.h"

#include <QHash>
#include <QSet>
#include <QVariant>

#include <algorithm>
#include <cmath>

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

// Which of PostgreSQL's records older than the years asked for come as their day and worked
// minutes, since both come out of the server exactly as the month report counts them
// (DateTimeValue::toDate, OfficeTime::minutesBetween): a closed record with its departure on
// its arrival's day, not within two milliseconds of the next midnight, that day and the one
// after no day on which the zone's offset changes, and a length that is no half minute give or
// take a billionth (floor(x + 0.5) is llround then).
QString exactCondition(const std::vector<QDate> &changes)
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
    return conditions.join(QStringLiteral(" and "));
}

// PostgreSQL's records older than the years asked for, in one pass: an exact record (above)
// as its day and the minute of the day it arrived in, together in one negative number (-(day +
// minute / 10000); days since 30.12.1899), and its worked minutes; any other whole, as its
// arrival (a positive number) and its departure. The minute lets overlaps be told (StandIns
// below) without the times. OFFSET 0 keeps the server from repeating the test in each column.
QString olderRecords(const std::vector<QDate> &changes, bool oneEmployee)
{
    return QStringLiteral("select maid, case when exact then -floor(zeitkommt) - "
                          "floor((zeitkommt - floor(zeitkommt)) * 1440) / 10000 else zeitkommt "
                          "end, case when exact then floor(((zeitgeht - zeitkommt) * 1440) + 0.5) "
                          "else %1 end from (select maid, zeitkommt, zeitgeht, anwesend, (%2) as "
                          "exact from zeiten where %3 offset 0) older")
        .arg(departure, exactCondition(changes), range(oneEmployee));
}

// An exact older record as it came: its day, the minute of the day it arrived in, its minutes.
struct StandIn
{
    qint64 day = 0;
    int minute = 0;
    qint64 minutes = 0;
};

// The days (of `standIns`) on which a record that came as its day and minutes may overlap
// another record of the employee: overlapping records count only part of their time
// (WorkedTime.h), which their times decide, so such a day's records are read whole after all.
// Without its times a record is known to lie within its arrival's minute and that minute's
// end plus its minutes and two (its minutes are rounded, the minute of arrival cut): a record
// that meets no other one so widened overlaps nothing. Overlaps are rare, and records that
// merely touch (a record split without a break) are read whole too.
QSet<qint64> daysToReadWhole(const std::vector<StandIn> &standIns,
                             const std::vector<WorkRecord> &whole)
{
    struct Span
    {
        double from = 0;
        double to = 0;
        std::optional<qint64> day; // of a stand-in
    };
    std::vector<Span> spans;
    for (const StandIn &standIn : standIns)
        spans.push_back({static_cast<double>(standIn.day) + standIn.minute / 1440.0,
                         static_cast<double>(standIn.day)
                             + static_cast<double>(standIn.minute + standIn.minutes + 2) / 1440.0,
                         standIn.day});
    for (const WorkRecord &record : whole) {
        if (record.departure && *record.departure > record.arrival
            && !WorkedTime::tooLong(record.arrival, *record.departure))
            spans.push_back({record.arrival, *record.departure, std::nullopt});
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span &a, const Span &b) { return a.from < b.from; });
    QSet<qint64> days;
    const Span *latest = nullptr; // the one that ends last so far
    for (const Span &span : spans) {
        if (latest && span.from < latest->to) {
            for (const Span *met : {&span, latest}) {
                if (met->day)
                    days.insert(*met->day);
            }
        }
        if (!latest || span.to > latest->to)
            latest = &span;
    }
    return days;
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
        book.calendar.emplace(state, CompanySettings::days(db, state), zone, book.lastMonth.year(),
                              book.lastMonth.year());
        return book;
    }

    // The office's settings of everyone asked for, one query per table.
    const QHash<int, AccountInput> settings = employees.size() == 1
        ? QHash<int, AccountInput> {{employees.first().employee.id,
                                     AccountSettings::ofEmployee(db,
                                                                 employees.first().employee.id)}}
        : AccountSettings::ofEveryone(db);
    const std::vector<VacationExpiry> expiry = CompanySettings::vacationExpiry(db);
    QHash<int, std::size_t> position;
    QDate first = book.firstMonth;
    for (const EmployeeRecord &employee : employees) {
        EmployeeAccountOf of {employee, settings.value(employee.employee.id), {}};
        of.input.leftFrom = employee.ausgetretenAb;
        of.input.vacationExpiry = expiry;
        first = std::min(first, Account::firstDayNeeded(of.input, book.firstMonth));
        position.insert(employee.employee.id, book.employees.size());
        book.employees.push_back(std::move(of));
    }

    // The calendar tabulates the years counted; a year before the first the holidays know is
    // refused by the rules, naming the employee.
    const int toYear = book.lastMonth.year();
    const int fromYear = std::min(std::max(first.year(), PublicHolidays::firstYear), toYear);
    book.calendar.emplace(state, CompanySettings::days(db, state), zone, fromYear, toYear);
    const CompanyCalendar &calendar = *book.calendar;

    // The records, one query for all employees asked for (the table's order does not matter,
    // the rules sort each employee's). Those of the years asked for, and of the week before,
    // come whole: their hours, rests and flags are shown. On a server, older ones come apart:
    // they only carry the balance, for which a day needs its worked time and whether it had
    // records, and most of them come as their day and minutes, short numbers which the
    // server hands over far faster than times; a payroll reads years of records. SQLite reads
    // times as fast as it tests a record, and everything comes whole.
    // A day more than the months: a record of the last day may be overlapped by one of the
    // next, and its day says so.
    const QDate end = book.lastMonth.addMonths(1).addDays(1);
    const QDate recent = Database::engineOf(db) == Database::Engine::PostgreSQL
        ? std::max(first, QDate(book.firstMonth.year(), 1, 1).addDays(-7))
        : first;
    const std::optional<int> onlyOne
        = employees.size() == 1 ? std::optional<int>(employees.first().employee.id) : std::nullopt;
    // The position of the employee with the ID in the value, if one was asked for.
    const auto positionOf = [&](const QVariant &maidValue) -> std::optional<std::size_t> {
        bool ok = false;
        const qint64 maid = maidValue.toLongLong(&ok);
        const auto found = ok && maid == static_cast<int>(maid)
            ? position.constFind(static_cast<int>(maid))
            : position.constEnd();
        // Nobody asked for, or an employee who is no more.
        return found == position.constEnd() ? std::nullopt : std::optional<std::size_t>(*found);
    };
    // A record read whole; its worked time follows once all of the employee's are known.
    const auto addWhole = [&](std::size_t at, double arrival, const QVariant &geht) {
        book.employees[at].input.records.push_back(
            {arrival, geht.isNull() ? std::nullopt : std::optional<double>(geht.toDouble())});
    };
    std::vector<std::vector<StandIn>> standIns(book.employees.size());
    const std::vector<QDate> offsetChanges = calendar.offsetChangeDays();
    if (first < recent) {
        QSqlQuery query = Database::execute(db, olderRecords(offsetChanges, onlyOne.has_value()),
                                            bindings(first, recent, onlyOne));
        while (query.next()) {
            const std::optional<std::size_t> at = positionOf(query.value(0));
            if (!at)
                continue;
            const double arrivalOrDay = query.value(1).toDouble();
            if (arrivalOrDay > 0) {
                addWhole(*at, arrivalOrDay, query.value(2));
                continue;
            }
            const double dayAndMinute = -arrivalOrDay;
            const double day = std::floor(dayAndMinute);
            standIns[*at].push_back({static_cast<qint64>(day),
                                     static_cast<int>(std::llround((dayAndMinute - day) * 10000)),
                                     query.value(2).toLongLong()});
        }
    }
    QSqlQuery query
        = Database::execute(db, wholeRecords(onlyOne.has_value()), bindings(recent, end, onlyOne));
    while (query.next()) {
        if (const std::optional<std::size_t> at = positionOf(query.value(0)))
            addWhole(*at, query.value(1).toDouble(), query.value(2));
    }

    // The older records that came as their day and minutes, but for the days on which one may
    // overlap another: those are read whole after all, a few employees' days at a time.
    QStringList wholeDays;
    QVariantList wholeDayBindings;
    const auto readWholeDays = [&] {
        if (wholeDays.isEmpty())
            return;
        QSqlQuery days = Database::execute(
            db,
            QStringLiteral("select maid, zeitkommt, %1 from zeiten where (%2) and (%3)")
                .arg(departure, exactCondition(offsetChanges),
                     wholeDays.join(QStringLiteral(" or "))),
            wholeDayBindings);
        while (days.next()) {
            if (const std::optional<std::size_t> at = positionOf(days.value(0)))
                addWhole(*at, days.value(1).toDouble(), days.value(2));
        }
        wholeDays.clear();
        wholeDayBindings.clear();
    };
    for (std::size_t at = 0; at < book.employees.size(); ++at) {
        AccountInput &input = book.employees[at].input;
        const QSet<qint64> overlapping = daysToReadWhole(standIns[at], input.records);
        for (const StandIn &standIn : standIns[at]) {
            if (overlapping.contains(standIn.day))
                continue;
            // A record of no length at the start of its day stands for it: the day had
            // records. Its worked time is the record's own.
            const double day = static_cast<double>(standIn.day);
            input.records.push_back({day, day});
            input.worked.push_back({CompanyCalendar::dateOfDay(standIn.day), standIn.minutes * 60});
        }
        for (const qint64 day : overlapping) {
            wholeDays << QStringLiteral("(maid=? and zeitkommt>=? and zeitkommt<?)");
            wholeDayBindings << book.employees[at].employee.employee.id << static_cast<double>(day)
                             << static_cast<double>(day + 1);
            if (wholeDays.size() == 200)
                readWholeDays();
        }
    }
    readWholeDays();

    // The worked time of the records read whole, as the month report counts it: what each
    // counts of its own (WorkedTime.h), to the minute. Those that came as their day and minutes
    // are records of no length here, which count nothing more.
    for (EmployeeAccountOf &of : book.employees) {
        std::vector<WorkedTime::Times> times;
        times.reserve(of.input.records.size());
        for (const WorkRecord &record : of.input.records)
            times.push_back({record.arrival, record.departure});
        const std::vector<WorkedTime::Counted> counted = WorkedTime::count(times);
        for (std::size_t i = 0; i < counted.size(); ++i) {
            if (counted[i].state != WorkedTime::Counted::State::Counts)
                continue;
            const WorkRecord &record = of.input.records[i];
            const qint64 minutes = calendar.minutesBetween(counted[i].from, *record.departure);
            if (minutes > 0)
                of.input.worked.push_back({DateTimeValue::toDate(record.arrival), minutes * 60});
        }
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

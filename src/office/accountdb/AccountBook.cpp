#include "office/accountdb/AccountBook.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/Settings.h"
#include "office/account/WorkedTime.h"
#include "office/accountdb/AccountSettings.h"
#include "office/accountdb/BreakRules.h"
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
// as its day and the second of the day it arrived in, together in one negative number
// (-(day + second / 100000); days since 30.12.1899), and its worked minutes, with the second
// of the day it departed in as their fraction (minutes + second / 100000) where a rule of
// breaks needs the gaps between records; any other whole, as its arrival (a positive number)
// and its departure. The seconds let overlaps be told (StandIns below), and gaps be counted,
// without the times; each is the second the time lies in, a tenth of a millisecond given for
// a time the number holds a hair below its second. OFFSET 0 keeps the server from repeating
// the test in each column.
QString olderRecords(const std::vector<QDate> &changes, bool oneEmployee, bool withDeparture)
{
    const QString second = QStringLiteral("floor((%1 - floor(%1)) * 86400 + 0.0001)");
    const QString minutes = QStringLiteral("floor(((zeitgeht - zeitkommt) * 1440) + 0.5)");
    return QStringLiteral("select maid, case when exact then -floor(zeitkommt) - %1 / 100000 else "
                          "zeitkommt end, case when exact then %2 else %3 end from (select maid, "
                          "zeitkommt, zeitgeht, anwesend, (%4) as exact from zeiten where %5 "
                          "offset 0) older")
        .arg(second.arg(QStringLiteral("zeitkommt")),
             withDeparture ? QStringLiteral("%1 + %2 / 100000")
                                 .arg(minutes, second.arg(QStringLiteral("zeitgeht")))
                           : minutes,
             departure, exactCondition(changes), range(oneEmployee));
}

// An exact older record as it came: its day, the second of the day it arrived in, its
// minutes, and where asked for the second of the day it departed in.
struct StandIn
{
    qint64 day = 0;
    int second = 0;
    qint64 minutes = 0;
    int departureSecond = 0;
};

// How far a second read from the server may lie from the time it stands for (in days): the
// time lies within its second, or a tenth of a millisecond before it (above).
constexpr double secondsSlack = 0.001;

// The days (of `standIns`) on which a record that came as its day and seconds may overlap
// another record of the employee: overlapping records count only part of their time
// (WorkedTime.h), which their times decide, so such a day's records are read whole after all.
// Without its times a record is known to lie within its arrival's second and that second's
// end plus its minutes and two (its minutes are rounded): a record that meets no other one so
// widened overlaps nothing. Overlaps are rare, and records that merely touch (a record split
// without a break) are read whole too.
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
    for (const StandIn &standIn : standIns) {
        const double day = static_cast<double>(standIn.day);
        spans.push_back(
            {day + (standIn.second - 1) / 86400.0,
             day + static_cast<double>(standIn.second + 1 + (standIn.minutes + 2) * 60) / 86400.0,
             standIn.day});
    }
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

// The day number (days since 30.12.1899) of a date.
qint64 dayNumber(const QDate &date)
{
    return static_cast<qint64>(DateTimeValue::fromDate(date));
}

// One employee's whole records in the order of their arrival, with how they count.
struct Ordered
{
    std::vector<std::size_t> order; // into input.records
    std::vector<WorkedTime::Counted> counted; // by input.records
};

Ordered ordered(const std::vector<WorkRecord> &records)
{
    Ordered result;
    std::vector<WorkedTime::Times> times;
    times.reserve(records.size());
    for (const WorkRecord &record : records)
        times.push_back({record.arrival, record.departure});
    result.counted = WorkedTime::count(times);
    result.order.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        result.order[i] = i;
    std::stable_sort(result.order.begin(), result.order.end(), [&](std::size_t a, std::size_t b) {
        return records[a].arrival < records[b].arrival;
    });
    return result;
}

// The employee's hours away by the hour, by day number, as wall-clock values.
QHash<qint64, std::vector<WorkedTime::Away>> awayByDay(const AccountInput &input)
{
    QHash<qint64, std::vector<WorkedTime::Away>> away;
    for (const Absence &absence : input.absences) {
        if (!absence.hours)
            continue;
        const double day = DateTimeValue::fromDate(absence.from);
        away[static_cast<qint64>(day)].push_back({day + absence.hours->from / 1440.0,
                                                  day + absence.hours->to / 1440.0,
                                                  isWorkElsewhere(absence.kind)});
    }
    return away;
}

// The gaps of a day whose records came partly as their seconds: each time is known within
// bounds, so the break booked is too. A record read whole is known exactly.
struct Bounded
{
    double arrivalLow = 0;
    double arrivalHigh = 0;
    double departureLow = 0;
    double departureHigh = 0;
    bool endsKnown = true; // not open, not longer than 24 hours
    bool endsNothing = false; // departs before it arrives
};

struct BreakBounds
{
    qint64 low = 0; // minutes
    qint64 high = 0;
};

// The break booked of one day, as WorkedTime::day counts it, at both ends of the bounds.
// No day on which the zone's offset changes has records read as seconds, so the minutes that
// passed are those on the clock.
BreakBounds bookedBetween(std::vector<Bounded> periods)
{
    std::stable_sort(periods.begin(), periods.end(), [](const Bounded &a, const Bounded &b) {
        return a.arrivalLow < b.arrivalLow;
    });
    BreakBounds result;
    bool known = false;
    double endLow = 0;
    double endHigh = 0;
    const auto counts
        = [](qint64 minutes) { return minutes * 60 >= Breaks::shortestBreak ? minutes : 0; };
    for (const Bounded &period : periods) {
        if (known) {
            result.low += counts(std::llround((period.arrivalLow - endHigh) * 1440.0));
            result.high += counts(std::llround((period.arrivalHigh - endLow) * 1440.0));
        }
        if (!period.endsKnown) {
            known = false;
            continue;
        }
        if (period.endsNothing)
            continue;
        endLow = known ? std::max(endLow, period.departureLow) : period.departureLow;
        endHigh = known ? std::max(endHigh, period.departureHigh) : period.departureHigh;
        known = true;
    }
    return result;
}

// Counts one employee's worked time into input.worked: the records read whole as the month
// report counts them, by day with their breaks booked and hours away where a rule deducts or
// the employee has hours away; the stand-ins (not among the days in `wholeDays`) by day with
// their minutes, and their breaks booked where a rule deducts. Returns the days of stand-ins
// whose break booked the seconds leave open where it decides what is deducted: those are to
// be read whole.
QSet<qint64> countWorked(AccountInput &input, const std::vector<StandIn> &standIns,
                         const QSet<qint64> &wholeDays, const CompanyCalendar &calendar)
{
    input.worked.clear();
    const bool deducts = Breaks::anyDeduction(input.companyBreaks, input.employeeBreaks);
    const QHash<qint64, std::vector<WorkedTime::Away>> away = awayByDay(input);
    const auto minutesBetween
        = [&](double from, double to) { return calendar.minutesBetween(from, to); };
    const Ordered whole = ordered(input.records);

    if (!deducts && away.isEmpty()) {
        // Each record on its own, as it counts: no gaps are needed.
        for (std::size_t i = 0; i < whole.counted.size(); ++i) {
            if (whole.counted[i].state != WorkedTime::Counted::State::Counts)
                continue;
            const WorkRecord &record = input.records[i];
            const qint64 minutes = minutesBetween(whole.counted[i].from, *record.departure);
            if (minutes > 0)
                input.worked.push_back({DateTimeValue::toDate(record.arrival), minutes * 60});
        }
        for (const StandIn &standIn : standIns) {
            if (!wholeDays.contains(standIn.day))
                input.worked.push_back(
                    {CompanyCalendar::dateOfDay(standIn.day), standIn.minutes * 60});
        }
        return {};
    }

    // The days of stand-ins, whose breaks are counted with them below.
    QSet<qint64> standInDays;
    for (const StandIn &standIn : standIns) {
        if (!wholeDays.contains(standIn.day))
            standInDays.insert(standIn.day);
    }
    // The records read whole, day by day; the days of their first records, for the stand-ins.
    QHash<qint64, std::pair<std::size_t, std::size_t>> wholeOfDay; // range in whole.order
    QSet<qint64> awayCounted;
    std::vector<WorkedTime::DayRecord> dayRecords;
    for (std::size_t at = 0; at < whole.order.size();) {
        const QDate date = DateTimeValue::toDate(input.records[whole.order[at]].arrival);
        const qint64 day = dayNumber(date);
        std::size_t end = at;
        dayRecords.clear();
        for (; end < whole.order.size()
             && DateTimeValue::toDate(input.records[whole.order[end]].arrival) == date;
             ++end) {
            const std::size_t i = whole.order[end];
            dayRecords.push_back(
                {{input.records[i].arrival, input.records[i].departure}, whole.counted[i]});
        }
        wholeOfDay.insert(day, {at, end});
        at = end;
        const std::vector<WorkedTime::Away> awayOfDay = away.value(day);
        awayCounted.insert(day);
        const WorkedTime::Day counted = WorkedTime::day(dayRecords, awayOfDay, minutesBetween);
        // A day with stand-ins has its break counted with them.
        const bool breaks = deducts && !standInDays.contains(day);
        input.worked.push_back({date, counted.presenceMinutes * 60,
                                breaks ? counted.breakMinutes * 60 : 0, counted.awayMinutes * 60,
                                counted.paidMinutes * 60});
    }
    // Hours away on days without a record.
    for (auto it = away.cbegin(); it != away.cend(); ++it) {
        if (awayCounted.contains(it.key()))
            continue;
        const WorkedTime::Day counted = WorkedTime::day({}, it.value(), minutesBetween);
        input.worked.push_back({CompanyCalendar::dateOfDay(it.key()), 0,
                                deducts ? counted.breakMinutes * 60 : 0, counted.awayMinutes * 60,
                                counted.paidMinutes * 60});
    }

    // The stand-ins by day, in the order of their arrival.
    std::vector<const StandIn *> byDay;
    for (const StandIn &standIn : standIns) {
        if (!wholeDays.contains(standIn.day))
            byDay.push_back(&standIn);
    }
    std::sort(byDay.begin(), byDay.end(), [](const StandIn *a, const StandIn *b) {
        return a->day != b->day ? a->day < b->day : a->second < b->second;
    });
    QSet<qint64> undecided;
    std::vector<Bounded> periods;
    for (std::size_t at = 0; at < byDay.size();) {
        const qint64 day = byDay[at]->day;
        const QDate date = CompanyCalendar::dateOfDay(day);
        const double dayValue = static_cast<double>(day);
        qint64 minutes = 0;
        periods.clear();
        for (; at < byDay.size() && byDay[at]->day == day; ++at) {
            const StandIn &standIn = *byDay[at];
            minutes += standIn.minutes;
            periods.push_back({dayValue + (standIn.second - secondsSlack) / 86400.0,
                               dayValue + (standIn.second + 1) / 86400.0,
                               dayValue + (standIn.departureSecond - secondsSlack) / 86400.0,
                               dayValue + (standIn.departureSecond + 1) / 86400.0, true, false});
        }
        if (!deducts) {
            input.worked.push_back({date, minutes * 60});
            continue;
        }
        // Records of the day read whole: their times exactly, their presence counted above.
        qint64 presence = minutes * 60;
        const auto range = wholeOfDay.constFind(day);
        if (range != wholeOfDay.constEnd()) {
            for (std::size_t k = range->first; k < range->second; ++k) {
                const std::size_t i = whole.order[k];
                const WorkRecord &record = input.records[i];
                const WorkedTime::Counted::State state = whole.counted[i].state;
                const double departure = record.departure.value_or(record.arrival);
                const bool endsKnown = state != WorkedTime::Counted::State::Open
                    && state != WorkedTime::Counted::State::TooLong;
                periods.push_back({record.arrival, record.arrival, departure, departure, endsKnown,
                                   endsKnown && minutesBetween(record.arrival, departure) < 0});
                if (state == WorkedTime::Counted::State::Counts)
                    presence += minutesBetween(whole.counted[i].from, departure) * 60;
            }
        }
        const BreakBounds booked = bookedBetween(periods);
        const BreakRule rule = Breaks::onDay(input.companyBreaks, input.employeeBreaks, date);
        if (Breaks::deducted(rule, presence, booked.low * 60)
            != Breaks::deducted(rule, presence, booked.high * 60)) {
            undecided.insert(day);
            continue;
        }
        input.worked.push_back({date, minutes * 60, booked.low * 60, 0});
    }
    return undecided;
}

QString wholeRecords(bool oneEmployee)
{
    return QStringLiteral("select maid, zeitkommt, %1 from zeiten where %2")
        .arg(departure, range(oneEmployee));
}

} // namespace

AccountBook AccountBook::compute(const QSqlDatabase &db, const QVector<EmployeeRecord> &employees,
                                 const QDate &firstMonth, const QDate &lastMonth,
                                 Account::Detail detail, const std::optional<QDate> &today,
                                 YearRows yearRows)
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
    const std::vector<BreakRuleEntry> companyBreaks = BreakRules::company(db);
    const std::vector<VacationExpiry> expiry = CompanySettings::vacationExpiry(db);
    QHash<int, std::size_t> position;
    QDate first = book.firstMonth;
    bool anyDeduction = false;
    for (const EmployeeRecord &employee : employees) {
        EmployeeAccountOf of {employee, settings.value(employee.employee.id), {}};
        of.input.leftFrom = employee.ausgetretenAb;
        of.input.companyBreaks = companyBreaks;
        anyDeduction
            = anyDeduction || Breaks::anyDeduction(of.input.companyBreaks, of.input.employeeBreaks);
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
    // the rules sort each employee's). Those of the years asked for (of the months, where the
    // year rows are left out), and of the week before, come whole: their hours, rests and flags are
    // shown. On a server, older ones come apart: they only carry the balance, for which a day needs
    // its worked time, whether it had records and, where a rule of breaks deducts, the gaps between
    // them, and most of them come as their day, seconds and minutes, short numbers which the server
    // hands over far faster than times; a payroll reads years of records. SQLite reads times as
    // fast as it tests a record, and everything comes whole. A day more than the months: a record
    // of the last day may be overlapped by one of the next, and its day says so.
    const QDate end = book.lastMonth.addMonths(1).addDays(1);
    const QDate shown
        = yearRows == YearRows::Kept ? QDate(book.firstMonth.year(), 1, 1) : book.firstMonth;
    const QDate recent = Database::engineOf(db) == Database::Engine::PostgreSQL
        ? std::max(first, shown.addDays(-7))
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
        QSqlQuery query
            = Database::execute(db, olderRecords(offsetChanges, onlyOne.has_value(), anyDeduction),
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
            const double dayAndSecond = -arrivalOrDay;
            const double day = std::floor(dayAndSecond);
            const double minutesAndSecond = query.value(2).toDouble();
            const double minutes = std::floor(minutesAndSecond);
            standIns[*at].push_back(
                {static_cast<qint64>(day),
                 static_cast<int>(std::llround((dayAndSecond - day) * 100000)),
                 static_cast<qint64>(minutes),
                 static_cast<int>(std::llround((minutesAndSecond - minutes) * 100000))});
        }
    }
    QSqlQuery query
        = Database::execute(db, wholeRecords(onlyOne.has_value()), bindings(recent, end, onlyOne));
    while (query.next()) {
        if (const std::optional<std::size_t> at = positionOf(query.value(0)))
            addWhole(*at, query.value(1).toDouble(), query.value(2));
    }

    // The older records that came as their day and seconds, but for the days on which one
    // may overlap another and those with hours away, whose time the records' times decide:
    // those are read whole after all, a few employees' days at a time.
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
    std::vector<QSet<qint64>> readWhole(book.employees.size());
    const auto readDaysWhole = [&](std::size_t at, const QSet<qint64> &days) {
        for (const qint64 day : days) {
            readWhole[at].insert(day);
            wholeDays << QStringLiteral("(maid=? and zeitkommt>=? and zeitkommt<?)");
            wholeDayBindings << book.employees[at].employee.employee.id << static_cast<double>(day)
                             << static_cast<double>(day + 1);
            if (wholeDays.size() == 200)
                readWholeDays();
        }
    };
    for (std::size_t at = 0; at < book.employees.size(); ++at) {
        if (standIns[at].empty())
            continue;
        QSet<qint64> days = daysToReadWhole(standIns[at], book.employees[at].input.records);
        for (const Absence &absence : book.employees[at].input.absences) {
            if (absence.byTheHour())
                days.insert(dayNumber(absence.from));
        }
        readDaysWhole(at, days);
    }
    readWholeDays();

    // The worked time as the month report counts it (WorkedTime.h), with the breaks booked
    // where a rule deducts. A day whose stand-ins leave the break booked open where it
    // decides what is deducted (a gap a second off 15 minutes) is read whole, and counted
    // again.
    for (std::size_t at = 0; at < book.employees.size(); ++at) {
        AccountInput &input = book.employees[at].input;
        const QSet<qint64> undecided = countWorked(input, standIns[at], readWhole[at], calendar);
        if (undecided.isEmpty())
            continue;
        readDaysWhole(at, undecided);
        readWholeDays();
        countWorked(input, standIns[at], readWhole[at], calendar);
    }
    // A stand-in is a record of no length at the start of its day: the day had records. Its
    // worked time is counted above.
    for (std::size_t at = 0; at < book.employees.size(); ++at) {
        for (const StandIn &standIn : standIns[at]) {
            if (readWhole[at].contains(standIn.day))
                continue;
            const double day = static_cast<double>(standIn.day);
            book.employees[at].input.records.push_back({day, day});
        }
    }

    for (EmployeeAccountOf &of : book.employees) {
        try {
            of.account = Account::compute(of.input, calendar, book.firstMonth, book.lastMonth,
                                          detail, today);
            // Their hours of the law lack the older records, which came apart.
            if (yearRows == YearRows::Left)
                of.account.years.clear();
        } catch (const Failure &failure) {
            throw Failure(QStringLiteral("%1 (%2): %3")
                              .arg(of.employee.employee.name(), of.employee.employee.logon,
                                   failure.message()));
        }
    }
    return book;
}

#pragma once

#include "office/account/Breaks.h"

#include <algorithm>
#include <optional>
#include <vector>

// How one employee's records count as worked time: the rule the month report and the
// working-time account share, so that a day counts the same wherever it is shown. Times are
// the wall-clock date-time values the records hold (days since 30.12.1899).
//
// - An open record counts nothing: nobody knows yet when it ends.
// - A departure before the arrival counts nothing, and so does a record of no length.
// - A departure more than 24 hours after the arrival counts nothing either (TooLong): nobody
//   works that long in one go, so the departure is a slip (a year too late, 31.12.9999) or a
//   forgotten departure booked days later. The record is named wherever its day is shown,
//   and payroll refuses its month until it is put right. The 24 hours are read on the wall
//   clock, so a night across the change of summer time is no exception.
// - Records of the employee that overlap count once, as the time they cover together. Taken
//   in the order of their arrival (where two arrive at once, the longer first), a record
//   counts from the latest departure of the records before it where that lies after its
//   arrival: the earlier record keeps its time, the later counts only what reaches beyond
//   it, and a record wholly within another counts nothing. Each record of an overlap is
//   marked, so that its day says so. Records that only touch (one departs as the next
//   arrives) do not overlap; records that count nothing are not compared.
//
// Each record's time belongs to the day of its arrival, as everywhere in the office; an
// overlap across midnight shortens the later record, on its own day.
//
// A day (day() below) adds up the records that arrived on it and its hours away by the hour
// (a Dienstgang 10:00 to 11:30), in whole minutes:
// - presence: what each of its records counts, each rounded to the minute on its own;
// - hours away: what of them no counted record and no earlier hours away of the day cover,
//   so that time away during a record counts once; apart by whether they are work done
//   elsewhere (a Dienstgang) or paid time off work (an Arztbesuch);
// - the break booked: the gaps of at least 15 minutes (Breaks::shortestBreak) between its
//   records and hours of work elsewhere, taken in the order they begin, each from the latest
//   end so far to the next beginning: work elsewhere closes a gap as a record does, paid time
//   off leaves it open. Nobody knows where an open record or one longer than 24 hours ends:
//   no gap counts after it until another period of the day has ended. A record that departs
//   before it arrives ends nothing.
namespace WorkedTime {

struct Times
{
    double arrival = 0;
    std::optional<double> departure; // none while the record is open
};

struct Counted
{
    enum class State {
        Counts, // from `from` to its departure
        Open,
        Nothing, // a departure before the arrival, or a record of no length
        TooLong,
    };
    State state = State::Counts;
    // Where the record's time starts to count: its arrival, or the departure of an earlier
    // record it overlaps; never after its own departure.
    double from = 0;
    bool overlaps = false; // with another record of the employee
};

// Whether the departure lies more than 24 hours after the arrival (to the millisecond).
bool tooLong(double arrival, double departure);

// Whether a departure lies after `now`, both wall-clock values (to the millisecond): time
// nobody has worked yet, which payroll does not take.
bool endsAfter(double departure, double now);

// Whether a day's worked time (whole seconds) is more than the working-time law allows in a
// day: 10 hours. The report flags such a day, the account marks it, the month-end review names
// it.
constexpr bool overTenHours(long long workedSeconds)
{
    return workedSeconds > 10 * 3600;
}

// The records of one employee, in any order; the result is in the same order.
std::vector<Counted> count(const std::vector<Times> &records);

// Hours away by the hour on a day, as wall-clock values; from before to.
struct Away
{
    double from = 0;
    double to = 0;
    bool work = true; // work done elsewhere; else paid time off work
};

// A record of a day, with how it counts (count()).
struct DayRecord
{
    Times times;
    Counted counted;
};

// What a day adds up to, in whole minutes (above).
struct Day
{
    qint64 presenceMinutes = 0;
    qint64 breakMinutes = 0;
    qint64 awayMinutes = 0; // work done elsewhere
    qint64 paidMinutes = 0; // paid time off work
};

// The day of `records` (those that arrived on it, in the order of their arrival) and `away`
// (in any order). minutesBetween(from, to) gives the whole minutes that passed between two
// wall-clock values, as the month report counts them (OfficeTime::minutesBetween,
// CompanyCalendar::minutesBetween).
template<typename MinutesBetween>
Day day(const std::vector<DayRecord> &records, std::vector<Away> away,
        const MinutesBetween &minutesBetween)
{
    Day result;
    std::sort(away.begin(), away.end(),
              [](const Away &a, const Away &b) { return a.from < b.from; });
    // The latest known end so far; none before the first period and after an open record.
    bool known = false;
    double end = 0;
    const auto gapTo = [&](double beginning) {
        if (!known)
            return;
        const qint64 gap = minutesBetween(end, beginning);
        if (gap * 60 >= Breaks::shortestBreak)
            result.breakMinutes += gap;
    };
    const auto ended = [&](double at) {
        end = known ? std::max(end, at) : at;
        known = true;
    };
    std::size_t nextAway = 0;
    const auto awayUpTo = [&](const double *beginning) {
        for (; nextAway < away.size() && (!beginning || away[nextAway].from < *beginning);
             ++nextAway) {
            if (!away[nextAway].work)
                continue;
            gapTo(away[nextAway].from);
            ended(away[nextAway].to);
        }
    };
    for (const DayRecord &record : records) {
        awayUpTo(&record.times.arrival);
        gapTo(record.times.arrival);
        if (record.counted.state == Counted::State::Open
            || record.counted.state == Counted::State::TooLong) {
            known = false; // nobody knows when it ended
            continue;
        }
        const double departure = record.times.departure.value_or(record.times.arrival);
        if (minutesBetween(record.times.arrival, departure) < 0)
            continue; // a departure before the arrival ends nothing
        if (record.counted.state == Counted::State::Counts)
            result.presenceMinutes += minutesBetween(record.counted.from, departure);
        ended(departure);
    }
    awayUpTo(nullptr);

    if (away.empty())
        return result;
    // Time away counts where no counted record and no earlier time away lies.
    std::vector<Away> covered;
    for (const DayRecord &record : records) {
        if (record.counted.state == Counted::State::Counts && record.times.departure)
            covered.push_back({record.counted.from, *record.times.departure});
    }
    for (const Away &span : away) {
        std::vector<Away> pieces {span};
        for (const Away &cover : covered) {
            std::vector<Away> left;
            for (const Away &piece : pieces) {
                if (cover.to <= piece.from || cover.from >= piece.to) {
                    left.push_back(piece);
                    continue;
                }
                if (piece.from < cover.from)
                    left.push_back({piece.from, cover.from});
                if (cover.to < piece.to)
                    left.push_back({cover.to, piece.to});
            }
            pieces = std::move(left);
        }
        for (const Away &piece : pieces)
            (span.work ? result.awayMinutes : result.paidMinutes)
                += std::max<qint64>(minutesBetween(piece.from, piece.to), 0);
        covered.push_back(span);
    }
    return result;
}

} // namespace WorkedTime

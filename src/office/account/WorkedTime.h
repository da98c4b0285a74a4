#pragma once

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

} // namespace WorkedTime

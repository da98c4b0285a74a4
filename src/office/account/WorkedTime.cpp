/*
 * Sorts each record into a state and marks overlaps among the records that count. Times are
 * compared as whole milliseconds rounded from day fractions. count first sets each record's state,
 * then walks the counting records in arrival order, keeping the one with the latest departure so
 * far. It moves a later record's start to that departure where the departure lies after the
 * record's arrival.
 */
#include "office/account/WorkedTime.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double millisecondsPerDay = 86400000.0;

// Times count to the millisecond: a departure the clock sent as a decimal number lies a few
// microseconds off its minute and is still that minute.
long long milliseconds(double value)
{
    // A millisecond is 1/86400000 of a day; rounding puts a value a few microseconds off onto its
    // millisecond.
    return std::llround(value * millisecondsPerDay);
}

} // namespace

namespace WorkedTime {

bool tooLong(double arrival, double departure)
{
    // Exactly 24 hours is not too long; only a longer time is.
    return milliseconds(departure) - milliseconds(arrival)
        > static_cast<long long>(millisecondsPerDay);
}

bool endsAfter(double departure, double now)
{
    return milliseconds(departure) > milliseconds(now);
}

std::vector<Counted> count(const std::vector<Times> &records)
{
    std::vector<Counted> result(records.size());
    std::vector<std::size_t> compared;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Times &record = records[i];
        Counted &counted = result[i];
        counted.from = record.arrival;
        if (!record.departure)
            counted.state = Counted::State::Open;
        else if (milliseconds(*record.departure) <= milliseconds(record.arrival))
            counted.state = Counted::State::Nothing;
        else if (tooLong(record.arrival, *record.departure))
            counted.state = Counted::State::TooLong;
        else
            compared.push_back(i);
    }
    // Equal arrivals put the longer record first, so the shorter one lies within it and counts
    // nothing.
    std::stable_sort(compared.begin(), compared.end(), [&](std::size_t a, std::size_t b) {
        const long long arrivalA = milliseconds(records[a].arrival);
        const long long arrivalB = milliseconds(records[b].arrival);
        if (arrivalA != arrivalB)
            return arrivalA < arrivalB;
        return milliseconds(*records[a].departure) > milliseconds(*records[b].departure);
    });

    // The latest departure so far, and the record it belongs to.
    std::optional<std::size_t> latest;
    for (const std::size_t i : compared) {
        const Times &record = records[i];
        const double departure = *record.departure;
        if (latest) {
            const double end = *records[*latest].departure;
            if (milliseconds(end) > milliseconds(record.arrival)) {
                result[i].overlaps = true;
                result[*latest].overlaps = true;
                // min keeps from at or before the record's own departure: a record wholly within
                // the earlier one gets its departure as from, and so counts zero.
                result[i].from = std::min(end, departure);
            }
            // A record ending no later than latest leaves latest unchanged, so the next record is
            // compared against the departure that reaches furthest.
            if (milliseconds(departure) <= milliseconds(end))
                continue;
        }
        latest = i;
    }
    return result;
}

} // namespace WorkedTime

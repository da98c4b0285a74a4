#include "data/WallClock.h"

#include "data/DateTimeValue.h"

namespace WallClock {

namespace {

constexpr double secondsPerDay = 86400.0;

// The wall-clock time read as if it were UTC: a QDateTime that exists for every value, where
// one in the zone itself would be invalid in the hour that summer time skips.
QDateTime asUtc(double value)
{
    return QDateTime(DateTimeValue::toDate(value), DateTimeValue::toTime(value), Qt::UTC);
}

} // namespace

int offsetFromUtc(double wallClock, const QTimeZone &zone)
{
    const QDateTime wall = asUtc(wallClock);
    // A change of the offset lies between the day before and the day after at most once.
    const int before = zone.offsetFromUtc(wall.addDays(-1));
    const int after = zone.offsetFromUtc(wall.addDays(1));
    if (before == after)
        return before;
    // The wall-clock time holds with an offset when the zone has that offset at the moment
    // it names; before the change first, so that a time shown twice is its first showing.
    if (zone.offsetFromUtc(wall.addSecs(-before)) == before)
        return before;
    if (zone.offsetFromUtc(wall.addSecs(-after)) == after)
        return after;
    return before; // skipped by the change
}

double at(const QDateTime &moment, const QTimeZone &zone)
{
    return DateTimeValue::fromDateTime(moment.toTimeZone(zone));
}

double utcValue(const QDateTime &moment)
{
    return DateTimeValue::fromDateTime(moment.toUTC());
}

QDateTime fromUtcValue(double value)
{
    return asUtc(value);
}

double toUtc(double wallClock, const QTimeZone &zone)
{
    return wallClock - offsetFromUtc(wallClock, zone) / secondsPerDay;
}

} // namespace WallClock

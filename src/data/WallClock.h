#pragma once

#include <QDateTime>
#include <QTimeZone>

// Stored times are what the company's clocks showed on the wall: date-time values without a
// zone, shown and compared as they are. Where a moment in time is needed (how much time
// passed between two of them, when a change was made), the company's time zone, recorded in
// the database, turns one into the other; the time zone of the machine never counts.
namespace WallClock {

// The zone's offset from UTC, in seconds, at a wall-clock time. A time that the change to
// summer time skips, or that the change back shows twice, counts with the offset that was
// in force before the change.
int offsetFromUtc(double wallClock, const QTimeZone &zone);

// The wall clock of the zone at a moment.
double at(const QDateTime &moment, const QTimeZone &zone);

// A moment as a date-time value in UTC (the audit trail keeps moments so), and back.
double utcValue(const QDateTime &moment);
QDateTime fromUtcValue(double value);
// The UTC value of a wall-clock time of the zone.
double toUtc(double wallClock, const QTimeZone &zone);

} // namespace WallClock

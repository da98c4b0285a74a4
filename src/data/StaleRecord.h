#pragma once

#include <QString>

// An open record left over from another day: whether it stops the clock at start-up, and
// what the clock then tells the employee. Plain functions, so both rules are checked without
// a window, and the office sees an open record exactly as the clock does.
namespace StaleRecord {

// Whether the open record whose arrival is zeitkommt stops the clock opened at
// heute + startzeit. An arrival on another day does, except with a night shift of
// nachtschicht hours (0: none): an arrival on the day before that lies less than that many
// hours before the window opened still counts as present. Hours are counted on the clock's
// face, as the times are stored, to the millisecond.
bool stopsTheClock(double zeitkommt, double heute, double startzeit, int nachtschicht);

// The stale-record message, naming contact (ClockSettings::contact).
QString message(const QString &contact);

} // namespace StaleRecord

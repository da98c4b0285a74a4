#pragma once

#include <QDate>

// The day from which an employee has left (Mitarbeiter.AusgetretenAb): from that day on the
// clock knows the login name no more, as if it were no employee's; a record lies on the day
// of its arrival, so one that arrives on the leaving day or later is one the clock could never
// have booked, and the working-time account counts no such day. The clock and the office ask
// this alike.
namespace LeavingDay {

// Whether an employee who leaves from leftFrom has left by day: from the leaving day itself on.
inline bool hasLeft(const QDate &leftFrom, const QDate &day)
{
    return day >= leftFrom;
}

// The same on date-time values, as the clock and the database hold them: their whole days.
bool hasLeft(double leftFrom, double day);

} // namespace LeavingDay

#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Every date and time of the system is a date-time value: the number of days since
// 30 December 1899 as a double, whose fraction is the time of day. The database holds
// the same numbers, so statements such as "zeitgeht=46000.6875" compare like values.
//
// Before 30 December 1899 the whole days are negative while the fraction still counts
// forward from the start of the day: -1.25 is 29.12.1899 06:00 (not 28.12.1899 18:00).
// Every conversion between values and dates goes through this one place, so the clock and
// the office read and write such days alike.
namespace DateTimeValue {

constexpr double msPerDay = 86400000.0;

// The day number of a date (a whole number, fraction 0).
double fromDate(const QDate &date);
// The time of day as a fraction of a day, to the millisecond.
double fromTime(const QTime &time);
// The day number and the time of day (a fraction, 0 up to below 1) as one value.
double combine(double days, double timeOfDay);
double fromDateTime(const QDateTime &dateTime);

// The date of the value: its whole days, truncated toward zero, and the next day when the
// time of day rounds up to midnight, so that toDate and toTime of one value always belong
// together.
QDate toDate(double value);
// The time of day of a value: its fraction, rounded to the nearest millisecond. A negative
// value has the time of day of its fraction's absolute value.
QTime toTime(double value);
QDateTime toDateTime(double value);

// Whole-day part, truncated toward zero.
double wholeDays(double value);

} // namespace DateTimeValue

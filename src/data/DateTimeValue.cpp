#include "data/DateTimeValue.h"

#include <cmath>

namespace DateTimeValue {

namespace {
// A function, not a file-level object: other files' static values may be built from
// date-time values before a file-level date here would exist. Its Julian day is worked out
// once: the office converts a value for each of a million records.
qint64 epochJulianDay()
{
    static const qint64 day = QDate(1899, 12, 30).toJulianDay();
    return day;
}

constexpr qint64 msPerWholeDay = static_cast<qint64>(msPerDay);

// A value as its day (counted from 30.12.1899) and the millisecond of that day. A time of
// day that rounds up to midnight belongs to the next day: for a negative value that is
// the day whose number is nearer to zero, since its fraction counts forward.
struct DayAndTime
{
    qint64 day;
    int msOfDay;
};

DayAndTime split(double value)
{
    const double days = wholeDays(value);
    qint64 ms = std::llround(std::fabs(value - days) * msPerDay);
    qint64 day = static_cast<qint64>(days);
    if (ms >= msPerWholeDay) {
        ms -= msPerWholeDay;
        ++day;
    }
    return {day, static_cast<int>(ms)};
}
} // namespace

double fromDate(const QDate &date)
{
    return date.isValid() ? static_cast<double>(date.toJulianDay() - epochJulianDay()) : 0.0;
}

double fromTime(const QTime &time)
{
    return time.msecsSinceStartOfDay() / msPerDay;
}

double combine(double days, double timeOfDay)
{
    // The fraction counts forward from the start of the day on either side of 30.12.1899.
    return days < 0 ? days - timeOfDay : days + timeOfDay;
}

double fromDateTime(const QDateTime &dateTime)
{
    return combine(fromDate(dateTime.date()), fromTime(dateTime.time()));
}

double wholeDays(double value)
{
    return std::trunc(value);
}

QDate toDate(double value)
{
    // A value a hair short of midnight is the next day at 00:00, not this day at 00:00.
    return QDate::fromJulianDay(epochJulianDay() + split(value).day);
}

QTime toTime(double value)
{
    // A value a fraction of a microsecond short of the next minute belongs to that minute.
    return QTime::fromMSecsSinceStartOfDay(split(value).msOfDay);
}

QDateTime toDateTime(double value)
{
    return QDateTime(toDate(value), toTime(value));
}

} // namespace DateTimeValue

#include "office/account/Surcharges.h"

#include "office/account/CompanyCalendar.h"

#include <QDate>

#include <algorithm>

namespace {

constexpr qint64 hour = 3600;
constexpr qint64 secondsPerDay = CompanyCalendar::secondsPerDay;

// The day windows, in the order in which a higher one wins.
enum class Rate { None, Sunday50, Holiday125, Holiday150 };

// The window a day is in from 00:00 to 24:00, without the afternoons of 24 and 31 December.
Rate wholeDay(const CompanyCalendar &calendar, QDate date)
{
    const int month = date.month();
    const int day = date.day();
    if ((month == 12 && (day == 25 || day == 26)) || (month == 5 && day == 1))
        return Rate::Holiday150;
    // A Sunday that is a public holiday counts as holiday only.
    if (calendar.isPublicHoliday(date))
        return Rate::Holiday125;
    if (date.dayOfWeek() == Qt::Sunday)
        return Rate::Sunday50;
    return Rate::None;
}

// The window from 14:00 on.
Rate afternoon(const CompanyCalendar &calendar, QDate date)
{
    if (date.month() == 12 && date.day() == 24)
        return Rate::Holiday150;
    if (date.month() == 12 && date.day() == 31)
        return std::max(Rate::Holiday125, wholeDay(calendar, date));
    return wholeDay(calendar, date);
}

void addAt(SurchargeHours &hours, Rate rate, qint64 seconds)
{
    switch (rate) {
    case Rate::None:
        break;
    case Rate::Sunday50:
        hours.sunday50 += seconds;
        break;
    case Rate::Holiday125:
        hours.holiday125 += seconds;
        break;
    case Rate::Holiday150:
        hours.holiday150 += seconds;
        break;
    }
}

} // namespace

namespace Surcharges {

void add(SurchargeHours &hours, qint64 arrival, qint64 from, qint64 departure,
         const CompanyCalendar &calendar)
{
    for (qint64 day = CompanyCalendar::dayOf(from);; ++day) {
        const qint64 dayStart = day * secondsPerDay;
        const qint64 dayEnd = dayStart + secondsPerDay;
        const qint64 segmentFrom = std::max(from, dayStart);
        const qint64 segmentTo = std::min(departure, dayEnd);
        // Time passed within [lo, hi) of the day.
        const auto within = [&](qint64 lo, qint64 hi) {
            const qint64 a = std::max(segmentFrom, dayStart + lo);
            const qint64 b = std::min(segmentTo, dayStart + hi);
            return a < b ? calendar.secondsPassed(a, b) : 0;
        };
        if (segmentFrom < segmentTo) {
            const QDate date = CompanyCalendar::dateOfDay(day);
            const bool begunBefore = arrival < dayStart;
            if (begunBefore) {
                hours.night40 += within(0, 4 * hour);
                hours.night25 += within(4 * hour, 6 * hour);
            } else {
                hours.night25 += within(0, 6 * hour);
            }
            hours.night25 += within(20 * hour, 24 * hour);

            const Rate carried = begunBefore
                ? wholeDay(calendar, CompanyCalendar::dateOfDay(day - 1))
                : Rate::None;
            addAt(hours, std::max(wholeDay(calendar, date), carried), within(0, 4 * hour));
            addAt(hours, wholeDay(calendar, date), within(4 * hour, 14 * hour));
            addAt(hours, afternoon(calendar, date), within(14 * hour, 24 * hour));
        }
        if (departure <= dayEnd)
            break;
    }
}

void add(SurchargeHours &sum, const SurchargeHours &hours)
{
    sum.night25 += hours.night25;
    sum.night40 += hours.night40;
    sum.sunday50 += hours.sunday50;
    sum.holiday125 += hours.holiday125;
    sum.holiday150 += hours.holiday150;
}

} // namespace Surcharges

#include "office/account/Surcharges.h"

#include "office/account/CompanyCalendar.h"

#include <QDate>

#include <algorithm>

namespace {

constexpr qint64 hour = 3600;
constexpr qint64 secondsPerDay = CompanyCalendar::secondsPerDay;

// The day windows, in the order in which a higher one wins.
enum class Rate { None, Sunday50, Holiday125, Holiday150 };

// The windows of a day: the one from 00:00 to 24:00, and the one from 14:00 on, which differs
// on 24 and 31 December only.
struct DayRates
{
    Rate whole = Rate::None;
    Rate afternoon = Rate::None;
};

// The account asks this for every record, so the date is taken apart once.
DayRates ratesOn(const CompanyCalendar &calendar, QDate date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    DayRates rates;
    if ((month == 12 && (day == 25 || day == 26)) || (month == 5 && day == 1))
        rates.whole = Rate::Holiday150;
    // A Sunday that is a public holiday counts as holiday only.
    else if (calendar.isPublicHoliday(date))
        rates.whole = Rate::Holiday125;
    else if (date.dayOfWeek() == Qt::Sunday)
        rates.whole = Rate::Sunday50;
    rates.afternoon = rates.whole;
    if (month == 12 && day == 24)
        rates.afternoon = Rate::Holiday150;
    else if (month == 12 && day == 31)
        rates.afternoon = std::max(Rate::Holiday125, rates.whole);
    return rates;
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
            const bool begunBefore = arrival < dayStart;
            if (begunBefore) {
                hours.night40 += within(0, 4 * hour);
                hours.night25 += within(4 * hour, 6 * hour);
            } else {
                hours.night25 += within(0, 6 * hour);
            }
            hours.night25 += within(20 * hour, 24 * hour);

            const DayRates rates = ratesOn(calendar, CompanyCalendar::dateOfDay(day));
            // Up to 04:00 after a Sunday or holiday, as that day's. Its whole day's window is
            // the one: the afternoons of 24 and 31 December are no holidays, and the days after
            // them count as much of their own.
            Rate early = rates.whole;
            if (begunBefore && segmentFrom < dayStart + 4 * hour)
                early
                    = std::max(early, ratesOn(calendar, CompanyCalendar::dateOfDay(day - 1)).whole);
            if (early != Rate::None)
                addAt(hours, early, within(0, 4 * hour));
            if (rates.whole != Rate::None)
                addAt(hours, rates.whole, within(4 * hour, 14 * hour));
            if (rates.afternoon != Rate::None)
                addAt(hours, rates.afternoon, within(14 * hour, 24 * hour));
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

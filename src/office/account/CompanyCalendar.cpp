/*
 * Builds, once for a span of years, a table with one entry per day: the holiday that falls on it
 * and the company zone's UTC offset at that midnight. Holiday and elapsed-time questions are
 * answered from that table. Days outside it, and days on which the offset changes, fall back to
 * PublicHolidays, the company lists and WallClock. Wall-clock values count days since 30.12.1899
 * with a fraction of a day; the account works in whole wall-clock seconds from that same midnight.
 * secondsBetween() converts into those seconds before secondsPassed() removes the offset change
 * between the two readings. The constructor sorts the company holidays by date, which the binary
 * search in companyHolidayOn() relies on.
 */
#include "office/account/CompanyCalendar.h"

#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/WallClock.h"

#include <algorithm>
#include <cmath>

namespace {

// The Julian day of 30.12.1899, the zero of wall-clock values and of dayOf(); it is computed once.
qint64 epochJulianDay()
{
    static const qint64 day = QDate(1899, 12, 30).toJulianDay();
    return day;
}

QString germanDate(QDate date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

bool YearlyHoliday::sharesAYearWith(const YearlyHoliday &other) const
{
    // An open end counts as PublicHolidays::lastYear. For example, 2020 onward against 2010 to
    // 2019 gives first 2020 and last 2019, so they share no year.
    const int first = std::max(fromYear, other.fromYear);
    const int last = std::min(toYear.value_or(PublicHolidays::lastYear),
                              other.toYear.value_or(PublicHolidays::lastYear));
    return first <= last;
}

CompanyCalendar::CompanyCalendar(FederalState state, std::vector<CompanyHoliday> companyHolidays,
                                 const QTimeZone &zone, int fromYear, int toYear)
    : CompanyCalendar(state, CompanyDays {std::move(companyHolidays), {}, {}}, zone, fromYear,
                      toYear)
{
}

CompanyCalendar::CompanyCalendar(FederalState state, CompanyDays days, const QTimeZone &zone,
                                 int fromYear, int toYear)
    : m_public(state, fromYear, toYear, std::move(days.local))
    , m_company(std::move(days.holidays))
    , m_yearly(std::move(days.yearly))
    , m_zone(zone)
{
    // Only the start year is refused. A toYear past lastYear is clamped further down instead.
    if (fromYear < PublicHolidays::firstYear)
        throw Failure(QStringLiteral("Das Jahr %1 kann nicht gerechnet werden: Feiertage sind erst "
                                     "ab %2 bekannt")
                          .arg(fromYear)
                          .arg(PublicHolidays::firstYear));
    // Sorting makes duplicate dates adjacent for the check below, and keeps m_company ordered for
    // lower_bound.
    std::stable_sort(
        m_company.begin(), m_company.end(),
        [](const CompanyHoliday &a, const CompanyHoliday &b) { return a.date < b.date; });
    for (std::size_t i = 0; i < m_company.size(); ++i) {
        if (!m_company[i].date.isValid())
            throw Failure(QStringLiteral("Ein Betriebsfeiertag hat kein gültiges Datum"));
        if (i > 0 && m_company[i].date == m_company[i - 1].date)
            throw Failure(QStringLiteral("Am %1 sind zwei Betriebsfeiertage eingetragen")
                              .arg(germanDate(m_company[i].date)));
    }
    for (std::size_t i = 0; i < m_yearly.size(); ++i) {
        const YearlyHoliday &yearly = m_yearly[i];
        // 2000 is a leap year, so 29 February is accepted for a yearly holiday here.
        if (!QDate(2000, yearly.month, yearly.day).isValid())
            throw Failure(
                QStringLiteral("Ein jährlicher Betriebsfeiertag hat keinen gültigen Tag"));
        // Each yearly holiday is compared with every earlier one. The same day clashes only if the
        // two year ranges overlap.
        for (std::size_t j = 0; j < i; ++j) {
            const YearlyHoliday &other = m_yearly[j];
            if (other.month == yearly.month && other.day == yearly.day
                && other.sharesAYearWith(yearly))
                throw Failure(QStringLiteral("Für den %1.%2. sind zwei jährliche "
                                             "Betriebsfeiertage eingetragen, die im selben Jahr "
                                             "gelten")
                                  .arg(yearly.day, 2, 10, QLatin1Char('0'))
                                  .arg(yearly.month, 2, 10, QLatin1Char('0')));
        }
    }
    toYear = std::min(toYear, PublicHolidays::lastYear);
    // With no year left in range, m_days stays empty and every query takes the slow path.
    if (fromYear > toYear)
        return;

    const QDate first(fromYear, 1, 1);
    const QDate last(toYear, 12, 31);
    m_firstDay = first.toJulianDay();
    // One slot per day, both ends included: a single ordinary year gives 365 slots.
    m_days.resize(static_cast<std::size_t>(last.toJulianDay() - m_firstDay + 1));
    for (std::size_t i = 0; i < m_days.size(); ++i) {
        const QDate date = QDate::fromJulianDay(m_firstDay + static_cast<qint64>(i));
        // A public holiday wins outright; only the remaining days are checked against the company
        // lists.
        m_days[i].holiday = m_public.isHoliday(date) ? Holiday::Public : ownHoliday(date);
    }
    // The offset at each midnight. Where it differs from the next midnight's, the zone
    // changes on that day, and the day goes the slow way through WallClock; on all others
    // the midnight's offset holds all day. A change at midnight itself shows on the day
    // after: a time that the change skips or shows twice counts with the offset before it.
    const auto offsetAtMidnight = [&](qint64 julianDay) {
        return WallClock::offsetFromUtc(static_cast<double>(julianDay - epochJulianDay()), m_zone);
    };
    // The loop reads one midnight past the last day, so the last tabulated day can also be marked
    // as changing.
    int next = offsetAtMidnight(m_firstDay);
    for (std::size_t i = 0; i < m_days.size(); ++i) {
        m_days[i].offset = next;
        next = offsetAtMidnight(m_firstDay + static_cast<qint64>(i) + 1);
        m_days[i].offsetChanges = next != m_days[i].offset;
    }
}

const CompanyCalendar::Day *CompanyCalendar::tabulated(QDate date) const
{
    if (!date.isValid())
        return nullptr;
    // Dates before the first day or past the last one return null, as do invalid dates.
    const qint64 slot = date.toJulianDay() - m_firstDay;
    return slot >= 0 && slot < static_cast<qint64>(m_days.size()) ? &m_days[slot] : nullptr;
}

std::optional<CompanyHoliday> CompanyCalendar::companyHolidayOn(QDate date) const
{
    const auto found
        = std::lower_bound(m_company.begin(), m_company.end(), date,
                           [](const CompanyHoliday &holiday, QDate d) { return holiday.date < d; });
    // A dated company holiday wins over a yearly one on the same day.
    if (found != m_company.end() && found->date == date)
        return *found;
    for (const YearlyHoliday &yearly : m_yearly) {
        // Takes the first yearly holiday in list order that holds in that year. The constructor
        // refuses two on one day sharing a year.
        if (yearly.month == date.month() && yearly.day == date.day() && yearly.holdsIn(date.year()))
            return CompanyHoliday {date, yearly.name, yearly.half};
    }
    return std::nullopt;
}

CompanyCalendar::Holiday CompanyCalendar::ownHoliday(QDate date) const
{
    const std::optional<CompanyHoliday> own = companyHolidayOn(date);
    if (!own)
        return Holiday::None;
    return own->half ? Holiday::CompanyHalf : Holiday::Company;
}

CompanyCalendar::Holiday CompanyCalendar::holidayOn(QDate date) const
{
    // Tabulated days answer from the table; other days are computed in the same order, public
    // holiday first.
    if (const Day *day = tabulated(date))
        return day->holiday;
    if (m_public.isHoliday(date))
        return Holiday::Public;
    return ownHoliday(date);
}

QString CompanyCalendar::holidayName(QDate date) const
{
    const Holiday holiday = holidayOn(date);
    if (holiday == Holiday::Public)
        return m_public.nameOn(date);
    if (holiday == Holiday::None)
        return {};
    // Company and CompanyHalf come only from ownHoliday(), which found an entry for this very
    // date.
    return companyHolidayOn(date)->name;
}

qint64 CompanyCalendar::wallSecond(double value)
{
    const double days = DateTimeValue::wholeDays(value);
    // The fraction of the day becomes rounded seconds: 1.5 gives day 1 and 43200, so 129600. A
    // fraction that rounds to 86400 moves to the next midnight.
    qint64 second = std::llround(std::fabs(value - days) * secondsPerDay);
    qint64 day = static_cast<qint64>(days);
    if (second >= secondsPerDay) { // rounds up to the next midnight, as DateTimeValue does
        second -= secondsPerDay;
        ++day;
    }
    return day * secondsPerDay + second;
}

qint64 CompanyCalendar::dayOf(qint64 wallSecond)
{
    const qint64 day = wallSecond / secondsPerDay;
    // Floor division: second -1 lies on day -1, whereas plain integer division would give day 0.
    return wallSecond % secondsPerDay < 0 ? day - 1 : day;
}

QDate CompanyCalendar::dateOfDay(qint64 day)
{
    return QDate::fromJulianDay(epochJulianDay() + day);
}

int CompanyCalendar::offsetAt(qint64 wallSecond) const
{
    const qint64 day = dayOf(wallSecond);
    const qint64 slot = epochJulianDay() + day - m_firstDay;
    // The fast path covers only tabulated days whose offset holds all day. Otherwise the reading
    // is rebuilt as a wall-clock value and WallClock is asked.
    if (slot >= 0 && slot < static_cast<qint64>(m_days.size()) && !m_days[slot].offsetChanges)
        return m_days[slot].offset;
    const double value = DateTimeValue::combine(
        static_cast<double>(day),
        static_cast<double>(wallSecond - day * secondsPerDay) / secondsPerDay);
    return WallClock::offsetFromUtc(value, m_zone);
}

std::vector<QDate> CompanyCalendar::offsetChangeDays() const
{
    // The table is ascending, so the days come out in date order; an empty table gives none.
    std::vector<QDate> days;
    for (std::size_t i = 0; i < m_days.size(); ++i) {
        if (m_days[i].offsetChanges)
            days.push_back(QDate::fromJulianDay(m_firstDay + static_cast<qint64>(i)));
    }
    return days;
}

int CompanyCalendar::offsetAtValue(double wallClock) const
{
    // Looks up the slot by the reading's date and uses the midnight offset only when that day has
    // no change.
    const Day *day = tabulated(DateTimeValue::toDate(wallClock));
    if (day && !day->offsetChanges)
        return day->offset;
    return WallClock::offsetFromUtc(wallClock, m_zone);
}

qint64 CompanyCalendar::minutesBetween(double from, double to) const
{
    // For example, 01:30 to 03:30 on a day the offset goes from +3600 to +7200 gives 120 minutes
    // on the clock, less 60, so 60 minutes.
    const qint64 onTheClock = std::llround((to - from) * 1440.0);
    const qint64 passed = onTheClock - (offsetAtValue(to) - offsetAtValue(from)) / 60;
    // A forward interval that the offset change would make negative becomes 0. A backward interval
    // is returned unclamped.
    return onTheClock >= 0 ? std::max<qint64>(passed, 0) : passed;
}

qint64 CompanyCalendar::secondsPassed(qint64 fromWallSecond, qint64 toWallSecond) const
{
    const qint64 onTheClock = toWallSecond - fromWallSecond;
    // The same rule as minutesBetween(), in whole seconds, using offsetAt() on wall-clock seconds.
    const qint64 passed = onTheClock - (offsetAt(toWallSecond) - offsetAt(fromWallSecond));
    return onTheClock >= 0 ? std::max<qint64>(passed, 0) : passed;
}

qint64 CompanyCalendar::secondsBetween(double from, double to) const
{
    return secondsPassed(wallSecond(from), wallSecond(to));
}

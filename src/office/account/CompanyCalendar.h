#pragma once

#include "office/holidays/FederalState.h"
#include "office/holidays/LocalHolidays.h"
#include "office/holidays/PublicHolidays.h"

#include <QDate>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

// A day the company closes on its own: 24 and 31 December as half days, a municipality's
// holiday that the state does not keep.
struct CompanyHoliday
{
    QDate date;
    QString name;
    bool half = false;
};

// A day the company closes on every year (24.12., half), from one year on, up to another
// where it was ended.
struct YearlyHoliday
{
    int month = 0;
    int day = 0;
    QString name;
    bool half = false;
    int fromYear = 0;
    std::optional<int> toYear;

    bool holdsIn(int year) const { return year >= fromYear && (!toYear || year <= *toYear); }
    // Its day in a year; none where the year has no such day.
    QDate dateIn(int year) const { return QDate(year, month, day); }
    // Whether it holds in a year in which the other one holds as well.
    bool sharesAYearWith(const YearlyHoliday &other) const;
};

// What the company decides about its days off: its own holidays, of one year and of every
// year, and which of its state's local holidays it keeps (LocalHolidays.h). On one day a
// public holiday wins over a company holiday, and a company holiday of that year over one of
// every year: a year may give the whole 24.12. where the others give half of it.
struct CompanyDays
{
    std::vector<CompanyHoliday> holidays;
    std::vector<YearlyHoliday> yearly;
    LocalHolidayChoice local;
};

// The company's days for the account: the public holidays of its state, its own holidays,
// and its time zone, which turns wall-clock readings into time passed. Made once for all
// employees; it tabulates the years it is made for, so every day of them costs an index.
// Days outside those years are still answered, only more slowly.
class CompanyCalendar
{
public:
    enum class Holiday : unsigned char {
        None,
        Public, // the state's, or a local one the company keeps; it wins over a company holiday
        Company,
        CompanyHalf,
    };

    // Throws Failure for a year before PublicHolidays::firstYear (no holidays are known for
    // it, and a year counted without them would be wrong), for two company holidays on one
    // day, and for two yearly ones on one day of the year that share a year.
    CompanyCalendar(FederalState state, CompanyDays days, const QTimeZone &zone, int fromYear,
                    int toYear);
    // Without holidays of every year or local ones.
    CompanyCalendar(FederalState state, std::vector<CompanyHoliday> companyHolidays,
                    const QTimeZone &zone, int fromYear, int toYear);

    FederalState state() const { return m_public.state(); }
    const QTimeZone &zone() const { return m_zone; }

    Holiday holidayOn(QDate date) const;
    bool isPublicHoliday(QDate date) const { return holidayOn(date) == Holiday::Public; }
    // The name of the public or company holiday; an empty text on another day.
    QString holidayName(QDate date) const;

    // Whole seconds that passed between two wall-clock values of the company (rounded to the
    // second), as the report counts worked minutes: a change to or from summer time in
    // between counts as the hour it takes or adds, and a reading in the skipped hour never
    // makes a later reading come out earlier.
    qint64 secondsBetween(double from, double to) const;

    // Whole minutes that passed between two wall-clock values, exactly as the month report
    // counts a record's worked time (OfficeTime::minutesBetween: the difference rounded to
    // the minute, less the change of the zone's offset), with the offsets from the table.
    qint64 minutesBetween(double from, double to) const;

    // The tabulated days on which the zone's offset changes (the change to or from summer
    // time), in order: only a record that touches one of them, or the day before, needs more
    // than its wall-clock readings to tell the time that passed.
    std::vector<QDate> offsetChangeDays() const;

    // The same on wall-clock seconds (wallSecond()), the form the account computes in.
    qint64 secondsPassed(qint64 fromWallSecond, qint64 toWallSecond) const;

    // A wall-clock value as whole seconds since 30.12.1899 00:00, read the way
    // DateTimeValue reads it (before 1899 the fraction still counts forward).
    static qint64 wallSecond(double value);
    static constexpr qint64 secondsPerDay = 86400;
    // The day of a wall-clock second (days since 30.12.1899) and back to a date.
    static qint64 dayOf(qint64 wallSecond);
    static QDate dateOfDay(qint64 day);

private:
    struct Day
    {
        Holiday holiday = Holiday::None;
        bool offsetChanges = false; // the zone's offset changes on this day
        int offset = 0; // seconds east of UTC, all day long unless it changes
    };

    const Day *tabulated(QDate date) const;
    // The company's own holiday on a day: the one of that year, else one of every year.
    std::optional<CompanyHoliday> companyHolidayOn(QDate date) const;
    Holiday ownHoliday(QDate date) const;
    int offsetAt(qint64 wallSecond) const;
    int offsetAtValue(double wallClock) const;

    PublicHolidays m_public;
    std::vector<CompanyHoliday> m_company; // by date
    std::vector<YearlyHoliday> m_yearly;
    QTimeZone m_zone;
    qint64 m_firstDay = 0; // the Julian day of m_days[0]
    std::vector<Day> m_days;
};

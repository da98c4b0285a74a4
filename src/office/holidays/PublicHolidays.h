#pragma once

#include "office/holidays/FederalState.h"
#include "office/holidays/LocalHolidays.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// A public holiday of the state. Where two fall on one day (1 May and Christi Himmelfahrt in
// 2008), the day is one holiday whose name joins both: "Tag der Arbeit, Christi Himmelfahrt".
struct PublicHoliday
{
    QDate date;
    QString name;
    // One that the law keeps only in some places (LocalHolidays.h), which the company keeps;
    // none for a statewide one.
    std::optional<LocalHoliday> local = {};

    bool operator==(const PublicHoliday &other) const
    {
        return date == other.date && name == other.name && local == other.local;
    }
};

// Easter Sunday of a year of the Gregorian calendar (the anonymous Gregorian algorithm).
QDate easterSunday(int year);

// Buß- und Bettag: the Wednesday before 23 November, so between 16 and 22 November.
QDate bussUndBettag(int year);

// The public holidays of a state as its law lists them for the whole state, and those of its
// local holidays (LocalHolidays.h: Fronleichnam in parts of Sachsen and Thüringen, Mariä
// Himmelfahrt in Bavaria's Catholic municipalities, the Augsburger Friedensfest) that the
// company keeps at its place. Sundays count only where a state's law names them (Ostersonntag
// and Pfingstsonntag in Brandenburg).
//
// The rules hold from 1991, the first whole year of today's sixteen states, and follow the
// changes of the laws since (Buß- und Bettag, Reformationstag, Frauentag, Weltkindertag and
// the one-off days). Years before 1991 are not covered: no holidays are known for them, and
// covers() tells a caller to refuse such a year rather than count it without holidays.
//
// An object is the fast lookup for one state: it tabulates the days of the years it is made
// for, so asking about every day of a year for every employee costs an index each. Dates
// outside those years are still answered, by working the year out again.
class PublicHolidays
{
public:
    static constexpr int firstYear = 1991;
    static constexpr int lastYear = 9999;

    static bool covers(int year) { return year >= firstYear && year <= lastYear; }

    // The year's holidays in date order, the statewide ones and the local ones kept (those of
    // another state are left out); empty for a year that is not covered.
    static std::vector<PublicHoliday> inYear(FederalState state, int year,
                                             const std::vector<LocalHoliday> &kept = {});

    // Tabulates fromYear to toYear (as far as covered), with the local holidays the company
    // keeps in each of them.
    PublicHolidays(FederalState state, int fromYear, int toYear,
                   LocalHolidayChoice local = LocalHolidayChoice());

    FederalState state() const { return m_state; }

    bool isHoliday(QDate date) const;

    // The holiday's name, or an empty text on a day that is none.
    QString nameOn(QDate date) const;

private:
    // Where the date's entry lies in m_days, or -1 outside the table.
    qint64 slotOf(QDate date) const;
    QString nameWorkedOut(QDate date) const;

    FederalState m_state;
    LocalHolidayChoice m_local;
    qint64 m_firstDay = 0; // the Julian day of m_days[0]
    // Per day: 0 on a working day, else the position of its name in m_names plus one.
    std::vector<unsigned char> m_days;
    std::vector<QString> m_names;
};

#pragma once

#include "office/account/AccountInput.h"
#include "office/account/CompanyCalendar.h"
#include "office/common/ChangeContext.h"
#include "office/holidays/FederalState.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

// What the company sets for everyone: its state (which decides the public holidays), its
// name for the timesheets, its own holidays (of one year and of every year), the local public
// holidays of its place, and when the rest of vacation expires. Kept in the database
// (Einstellungen, Betriebsfeiertage, JaehrlicheBetriebsfeiertage, Ortsfeiertage,
// Urlaubsverfall), every change audited with its reason.
namespace CompanySettings {

// The state recorded, or none. Throws Failure for a value that names no state.
std::optional<FederalState> state(const QSqlDatabase &db);
// The same; refuses (Failure) a database without a state: no Soll can be counted without
// the public holidays.
FederalState requireState(const QSqlDatabase &db);
// The company's name; empty when none is recorded.
QString companyName(const QSqlDatabase &db);
// The company's time zone as recorded ("Europe/Berlin"), which init took from the machine
// unless told otherwise; only the owner changes it (settings --timezone). Throws Failure for
// none or an unknown one.
QString timeZone(const QSqlDatabase &db);

// The company's own holidays, by date.
std::vector<CompanyHoliday> holidays(const QSqlDatabase &db);
// Its holidays of every year, by day of the year and first year.
std::vector<YearlyHoliday> yearlyHolidays(const QSqlDatabase &db);
// Which of its state's local holidays it keeps from which year on (LocalHolidays.h). A key of
// another state's (kept before the company moved) counts nothing; one that names no local
// holiday at all throws Failure.
LocalHolidayChoice localHolidays(const QSqlDatabase &db, FederalState state);
// Everything the calendar needs of the company's own days.
CompanyDays days(const QSqlDatabase &db, FederalState state);
// The rules for the rest of vacation, by first year; none: the law's (Account.h).
std::vector<VacationExpiry> vacationExpiry(const QSqlDatabase &db);

// A day off for the company, public or its own, as holiday list shows it.
struct HolidayOfYear
{
    QDate date;
    QString name;
    CompanyCalendar::Holiday kind = CompanyCalendar::Holiday::Public;
    // A company holiday on a public holiday: it changes nothing, the public one counts.
    bool coveredByPublic = false;

    // What kind of day off it is, as the office reads it: "gesetzlich (BY)" with the state's
    // code, "Betrieb", "Betrieb, halber Tag"; a company holiday on a public one adds
    // " (zählt nicht: gesetzlicher Feiertag)". A local public holiday the company keeps says
    // where the law keeps it: "gesetzlich (BY, nur Stadt Augsburg)"; one of every year adds
    // ", jährlich", and one that the year's own holiday on its day replaces
    // " (ersetzt durch den Betriebsfeiertag des Jahres)".
    QString kindText(const std::optional<FederalState> &state) const;

    std::optional<LocalHoliday> local = {};
    bool yearly = false;
    bool replacedByOwn = false;
};

// The public holidays of the state (none without a state) with the local ones the company
// keeps that year, and the company's own holidays of the year, of that year and of every
// year, by date.
std::vector<HolidayOfYear> year(const QSqlDatabase &db, int year);

} // namespace CompanySettings

// The changes of the company's settings, each one transaction with its reason in the audit
// trail. A change that would alter the Soll of a month whose payroll was exported is refused
// (SettledMonths.h).
class CompanyChanges
{
public:
    CompanyChanges(const QSqlDatabase &db, ChangeContext context);

    // The state whose public holidays count. Refused while any month is settled: every
    // month's holidays would change. Returns the state before, if any.
    std::optional<FederalState> setState(FederalState state, const QString &reason);
    // The name on the timesheets; refuses a control character and more than
    // TextLimits::companyNameLength characters. Returns the name before.
    QString setCompanyName(const QString &name, const QString &reason);
    // The company's time zone (an IANA name). Refused (MonthSettled) while any month is
    // closed, unless it stays as it was: the zone decides the hours of the nights the clocks
    // change. Returns the zone before.
    QString setTimeZone(const QString &zone, const QString &reason);

    // A day off of the company's own (half: half a day, as 24 and 31 December often are).
    // Refuses a day that has one already, a public holiday of the state, a name that is empty,
    // too long or holds a control character, and a day in a settled month.
    void addHoliday(const QDate &date, const QString &name, bool half, const QString &reason);
    // Takes a company holiday away; refuses a day without one and a day in a settled month.
    // Returns the holiday taken away.
    CompanyHoliday deleteHoliday(const QDate &date, const QString &reason);

    // A day off of the company's every year from a year on (24.12., half). Refuses a day that
    // no year has (29.02.), a name as addHoliday does, another yearly holiday on the day that
    // holds in any of the same years, and a first year whose day lies in a settled month.
    void addYearlyHoliday(const YearlyHoliday &holiday, const QString &reason);
    // Ends the yearly holiday on a day: from a year on (it holds up to the year before), or
    // wholly without one. Refuses a day without one that holds then, and an end that would
    // take away a day of a settled month. Returns the holiday as it was.
    YearlyHoliday endYearlyHoliday(int month, int day, std::optional<int> fromYear,
                                   const QString &reason);

    // The rule for the rest of vacation from a year on: the last day of the year on which it
    // can be taken, or none: the company keeps it. An entry of that year is replaced. Refused
    // where a settled month lies in or after that year: its vacation would change.
    void setVacationExpiry(const VacationExpiry &rule, const QString &reason);
    // The local holidays of the state that the company keeps from a year on (none: none).
    // Refuses another state's, and a settled month in or after that year.
    void setLocalHolidays(int fromYear, const std::vector<LocalHoliday> &kept,
                          const QString &reason);

private:
    QSqlDatabase m_db;
    ChangeContext m_context;
};

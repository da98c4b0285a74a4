#pragma once

#include "office/account/CompanyCalendar.h"
#include "office/common/ChangeContext.h"
#include "office/holidays/FederalState.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

// What the company sets for everyone: its state (which decides the public holidays), its
// name for the timesheets, its own holidays. Kept in the database (Einstellungen,
// Betriebsfeiertage), every change audited with its reason.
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
    // " (zählt nicht: gesetzlicher Feiertag)".
    QString kindText(const std::optional<FederalState> &state) const;
};

// The public holidays of the state (none without a state) and the company's own holidays of
// a year, by date.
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

private:
    QSqlDatabase m_db;
    ChangeContext m_context;
};

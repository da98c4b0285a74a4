#pragma once

#include "office/common/ChangeContext.h"
#include "office/employees/Employees.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// An employee as the office changes them: the row of Mitarbeiter with the leaving day.
struct EmployeeRecord
{
    Employee employee;
    // The first day on which the clock no longer knows the login name; none while the
    // employee is there.
    std::optional<QDate> ausgetretenAb;
    // The company's personnel number, which payroll knows the employee by; empty: none yet.
    QString personalnummer = {};

    // The last day the employee works, the day before ausgetretenAb: payroll reads a leaving
    // day as that, so the office shows and takes it.
    std::optional<QDate> lastWorkingDay() const;

    friend bool operator==(const EmployeeRecord &a, const EmployeeRecord &b);
};

namespace LastWorkingDay {

// The last day worked of one who is away from `firstDayAway` on, and back.
QDate before(const QDate &firstDayAway);
QDate firstDayAway(const QDate &lastWorkingDay);
// "letzter Arbeitstag Di 31.03.2026" for the first day away 01.04.2026; with the article,
// "der letzte Arbeitstag Di 31.03.2026".
QString text(const QDate &firstDayAway);
QString withArticle(const QDate &firstDayAway);

} // namespace LastWorkingDay

namespace EmployeeRecords {

// Every employee, by ID. Throws Failure for an ID the clock cannot hold.
QVector<EmployeeRecord> all(const QSqlDatabase &db);

// The employee with this ID, or none. Inside a transaction, forChange locks the row on a
// server until the transaction ends.
std::optional<EmployeeRecord> find(const QSqlDatabase &db, int id, bool forChange = false);
// The same; refuses (Failure) an unknown ID.
EmployeeRecord load(const QSqlDatabase &db, int id, bool forChange = false);

} // namespace EmployeeRecords

// An employee entered, and the changes of one: name, login name and leaving day. Each is one
// transaction with a reason, whose audit rows the triggers on Mitarbeiter write with it. An editor
// may give what it saw of the employee (seen): the change is refused (ChangedMeanwhile) when the
// employee holds anything else by then.
class EmployeeChanges
{
public:
    EmployeeChanges(const QSqlDatabase &db, ChangeContext context);

    // The reason an employee is entered with where the office gives none of its own.
    static QString addedReason();

    // Enters an employee and returns the new ID, with the company's personnel number where one
    // is given. Refuses a name or login name with a problem (Employees.h), a login name that
    // another employee has already (the clock would find neither of them), a number as
    // changeNumber does and an empty reason.
    int add(const QString &vorname, const QString &nachname, const QString &logon,
            const QString &reason, const QString &personalnummer = {});
    // The company's personnel number (empty: none). Refuses a number with a problem
    // (PersonnelNumbers::problem, with DATEV's five digits where DATEV is set up), one that an
    // employee still employed has (no leaving day, or one still to come: two of the same
    // number would be one person to payroll), the same one and an empty reason.
    void changeNumber(int id, const QString &personalnummer, const QString &reason,
                      const std::optional<EmployeeRecord> &seen = std::nullopt);
    // New first and/or last name (none: kept). Refuses a name with a problem (Employees.h),
    // a change that changes nothing and an empty reason.
    void rename(int id, const std::optional<QString> &vorname,
                const std::optional<QString> &nachname, const QString &reason,
                const std::optional<EmployeeRecord> &seen = std::nullopt);
    // A new login name: the clock finds the employee under it from then on. Refuses a login
    // name with a problem, one that another employee has, the same one and an empty reason.
    void changeLogon(int id, const QString &logon, const QString &reason,
                     const std::optional<EmployeeRecord> &seen = std::nullopt);
    // The day from which the employee has left (none: takes a leaving day back): from that
    // day on the clock treats the login name as unknown. Refuses a day when the employee has
    // a record that begins on it or later, a change that changes nothing and an empty reason,
    // and one that would make the employee employed again (no leaving day, or a later one
    // still to come) while another employee has the personnel number meanwhile.
    void leave(int id, const std::optional<QDate> &from, const QString &reason,
               const std::optional<EmployeeRecord> &seen = std::nullopt);

private:
    // Refuses the number where it has a problem or another employee still employed has it;
    // under the office's lock, which every change of a number or a leaving day takes.
    void requireNumberFree(const QString &personalnummer, std::optional<int> except);
    // Runs change on the employee, read for the change and checked against seen.
    void change(int id, const QString &reason, const std::optional<EmployeeRecord> &seen,
                const std::function<void(const EmployeeRecord &)> &work);

    QSqlDatabase m_db;
    ChangeContext m_context;
};

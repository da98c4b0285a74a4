#pragma once

#include "office/account/AccountInput.h"
#include "office/common/ChangeContext.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

// What the office sets per employee for the working-time account (tables Sollstunden,
// Urlaubsanspruch, Anfangssaldo, Abwesenheiten, PausenregelnMitarbeiter), read as the
// account's plain values.

// An absence as stored, with its employee and why the employee is away.
struct AbsenceEntry
{
    int maid = 0;
    Absence absence;
    QString reason; // may be empty

    // "Urlaub Mo 03.08.2026 bis Fr 14.08.2026", "Krank Mi 04.03.2026 (halber Tag)",
    // "Arztbesuch Mo 02.03.2026 10:00 bis 11:30".
    QString text() const;
    // "10:00 bis 11:30".
    static QString hoursText(const AbsenceHours &hours);
};

namespace AccountSettings {

// The contracts, vacation entitlements, opening balance, absences and own rules of breaks of
// one employee, or of every employee (by ID) with one query per table; the records and the
// company's rules of breaks are left to the caller.
AccountInput ofEmployee(const QSqlDatabase &db, int maid);
QHash<int, AccountInput> ofEveryone(const QSqlDatabase &db);

// Absences, by employee and day: of one employee or of all; those that reach into the year,
// when one is given.
QVector<AbsenceEntry> absences(const QSqlDatabase &db, std::optional<int> maid = std::nullopt,
                               std::optional<int> year = std::nullopt);
// Whether any employee has contracted hours or an opening balance.
bool anyAccount(const QSqlDatabase &db);

// The absence with this ID; Failure when there is none.
AbsenceEntry absence(const QSqlDatabase &db, int id);

// What the office is told about a day of a new absence on which the employee has records
// (AccountChanges::addAbsence): "am Mi 04.03.2026 hat Anna Berg Buchungen; …".
QString bookedDayNote(const QDate &day, const QString &employeeName);

} // namespace AccountSettings

// What the office enters for an employee's account, each in one transaction with its reason
// in the audit trail. Hours and the opening balance take effect from a day on; one that
// would change a month whose payroll was exported is refused (SettledMonths.h).
class AccountChanges
{
public:
    AccountChanges(const QSqlDatabase &db, ChangeContext context);

    // The contracted hours from a day on (an entry of that day is replaced); the earlier
    // entries stay as they are, so the months before keep their Soll. Refuses negative hours
    // or more than 168 a week, and a day in or before a settled month. Returns the entry it
    // replaced, if any.
    std::optional<ContractHours> setHours(int maid, const ContractHours &hours,
                                          const QString &reason);
    // The vacation entitlement of a year, in half days (an entry of that year is replaced).
    // Refuses a year before the one the employee's account starts in, if it has started:
    // vacation counts from there (Account.h). Returns the entry it replaced.
    std::optional<VacationEntitlement> setVacation(int maid, const VacationEntitlement &entitlement,
                                                   const QString &reason);
    // The account's opening balance: where it starts, with how much, and the vacation of the
    // start year brought in (Account.h; negative days taken refused). An employee has one;
    // a new one replaces it. Refused where it would change a settled month (from the earlier of
    // the old and the new day on). Returns the one it replaced.
    std::optional<OpeningBalance> setBalance(int maid, const OpeningBalance &balance,
                                             const QString &reason);

    // Enters an absence and returns its ID. Refuses an end before the beginning, a kind by the
    // hour without hours or one by the day with them, hours over more than a day or as a half
    // one, a reason that is too long or holds a control character, a day in a settled month,
    // the same absence again, and a day on which another absence of the employee lies already
    // (Account::clashes: two half absences share a day, hours away lie beside a half one and
    // beside other hours). Days with records are no refusal: daysWithRecords gets those that
    // the report flags.
    int addAbsence(int maid, const Absence &absence, const QString &absenceReason,
                   const QString &reason, QVector<QDate> *daysWithRecords = nullptr);
    // Deletes an absence; its values stay in the audit trail. Returns it as it was. Refuses
    // one with a day in a settled month.
    AbsenceEntry deleteAbsence(int id, const QString &reason);

private:
    QSqlDatabase m_db;
    ChangeContext m_context;
};

#pragma once

#include "office/account/Breaks.h"
#include "office/common/ChangeContext.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

// The rules of breaks (Breaks.h) as the database keeps them: the company's from a day on
// (Pausenregeln) and an employee's own from a day on (PausenregelnMitarbeiter), each entry
// replacing the one before it from its day, like the contracted hours, so that the months
// before keep what they counted.
namespace BreakRules {

// The company's entries, by day.
std::vector<BreakRuleEntry> company(const QSqlDatabase &db);
// The entries of one employee, or of everyone by ID, by day.
std::vector<BreakRuleEntry> ofEmployee(const QSqlDatabase &db, int maid);
QHash<int, std::vector<BreakRuleEntry>> ofEveryone(const QSqlDatabase &db);

} // namespace BreakRules

// The changes of the rules of breaks, each in one transaction with its reason in the audit
// trail. An entry from a day in or before a settled month is refused (SettledMonths.h): it
// would change what the month counted.
class BreakRuleChanges
{
public:
    BreakRuleChanges(const QSqlDatabase &db, ChangeContext context);

    // The company's rule from a day on (an entry of that day is replaced); refuses
    // BreakRule::Kind::Company, the same rule from the same day again, a day before 1991 and
    // a day in or before a settled month. Returns the entry it replaced, if any.
    std::optional<BreakRuleEntry> setCompany(const BreakRuleEntry &entry, const QString &reason);
    // The same for an employee's own rule; Company takes the company's rule again from the day.
    std::optional<BreakRuleEntry> setEmployee(int maid, const BreakRuleEntry &entry,
                                              const QString &reason);

private:
    std::optional<BreakRuleEntry> set(std::optional<int> maid, const BreakRuleEntry &entry,
                                      const QString &reason);

    QSqlDatabase m_db;
    ChangeContext m_context;
};

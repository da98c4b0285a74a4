/*
 * Reads the company's and each employee's rules of breaks from Pausenregeln and
 * PausenregelnMitarbeiter, and writes new ones. A row holds a day, a word for the kind, and
 * minutes only for a fixed break. entryOf turns a row into a BreakRuleEntry, and storedKind turns
 * a kind back into its word. setCompany and setEmployee both go through set. set checks the entry,
 * then inside one AuditTrail::change locks the settled months (and the employee), refuses a
 * settled day, and updates the row of that day or inserts a new one.
 */
#include "office/accountdb/BreakRules.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/IntegerValue.h"
#include "office/accountdb/SettledMonths.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"
#include "office/common/OfficeLocks.h"
#include "office/common/OfficeTime.h"
#include "office/holidays/PublicHolidays.h"

#include <QVariant>

#include <algorithm>

namespace {

// Pausenregeln.Regel's words; a fixed break is "fest" with its minutes.
QString storedKind(const BreakRule &rule)
{
    // A fixed break's minutes go to their own column (see set), so only the word is kept here. The
    // other kinds take their word from Breaks::typed, and entryOf must read it back as
    // 'gesetzlich', 'firma' or 'keine', or it throws.
    return rule.kind == BreakRule::Kind::Fixed ? QStringLiteral("fest") : Breaks::typed(rule);
}

// Reads one row whose columns from first on are gueltigab, regel and minuten; ofEveryone passes 1
// because maid comes before them. 'keine' leaves the rule as a new BreakRuleEntry has it. Any word
// not listed throws with the day, so one broken row stops the whole read instead of being skipped.
BreakRuleEntry entryOf(const QSqlQuery &query, int first)
{
    BreakRuleEntry entry;
    entry.validFrom = DateTimeValue::toDate(query.value(first).toDouble());
    const QString kind = query.value(first + 1).toString();
    if (kind == QLatin1String("gesetzlich"))
        entry.rule.kind = BreakRule::Kind::Statutory;
    else if (kind == QLatin1String("fest"))
        entry.rule = {BreakRule::Kind::Fixed,
                      IntegerValue::toInt32(query.value(first + 2), QStringLiteral("minuten"))};
    else if (kind == QLatin1String("firma"))
        entry.rule.kind = BreakRule::Kind::Company;
    else if (kind != QLatin1String("keine"))
        throw Failure(
            QStringLiteral("Die Pausenregel ab %1 hat die unbekannte Art '%2'")
                .arg(OfficeTime::dateText(entry.validFrom, OfficeTime::DateForm::Weekday), kind));
    return entry;
}

// Only ofEveryone needs this, because its query has no order by; company and ofEmployee let the
// database order by gueltigab.
void byDay(std::vector<BreakRuleEntry> &entries)
{
    std::sort(entries.begin(), entries.end(), [](const BreakRuleEntry &a, const BreakRuleEntry &b) {
        return a.validFrom < b.validFrom;
    });
}

QString dayText(const QDate &date)
{
    return OfficeTime::dateText(date, OfficeTime::DateForm::Weekday);
}

} // namespace

namespace BreakRules {

std::vector<BreakRuleEntry> company(const QSqlDatabase &db)
{
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select gueltigab, regel, minuten from pausenregeln order by gueltigab"));
    std::vector<BreakRuleEntry> entries;
    while (query.next())
        entries.push_back(entryOf(query, 0));
    return entries;
}

std::vector<BreakRuleEntry> ofEmployee(const QSqlDatabase &db, int maid)
{
    QSqlQuery query = Database::execute(db,
                                        QStringLiteral("select gueltigab, regel, minuten from "
                                                       "pausenregelnmitarbeiter where maid=? "
                                                       "order by gueltigab"),
                                        {maid});
    std::vector<BreakRuleEntry> entries;
    while (query.next())
        entries.push_back(entryOf(query, 0));
    return entries;
}

// One query for all employees instead of one per employee. Rows are grouped by maid into the hash,
// then each list is sorted by day. An employee without an own rule has no key at all.
QHash<int, std::vector<BreakRuleEntry>> ofEveryone(const QSqlDatabase &db)
{
    QSqlQuery query = Database::execute(
        db, QStringLiteral("select maid, gueltigab, regel, minuten from pausenregelnmitarbeiter"));
    QHash<int, std::vector<BreakRuleEntry>> entries;
    while (query.next())
        entries[IntegerValue::toInt32(query.value(0), QStringLiteral("maid"))].push_back(
            entryOf(query, 1));
    for (std::vector<BreakRuleEntry> &ofOne : entries)
        byDay(ofOne);
    return entries;
}

} // namespace BreakRules

BreakRuleChanges::BreakRuleChanges(const QSqlDatabase &db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{
}

std::optional<BreakRuleEntry> BreakRuleChanges::setCompany(const BreakRuleEntry &entry,
                                                           const QString &reason)
{
    // A company rule of kind Company would refer back to itself; only an employee's rule may take
    // it.
    if (entry.rule.kind == BreakRule::Kind::Company)
        throw Failure(QStringLiteral("Die Pausenregel der Firma kann nicht auf die Firma "
                                     "verweisen"));
    return set(std::nullopt, entry, reason);
}

std::optional<BreakRuleEntry> BreakRuleChanges::setEmployee(int maid, const BreakRuleEntry &entry,
                                                            const QString &reason)
{
    return set(maid, entry, reason);
}

std::optional<BreakRuleEntry>
BreakRuleChanges::set(std::optional<int> maid, const BreakRuleEntry &entry, const QString &reason)
{
    if (!entry.validFrom.isValid())
        throw Failure(QStringLiteral("Die Pausenregel hat kein gültiges Datum"));
    if (entry.rule.kind == BreakRule::Kind::Fixed
        && (entry.rule.minutes < 1 || entry.rule.minutes > Breaks::longestFixed))
        throw Failure(QStringLiteral("Eine feste Pause hat 1 bis %1 Minuten, nicht %2")
                          .arg(Breaks::longestFixed)
                          .arg(entry.rule.minutes));
    if (entry.validFrom.year() < PublicHolidays::firstYear)
        throw Failure(QStringLiteral("Die Pausenregel ab %1 liegt vor %2: für die Jahre davor "
                                     "sind keine Feiertage bekannt")
                          .arg(dayText(entry.validFrom))
                          .arg(PublicHolidays::firstYear));
    const QString grund = requireReason(reason);
    const double from = DateTimeValue::fromDate(entry.validFrom);
    // table, where and key belong together: key lists the values in the order of the placeholders
    // in where. For setEmployee(7, …), where is 'maid=? and gueltigab=?' and key is [7, from]; for
    // the company, where is 'gueltigab=?' and key is [from].
    const QString table
        = maid ? QStringLiteral("pausenregelnmitarbeiter") : QStringLiteral("pausenregeln");
    const QString where
        = maid ? QStringLiteral("maid=? and gueltigab=?") : QStringLiteral("gueltigab=?");
    QVariantList key;
    if (maid)
        key << *maid;
    key << from;
    // Only a fixed break stores minutes; every other kind stores a null of type int.
    const QVariant minutes = entry.rule.kind == BreakRule::Kind::Fixed
        ? QVariant(entry.rule.minutes)
        : QVariant(QMetaType::fromType<int>());
    std::optional<BreakRuleEntry> replaced;
    AuditTrail::change(m_db, m_context, grund, [&] {
        // The settled months are locked first, then the employee, and only then does
        // requireUnsettled run, so the check happens under the same locks as the write.
        OfficeLocks::settledMonths(m_db);
        if (maid)
            OfficeLocks::employee(m_db, *maid);
        SettledMonths::requireUnsettled(
            m_db, entry.validFrom,
            QStringLiteral("die Pausenregel ab %1").arg(dayText(entry.validFrom)));
        QSqlQuery existing = Database::execute(
            m_db,
            QStringLiteral("select gueltigab, regel, minuten from %1 where %2").arg(table, where),
            key);
        if (existing.next())
            replaced = entryOf(existing, 0);
        // The select is finished before the update or insert on the same table.
        existing.finish();
        if (replaced) {
            // The same rule from the same day would change nothing, so it is refused; a different
            // rule overwrites the row of that day.
            if (replaced->rule == entry.rule)
                throw Failure(QStringLiteral("Ab %1 gilt diese Pausenregel schon (%2)")
                                  .arg(dayText(entry.validFrom), Breaks::text(entry.rule)));
            // The new values come first because their placeholders come before those of where. For
            // employee 7 and a fixed 30 minutes, this binds ['fest', 30, 7, from].
            Database::execute(
                m_db, QStringLiteral("update %1 set regel=?, minuten=? where %2").arg(table, where),
                QVariantList {storedKind(entry.rule), minutes} + key);
        } else if (maid) {
            Database::execute(m_db,
                              QStringLiteral("insert into pausenregelnmitarbeiter (maid, "
                                             "gueltigab, regel, minuten) values (?, ?, ?, ?)"),
                              {*maid, from, storedKind(entry.rule), minutes});
        } else {
            Database::execute(m_db,
                              QStringLiteral("insert into pausenregeln (gueltigab, regel, "
                                             "minuten) values (?, ?, ?)"),
                              {from, storedKind(entry.rule), minutes});
        }
    });
    // Empty when the day had no entry before; a throw inside the change leaves without returning.
    return replaced;
}

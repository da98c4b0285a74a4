/*
 * Reads, records and reopens settled months in the table monatsabschluesse, each month stored as
 * its first day in date-value form. all() returns them ordered by month, and the lookup and both
 * refusal checks scan that list. Both checks collect the titles of the matching settled months and
 * hand them to refuse, which throws MonthSettled with a sentence built from them. settle and the
 * checks expect the caller's transaction and the settled-months lock to be in place already.
 * reopen takes that lock itself inside an audited change before it deletes the row.
 */
#include "office/accountdb/SettledMonths.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/WallClock.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"
#include "office/common/OfficeLocks.h"
#include "office/common/OfficeTime.h"

#include <QStringList>
#include <QVariant>

namespace {

// Months are compared and stored by their first day, so any day of a month finds the same row.
QDate firstOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

} // namespace

namespace SettledMonths {

QString heldBack()
{
    return QStringLiteral(
        "Datensätze, Abwesenheiten, Sollstunden, Anfangssaldo, letzter Arbeitstag, "
        "Betriebsfeiertage, Ortsfeiertage, Urlaubsverfall, Pausenregeln, Bundesland und Zeitzone");
}

QVector<SettledMonth> all(const QSqlDatabase &db)
{
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select monat, benutzer, zeitpunktutc from monatsabschluesse order by "
                       "monat"));
    QVector<SettledMonth> months;
    while (query.next())
        months.append({DateTimeValue::toDate(query.value(0).toDouble()), query.value(1).toString(),
                       query.value(2).toDouble()});
    return months;
}

std::optional<SettledMonth> of(const QSqlDatabase &db, const QDate &month)
{
    // Compares against the first day of the given month, so 17.03.2026 matches the row stored for
    // 01.03.2026.
    for (const SettledMonth &settled : all(db)) {
        if (settled.month == firstOfMonth(month))
            return settled;
    }
    return std::nullopt;
}

QString text(const SettledMonth &settled, const QTimeZone &zone)
{
    // The stored moment is in UTC; it is turned into the company's zone before its date is taken,
    // so an export shortly after local midnight shows the local day.
    const QDate exported = WallClock::fromUtcValue(settled.momentUtc).toTimeZone(zone).date();
    return QStringLiteral("%1 ist abgeschlossen (Lohnexport am %2 von %3)")
        .arg(OfficeTime::monthTitle(settled.month),
             OfficeTime::dateText(exported, OfficeTime::DateForm::Weekday), settled.user);
}

namespace {

// The refusal of a change of the settled months `settled` (their titles); one from a day on
// can take effect from the month after `last` instead.
[[noreturn]] void refuse(const QStringList &settled, const QString &change, bool fromADay,
                         const QDate &last)
{
    QString text = change;
    // `change` is written as a sentence's subject in lower case ("der Eintrag ..."), so its first
    // letter is raised to start the message.
    text[0] = text[0].toUpper();
    text += settled.size() == 1
        ? QStringLiteral(" ändert den abgerechneten Monat %1 (Lohnexport)").arg(settled.first())
        : QStringLiteral(" ändert die abgerechneten Monate %1 (Lohnexport)")
              .arg(settled.join(QStringLiteral(", ")));
    // A change from a day on can take effect later instead; one of every day cannot.
    if (fromADay)
        text += QStringLiteral(". Eine Änderung gilt erst ab dem ersten offenen Monat (%1), "
                               "oder der Abschluss wird zuerst aufgehoben")
                    .arg(OfficeTime::monthTitle(last.addMonths(1)));
    else
        text += QStringLiteral(". Dafür wird der Abschluss zuerst aufgehoben");
    throw MonthSettled(text);
}

} // namespace

void requireUnsettled(const QSqlDatabase &db, const std::optional<QDate> &from,
                      const QString &change)
{
    QStringList settled;
    QDate last;
    for (const SettledMonth &month : all(db)) {
        // With `from` = 15.03.2026, February is skipped and March and later count; without `from`,
        // every settled month counts.
        if (from && month.month < firstOfMonth(*from))
            continue;
        settled << OfficeTime::monthTitle(month.month);
        // all() is ordered by month, so `last` ends as the latest settled month, and refuse points
        // to the month after it.
        last = month.month;
    }
    if (!settled.isEmpty())
        refuse(settled, change, from.has_value(), last);
}

void requireUnsettledDays(const QSqlDatabase &db, const QDate &first, const QDate &last,
                          const QString &change)
{
    QStringList settled;
    for (const SettledMonth &month : all(db)) {
        // `last` need not be a first day: with 15.03 to 03.04, both 01.03 and 01.04 fall inside
        // and are refused.
        if (month.month >= firstOfMonth(first) && month.month <= last)
            settled << OfficeTime::monthTitle(month.month);
    }
    if (!settled.isEmpty())
        refuse(settled, change, false, {});
}

bool settle(const QSqlDatabase &db, const ChangeContext &context, const QDate &month)
{
    const double first = DateTimeValue::fromDate(firstOfMonth(month));
    QSqlQuery found = Database::execute(
        db, QStringLiteral("select count(*) from monatsabschluesse where monat=?"), {first});
    // A month settled already keeps its first user and moment; nothing is inserted.
    if (found.next() && found.value(0).toInt() > 0)
        return false;
    Database::execute(db,
                      QStringLiteral("insert into monatsabschluesse (monat, benutzer, "
                                     "zeitpunktutc) values (?, ?, ?)"),
                      {first, context.osUser, WallClock::utcValue(context.now())});
    return true;
}

void reopen(const QSqlDatabase &db, const ChangeContext &context, const QDate &month,
            const QString &reason)
{
    const QString grund = requireReason(reason);
    AuditTrail::change(db, context, grund, [&] {
        // The lock is taken inside the audited transaction, before the delete.
        OfficeLocks::settledMonths(db);
        QSqlQuery deleted
            = Database::execute(db, QStringLiteral("delete from monatsabschluesse where monat=?"),
                                {DateTimeValue::fromDate(firstOfMonth(month))});
        // No row deleted means the month was not settled; the Failure is thrown inside the audited
        // change instead of letting the reopening pass.
        if (deleted.numRowsAffected() == 0)
            throw Failure(
                QStringLiteral("%1 ist nicht abgeschlossen").arg(OfficeTime::monthTitle(month)));
    });
}

} // namespace SettledMonths

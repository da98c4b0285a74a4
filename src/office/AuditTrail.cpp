/*
 * Records who changed audited rows and reads those records back. change runs the caller's work in
 * one database transaction, framed by AuditContext::begin and end with a note that holds the
 * reason, user, program and a UTC moment, so the database's triggers can attach that note to each
 * row they write. history reads the rows of aenderungen for one table and record ID into
 * AuditEntry values, and momentText turns an entry's stored UTC value into the company's
 * wall-clock text.
 */
#include "AuditTrail.h"

#include "Database.h"
#include "OfficeTime.h"
#include "SchemaAudit.h"
#include "SystemAccount.h"
#include "WallClock.h"

#include <QStringList>
#include <QVariant>

namespace {

QString textOrNull(const QVariant &value)
{
    // A database NULL becomes a null QString, which AuditEntry reads as "no value" or, for grund
    // and benutzer, as a change made outside the office's commands.
    return value.isNull() ? QString() : value.toString();
}

AuditEntry::Operation operationOf(const QString &text)
{
    if (text == QLatin1String("insert"))
        return AuditEntry::Insert;
    if (text == QLatin1String("delete"))
        return AuditEntry::Delete;
    // Any text other than "insert" or "delete" reads as Update, an unexpected one included.
    return AuditEntry::Update;
}

} // namespace

ChangeContext systemChangeContext(const QString &program)
{
    return ChangeContext {SystemAccount::nameForRecords(),
                          [] { return QDateTime::currentDateTime(); }, program};
}

QString AuditEntry::who() const
{
    QStringList how;
    if (!programm.isEmpty())
        how << programm;
    if (!rolle.isEmpty())
        how << QStringLiteral("Rolle %1").arg(rolle);
    const QString person = benutzer.isEmpty() ? QStringLiteral("unbekannt") : benutzer;
    // For benutzer "ilka", programm "zeiterfassung-admin" and an empty rolle, this gives "ilka
    // (zeiterfassung-admin)"; with all three empty it gives just "unbekannt".
    return how.isEmpty() ? person
                         : QStringLiteral("%1 (%2)").arg(person, how.join(QStringLiteral(", ")));
}

namespace AuditTrail {

void change(const QSqlDatabase &db, const ChangeContext &context, const QString &reason,
            const std::function<void()> &work)
{
    // The clock is read once, before the transaction, so every audit row of this change carries
    // the same moment.
    const ChangeNote note {reason, context.osUser, context.program,
                           WallClock::utcValue(context.now())};
    Database::inTransaction(db, [&] {
        // begin and end wrap work inside the same transaction, so the triggers find the note for
        // each change that work makes.
        AuditContext::begin(db, note);
        work();
        AuditContext::end(db);
    });
}

QVector<AuditEntry> history(const QSqlDatabase &db, int zeitenId)
{
    return history(db, QStringLiteral("Zeiten"), zeitenId);
}

QVector<AuditEntry> history(const QSqlDatabase &db, const QString &table, int id)
{
    // Rows are ordered by ID rather than by zeitpunktutc, because a clock set back would mix up
    // the times.
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select datensatzid, vorgang, spalte, alterwert, neuerwert, grund,"
                       " benutzer, programm, rolle, zeitpunktutc from aenderungen"
                       " where tabelle=? and datensatzid=? order by id"),
        {table, id});
    QVector<AuditEntry> entries;
    while (query.next()) {
        AuditEntry entry;
        entry.zeitenId = query.value(0).toInt();
        entry.vorgang = operationOf(query.value(1).toString());
        entry.spalte = query.value(2).toString();
        entry.alterWert = textOrNull(query.value(3));
        entry.neuerWert = textOrNull(query.value(4));
        entry.grund = textOrNull(query.value(5));
        entry.benutzer = textOrNull(query.value(6));
        entry.programm = textOrNull(query.value(7));
        entry.rolle = textOrNull(query.value(8));
        entry.zeitpunktUtc = query.value(9).toDouble();
        entries.append(entry);
    }
    return entries;
}

QString momentText(const AuditEntry &entry, const QTimeZone &zone)
{
    // fromUtcValue reads the value as UTC and toTimeZone moves it to the company zone: 10:00 UTC
    // in a zone two hours ahead shows as 12:00.
    return OfficeTime::momentText(WallClock::fromUtcValue(entry.zeitpunktUtc).toTimeZone(zone));
}

} // namespace AuditTrail

#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QTimeZone>
#include <QVector>

#include <functional>

// Who changes records, and when: the login name of the person running the command, a
// reading of the clock (a moment; the company's time zone makes a wall-clock time of it) and
// the program. Tests put fixed ones in.
struct ChangeContext
{
    QString osUser;
    std::function<QDateTime()> now;
    QString program = QStringLiteral("zeiterfassung-admin");
};

// The person at this program (SystemAccount::nameForRecords) and the machine's clock.
ChangeContext systemChangeContext(const QString &program);

// One changed column of one Zeiten record, as the audit triggers recorded it. A null old or
// new value means the column held no value (or the record did not exist any more or yet).
struct AuditEntry
{
    enum Operation { Insert, Update, Delete };

    int zeitenId = 0;
    Operation vorgang = Update;
    QString spalte;
    QString alterWert;
    QString neuerWert;
    QString grund; // null: changed outside the office's commands, without a reason
    QString benutzer; // the office's login name; null outside the office's commands
    QString programm; // the program, where known
    QString rolle; // PostgreSQL: the database role that made the change
    double zeitpunktUtc = 0; // date-time value in UTC

    // "ilka (zeiterfassung-admin, Rolle zeitbuero)"; "unbekannt" when nothing is known.
    QString who() const;
};

// The audit table "Aenderungen". The database's triggers fill it (SchemaAudit.h): every change
// of a record after its departure was booked, whoever made it, and every change the office
// makes, with its reason. The office only ever reads it.
namespace AuditTrail {

// Runs work in one transaction whose changes the triggers record with this reason and the
// context's user, program and moment; everything or nothing is stored.
void change(const QSqlDatabase &db, const ChangeContext &context, const QString &reason,
            const std::function<void()> &work);

// The changes of one record in the order they were made (by ID: a clock may have been set
// back in between).
QVector<AuditEntry> history(const QSqlDatabase &db, int zeitenId);
// The same for a row of another audited table ("Mitarbeiter"); zeitenId then holds its ID.
QVector<AuditEntry> history(const QSqlDatabase &db, const QString &table, int id);

// The moment of an entry as the company's wall clock showed it, "YYYY-MM-DD HH:MM:SS".
QString momentText(const AuditEntry &entry, const QTimeZone &zone);

} // namespace AuditTrail

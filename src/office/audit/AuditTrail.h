#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QTimeZone>
#include <QVector>

#include "office/common/ChangeContext.h"
#include "office/employees/Employees.h"
#include "office/records/ZeitenRecord.h"

#include <functional>
#include <optional>

// One changed column of one Zeiten record or Mitarbeiter row, as the audit triggers recorded
// it. A null old or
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
    // The column as people call it ("Kommt" for Zeitkommt, "Anmeldename" for logon) and the
    // two values as people read them: times and days in the office's form, "(leer)" where
    // the column held no value.
    QString columnTitle() const;
    QString oldText() const;
    QString newText() const;
    // What a trail shows after the change: newText, or "(gelöscht)" for a deleted row.
    QString afterText() const;
    // The reason, or "(ohne Grund)" for a change made outside the office's commands.
    QString reasonText() const;
    // What happened, as the office reads it, for every trail shown (history, employee history,
    // the window's "Verlauf"): "Datensatz angelegt für Anna Berg (anna)", "Gehen gebucht",
    // "Datensatz wieder offen", "Datensatz von Anna Berg (anna) gelöscht"; a value set when
    // a row was made "Kommt Mo 02.03.2026 08:00", a change "Geht: Mo 02.03.2026 12:00 -> Mo
    // 02.03.2026 12:10", a value of a deleted row "Kommt war Mo 02.03.2026 08:00".
    // `employee` names the record's employee ("Anna Berg (anna)"); without it the ID is
    // named.
    QString happened(const QString &employee = QString()) const;
};

// One change the office made to one record under one change note (a reason, a person, a
// moment): the record's changed columns, with the employee and the day the record counts
// for.
struct OfficeChange
{
    int zeitenId = 0;
    // The record's employee and the day of its arrival: as the record stands, or as it last
    // stood before it was deleted.
    int maid = 0;
    QDate day;
    // Every day whose records the change touched: the record's day, and the day an arrival
    // was moved from or to.
    QVector<QDate> days;
    AuditEntry::Operation vorgang = AuditEntry::Update;
    QVector<AuditEntry> entries; // the changed columns, in the order of the trail

    const AuditEntry &first() const { return entries.first(); }
    // What was changed, for people, as history says it (AuditEntry::happened): "Geht: (leer)
    // -> Mo 09.03.2026 17:00, Gehen gebucht"; "Datensatz angelegt für Anna Berg (anna), Kommt
    // Mo 02.03.2026 08:00, ..."; "Datensatz von Anna Berg (anna) gelöscht, Kommt war ...".
    // `employee` names the record's employee ("Anna Berg (anna)").
    QString description(const QString &employee = QString()) const;
};

// A record with its employee and its changes, as the office looks it up; a deleted record
// lives on in its changes.
struct RecordHistory
{
    int id = 0;
    std::optional<ZeitenRecord> record; // none when the record was deleted
    // As the record stands, or as it stood when it was deleted; id 0 and empty names when no
    // employee has that ID.
    int maid = 0;
    Employee employee;
    QVector<AuditEntry> entries;

    // "Anna Berg (anna)", or "(kein Mitarbeiter mit ID 7)".
    QString employeeText() const;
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
// The record, its employee and its changes; throws Failure when there is neither a record
// nor a deleted one with this ID.
RecordHistory recordHistory(const QSqlDatabase &db, int zeitenId);

// The office's changes (rows with a reason) of the records that count on a day from first up
// to before end, or counted there before a change moved or deleted them; ordered by the
// record's day, then as they were made. With maid, of the records that count there now only
// that employee's are looked at (the index on the employee's records finds them); the
// others are any employee's, and the caller keeps those of the employee it asks for.
QVector<OfficeChange> officeChanges(const QSqlDatabase &db, const QDate &first, const QDate &end,
                                    std::optional<int> maid = std::nullopt);

// The moment of an entry as the company's wall clock showed it: "Di 10.03.2026 09:00:00".
QString momentText(const AuditEntry &entry, const QTimeZone &zone);
// "Anna Berg (anna)", printable: an employee as the trail's texts name the records' employee.
QString employeeText(const Employee &employee);

} // namespace AuditTrail

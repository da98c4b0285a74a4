#pragma once

#include "data/Database.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The audit trail of the database: the table Aenderungen and the triggers on Zeiten and
// Mitarbeiter that fill it, for both engines (part of the schema, see Schema.h), and the way
// a program tells those triggers who makes a change and why. Aenderungen.Tabelle names the
// table of a row, DatensatzID the record or the employee.
//
// The triggers write one row per changed column of a Zeiten record (old and new value as
// text, times as the wall clock showed them, "YYYY-MM-DD HH:MM:SS"):
// - every change of a record whose departure was booked already, by whatever program;
// - every change of booked values other than the departure (arrival, employee, ID, ...);
// - every change and every new record made under a change note (the office's, with its
//   reason);
// - every deleted record, one row per column that held a value.
// The clock's own bookings (an arrival, the departure of an open record) are the records
// themselves and leave no rows. The table is only ever added to.
//
// The triggers on Mitarbeiter (schema version 3) write one row per changed column of every
// new, changed and deleted employee, whoever makes the change: nobody books on that table.
// Another trigger refuses to delete an employee, or to change the ID of one, while records
// in Zeiten point to it.
//
// The triggers on the working-time account's tables (schema version 4) write every change
// of them likewise, under their table's name. A changed setting in Einstellungen is a row
// with DatensatzID 0 and the setting's key as its column; the schema version is not
// recorded.
namespace Schema::Audit {

// The audit table as a fresh database gets it.
QString createTable(Database::Engine engine);
// Tables, functions and triggers beside the table, in order. schema names the PostgreSQL
// schema the tables live in (the trigger function runs with it as its only search path).
QStringList createTriggers(Database::Engine engine, const QString &schema);
// The triggers on Mitarbeiter, and the functions they run on PostgreSQL, in order.
QStringList createEmployeeTriggers(Database::Engine engine, const QString &schema);
// The triggers on the working-time account's tables and on Einstellungen (version 4), and
// the functions they run on PostgreSQL, in order; on PostgreSQL also the guard that lets
// only the owner change the settings other than the company's state and name.
QStringList createAccountTriggers(Database::Engine engine, const QString &schema);

} // namespace Schema::Audit

// Who makes the changes of a transaction, and why: the audit triggers take it into every row
// they write, in place of "unknown".
struct ChangeNote
{
    QString reason; // never empty
    QString user; // the login name of the person
    QString program; // "zeiterfassung-admin"
    double momentUtc = 0; // when, as a date-time value in UTC
};

namespace AuditContext {

// Sets the note for the rest of the current transaction; call it inside one, before the
// changes. On SQLite a row in a table of the main schema (triggers there cannot read
// temporary tables), on PostgreSQL transaction-local settings.
void begin(const QSqlDatabase &db, const ChangeNote &note);
// Takes the note away again before the transaction ends.
void end(const QSqlDatabase &db);

} // namespace AuditContext

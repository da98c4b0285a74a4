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
// - every change of a record whose departure was booked already, by whatever program; from
//   version 5 also of one opened again, so that a departure rewritten in two steps keeps its
//   old value;
// - every change of booked values other than the departure (arrival, employee, ID, ...);
// - every change and every new record made under a change note (the office's, with its
//   reason); from version 5 every new record that is not a plain arrival, whoever makes it;
// - every deleted record, one row per column that held a value.
// The clock's own bookings (an arrival, the departure of a record never closed) are the
// records themselves and leave no rows. The table is only ever added to.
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
//
// Who gives a note (schema version 5): on PostgreSQL only a role that may run the function
// Aenderungsnotiz, which the role recipe grants to the office's role (the owner and a
// superuser may anyway); the note lives in the context table, which only that function
// writes, for the one transaction that gave it, and the moment of every row is the server's.
// A role without that right (the clock's) is held by a guard to the clock's bookings: a
// plain arrival, the departure of a record never closed, and that departure once more. On
// SQLite, whoever can write the file can do everything: the note is a row of the context
// table, moment included, and no guard tells programs apart.
//
// Settled months (version 5): a record whose arrival, or an absence one of whose days, lies
// in a month whose payroll was exported is neither added, changed nor deleted, by anyone.
//
// Version 6 records every change of the rules of breaks (Pausenregeln,
// PausenregelnMitarbeiter) like the account's other tables, and of an absence's hours;
// version 7 those of the yearly holidays, the rest's expiry, the local holidays and the
// vacation brought into an account; version 8 those of the personnel number and of the
// payroll files' settings (Lohnexport).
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
// Version 5: on PostgreSQL the context table, the function Aenderungsnotiz and every audit
// function again, reading the note there; on both engines the triggers on Zeiten again, that
// record every new record but a plain arrival and every change of a booked departure.
QStringList createNoteContext(Database::Engine engine, const QString &schema);
// Version 5: the guard of the clock's role (PostgreSQL) and those of the settled months.
QStringList createGuards(Database::Engine engine, const QString &schema);
// Version 6: the triggers on the tables of the rules of breaks, and the functions they run on
// PostgreSQL.
QStringList createBreakRuleTriggers(Database::Engine engine, const QString &schema);
// Version 6: what records the changes of Abwesenheiten and keeps a settled month's absences,
// again with the absence's hours: on SQLite every trigger of the table made anew, on
// PostgreSQL the function that writes the audit rows.
QStringList createAbsenceHourTriggers(Database::Engine engine, const QString &schema);
// Version 7: the triggers on JaehrlicheBetriebsfeiertage, Urlaubsverfall and Ortsfeiertage,
// and those on Anfangssaldo again, with its vacation columns.
QStringList createVersionSevenTriggers(Database::Engine engine, const QString &schema);
// Version 8: the triggers on Mitarbeiter again, with the personnel number, and those on
// Lohnexport.
QStringList createVersionEightTriggers(Database::Engine engine, const QString &schema);
// Version 9: the triggers on Antraege, and on PostgreSQL those on MitarbeiterPins, which
// record that a PIN was set and when, never the PIN or its hash.
QStringList createVersionNineTriggers(Database::Engine engine, const QString &schema);

} // namespace Schema::Audit

// Who makes the changes of a transaction, and why: the audit triggers take it into every row
// they write, in place of "unknown".
struct ChangeNote
{
    QString reason; // never empty
    QString user; // the login name of the person
    QString program; // "zeiterfassung-admin"
    // When, as a date-time value in UTC: SQLite's rows take it; PostgreSQL's take the
    // server's moment, whatever a client says.
    double momentUtc = 0;
};

namespace AuditContext {

// Sets the note for the rest of the current transaction; call it inside one, before the
// changes. On SQLite a row in a table of the main schema (triggers there cannot read
// temporary tables), on PostgreSQL through the function Aenderungsnotiz, which refuses a
// role that may not give notes.
void begin(const QSqlDatabase &db, const ChangeNote &note);
// Takes the note away again before the transaction ends.
void end(const QSqlDatabase &db);

} // namespace AuditContext

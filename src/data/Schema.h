#pragma once

#include "data/Database.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The one place where the tables, indexes, constraints and triggers of the time-recording
// database are defined, for both engines, with the steps that bring an older database to the
// current version. Unquoted names: PostgreSQL folds them to lower case, SQLite matches them
// without regard to case, so the clock's lower-case statements work on either.
//
// The versions:
//   1  the clock's tables Mitarbeiter and Zeiten, as older installations made them by hand or
//      init made them before the database recorded its version: perhaps with the index on
//      Zeiten(MAid, Zeitkommt), the password verifier of an SQLite file and the office's
//      first audit table, created on its first change;
//   2  Einstellungen (schema version, the company's time zone); logon unique; the audit table
//      Aenderungen, filled by triggers on Zeiten and only ever added to (SchemaAudit.h);
//   3  Mitarbeiter.AusgetretenAb, the day from which the clock knows an employee no more;
//      triggers that record every change of Mitarbeiter in Aenderungen and keep an employee
//      that records point to from being deleted; Aenderungen.DatensatzID bigint on
//      PostgreSQL;
//   4  the working-time account: Sollstunden (contracted hours from a day on), Urlaubsanspruch
//      (vacation per year), Anfangssaldo (the account's opening balance), Abwesenheiten,
//      Betriebsfeiertage (the company's own days) and Monatsabschluesse (the months whose
//      payroll was exported), every change of them recorded in Aenderungen; the company's
//      state and name in Einstellungen, whose changes are recorded too, and on PostgreSQL
//      only the owner changes the keys other than those two;
//   5  the office's note on PostgreSQL in Aenderungskontext, written only through the function
//      Aenderungsnotiz that the office's role may run, every audit row at the server's moment;
//      every new record but a plain arrival and every change of a booked departure recorded;
//      the clock's role held to its bookings; records and absences of a settled month kept;
//      one absence never entered twice (SchemaAudit.h);
//   6  the rules of breaks: Pausenregeln (the company's, from a day on) and
//      PausenregelnMitarbeiter (an employee's own, from a day on), every change recorded;
//      absences by the hour (Abwesenheiten.ZeitVon and ZeitBis, minutes after midnight) and
//      the kinds Unbezahlter Urlaub, Mutterschutz, Elternzeit, Dienstreise, Berufsschule,
//      Arztbesuch and Dienstgang; AbwesenheitenEinmal tells absences by their hours apart.
//   9  the employees' requests (Antraege), every change recorded; on PostgreSQL the own view:
//      the schema meine with a view of every table the office's reading needs, showing only
//      the signed-in employee's rows, the sign-in by PIN (MitarbeiterPins, only the hash) or
//      by the operating system's role, and the functions through which an employee signs in,
//      changes the PIN and asks a request (see ownViews in Schema.cpp). A later step that adds
//      a column to a table the view shows, or a table the reading needs, makes its view again.
// A new version is one more step at the end of the list in Schema.cpp; init runs them all, so
// a new database and an upgraded one are alike. The clock never changes the schema and works
// on every version.
namespace Schema {

inline constexpr int currentVersion = 9;

inline constexpr char passwordTable[] = "Kennwortpruefung";
inline constexpr char settingsTable[] = "Einstellungen";
inline constexpr char auditTable[] = "Aenderungen";
// Where a program leaves its change note for the audit triggers (PostgreSQL from version 5).
inline constexpr char auditNoteTable[] = "Aenderungskontext";

// Mitarbeiter's column (version 3) of the day from which an employee has left: a date-time
// value of whole days, NULL while the employee is there.
inline constexpr char leftFromColumn[] = "AusgetretenAb";

// Keys in Einstellungen.
inline constexpr char versionKey[] = "Schemaversion";
inline constexpr char timeZoneKey[] = "Zeitzone";
// Version 4: the company's state ("BY"), which decides the public holidays, and its name for
// the timesheets. The office's role may change these two, only the owner the others.
inline constexpr char stateKey[] = "Bundesland";
inline constexpr char companyNameKey[] = "Firmenname";

// The tables of the working-time account (version 4).
inline constexpr char contractTable[] = "Sollstunden";
inline constexpr char vacationTable[] = "Urlaubsanspruch";
inline constexpr char openingTable[] = "Anfangssaldo";
inline constexpr char absenceTable[] = "Abwesenheiten";
inline constexpr char companyHolidayTable[] = "Betriebsfeiertage";
inline constexpr char settledMonthTable[] = "Monatsabschluesse";
// The rules of breaks (version 6).
inline constexpr char companyBreakTable[] = "Pausenregeln";
inline constexpr char employeeBreakTable[] = "PausenregelnMitarbeiter";
// Version 7: the company's holidays of every year, the rule for the rest of vacation of the
// year before (from a year on), and the local public holidays kept at the company's place
// (from a year on). Anfangssaldo gains the vacation of the start year.
inline constexpr char yearlyHolidayTable[] = "JaehrlicheBetriebsfeiertage";
inline constexpr char vacationExpiryTable[] = "Urlaubsverfall";
inline constexpr char localHolidayTable[] = "Ortsfeiertage";
// Version 8: the settings of the payroll files, a key and its digits a row.
inline constexpr char payrollSettingsTable[] = "Lohnexport";
// Version 9: the employees' requests; on PostgreSQL the schema of the own view, the key of
// the group role whose members sign in by the operating system, and the PIN's rule.
inline constexpr char requestTable[] = "Antraege";
inline constexpr char ownSchema[] = "meine";
inline constexpr char ownGroupKey[] = "Selbstauskunftsgruppe";
inline constexpr int shortestPin = 4;
inline constexpr int longestPin = 8;
// Wrong PINs in a row after which the office must set a new one.
inline constexpr int maxPinAttempts = 5;
// "Die PIN besteht aus 4 bis 8 Ziffern".
QString pinRuleText();
// The views of the own view on PostgreSQL over the tables in tableSchema (quoted), made anew
// (CREATE OR REPLACE VIEW): each table the office's reading needs, under its own name.
QStringList ownViews(const QString &tableSchema);

// The table that keeps the password verifier of a protected SQLite file.
QString createPasswordTable();

// Version 1: the clock's two tables and the index on Zeiten(MAid, Zeitkommt), as init made
// them before the database recorded its version.
QStringList versionOneTables(Database::Engine engine);

// Every table a database of the current version may hold.
QStringList tableNames();

// The version the database holds: 0 without the clock's two tables, 1 with them but without
// Einstellungen, otherwise the version recorded there.
int version(const QSqlDatabase &db);

// Creates every table, index and trigger of a version (the current one unless tests of the
// upgrade ask for an older one, as an older program made it) in a database that holds none
// of them and records the company's time zone (an IANA name). Runs inside the caller's
// transaction.
void create(const QSqlDatabase &db, const QString &timeZoneId, int version = currentVersion);

struct UpgradeReport
{
    int from = 0;
    int to = 0;
    QStringList done; // what was done, one sentence each, in order
};

// Brings the database to the current version in one transaction, the time zone given for a
// database that records none yet; a database at the current version is left as it is.
// Throws Failure, with nothing changed, for what stands in the way (logons held twice, a
// missing column, a database newer than this program).
UpgradeReport upgrade(const QSqlDatabase &db, const QString &timeZoneId);

// Throws Failure when the database is not at the current version: an older one needs
// "zeiterfassung-admin upgrade", a newer one a newer program.
void requireCurrent(const QSqlDatabase &db);

} // namespace Schema

#include "data/SchemaAudit.h"

#include "data/Failure.h"
#include "data/Schema.h"

#include <QVariant>

#include <cstddef>
#include <iterator>

namespace Schema::Audit {

namespace {

using Database::Engine;

enum class Kind { Number, Time, YesNo, Text };

struct Column
{
    const char *name;
    Kind kind;
    // Written by the clock's departure of an open record, which is no change of its own.
    bool departure;
};

// The columns of Zeiten in the order their rows appear for one change.
constexpr Column zeitenColumns[] = {
    {"ID", Kind::Number, false},           {"MAid", Kind::Number, false},
    {"Zeitkommt", Kind::Time, false},      {"Zeitgeht", Kind::Time, true},
    {"Anwesend", Kind::YesNo, true},       {"KorrekturKommt", Kind::Number, false},
    {"Korrekturgeht", Kind::Number, true}, {"typgeht", Kind::Number, false},
    {"Bemerkung", Kind::Text, false},      {"Bemerkung2", Kind::Text, true},
};

// The columns of Mitarbeiter. Nobody books on this table: every change of it is the office's
// or a hand edit, and every one is recorded.
constexpr Column mitarbeiterColumns[] = {
    {"ID", Kind::Number, false},          {"Vorname", Kind::Text, false},
    {"Nachname", Kind::Text, false},      {"logon", Kind::Text, false},
    {"AusgetretenAb", Kind::Time, false},
};

// Version 8: the company's personnel number.
constexpr Column mitarbeiterColumnsV8[] = {
    {"ID", Kind::Number, false},          {"Vorname", Kind::Text, false},
    {"Nachname", Kind::Text, false},      {"logon", Kind::Text, false},
    {"AusgetretenAb", Kind::Time, false}, {"Personalnummer", Kind::Text, false},
};
constexpr Column lohnexportColumns[] = {
    {"ID", Kind::Number, false},
    {"Schluessel", Kind::Text, false},
    {"Wert", Kind::Text, false},
};

// A table whose changes the audit trail records, under its name in Aenderungen.Tabelle.
struct AuditedTable
{
    const char *name;
    const Column *columns;
    std::size_t count;

    const Column *begin() const { return columns; }
    const Column *end() const { return columns + count; }
};

constexpr AuditedTable zeiten {"Zeiten", zeitenColumns, std::size(zeitenColumns)};
constexpr AuditedTable mitarbeiter {"Mitarbeiter", mitarbeiterColumns,
                                    std::size(mitarbeiterColumns)};

// The working-time account's tables (version 4): the office's settings, every change of
// them recorded, like the employees'.
constexpr Column sollstundenColumns[] = {
    {"ID", Kind::Number, false},          {"MAid", Kind::Number, false},
    {"GueltigAb", Kind::Time, false},     {"Wochensekunden", Kind::Number, false},
    {"Arbeitstage", Kind::Number, false},
};
constexpr Column urlaubsanspruchColumns[] = {
    {"ID", Kind::Number, false},
    {"MAid", Kind::Number, false},
    {"Jahr", Kind::Number, false},
    {"Halbtage", Kind::Number, false},
};
constexpr Column anfangssaldoColumns[] = {
    {"ID", Kind::Number, false},
    {"MAid", Kind::Number, false},
    {"Datum", Kind::Time, false},
    {"Sekunden", Kind::Number, false},
};
constexpr Column abwesenheitenColumns[] = {
    {"ID", Kind::Number, false},  {"MAid", Kind::Number, false}, {"Von", Kind::Time, false},
    {"Bis", Kind::Time, false},   {"Art", Kind::Text, false},    {"Halb", Kind::YesNo, false},
    {"Grund", Kind::Text, false},
};
constexpr Column betriebsfeiertageColumns[] = {
    {"ID", Kind::Number, false},
    {"Datum", Kind::Time, false},
    {"Name", Kind::Text, false},
    {"Halb", Kind::YesNo, false},
};
constexpr Column monatsabschluesseColumns[] = {
    {"ID", Kind::Number, false},
    {"Monat", Kind::Time, false},
    {"Benutzer", Kind::Text, false},
    {"ZeitpunktUTC", Kind::Number, false},
};

// Version 7: the vacation of the start year, the yearly holidays, the rest's expiry and the
// local holidays.
constexpr Column anfangssaldoColumnsV7[] = {
    {"ID", Kind::Number, false},
    {"MAid", Kind::Number, false},
    {"Datum", Kind::Time, false},
    {"Sekunden", Kind::Number, false},
    {"UrlaubGenommen", Kind::Number, false},
    {"Resturlaub", Kind::Number, false},
};
constexpr Column jaehrlicheBetriebsfeiertageColumns[] = {
    {"ID", Kind::Number, false},      {"Monat", Kind::Number, false},
    {"Tag", Kind::Number, false},     {"Name", Kind::Text, false},
    {"Halb", Kind::YesNo, false},     {"AbJahr", Kind::Number, false},
    {"BisJahr", Kind::Number, false},
};
constexpr Column urlaubsverfallColumns[] = {
    {"ID", Kind::Number, false},
    {"AbJahr", Kind::Number, false},
    {"Monat", Kind::Number, false},
    {"Tag", Kind::Number, false},
};
constexpr Column ortsfeiertageColumns[] = {
    {"ID", Kind::Number, false},
    {"AbJahr", Kind::Number, false},
    {"Feiertage", Kind::Text, false},
};
constexpr AuditedTable versionSevenTables[] = {
    {"JaehrlicheBetriebsfeiertage", jaehrlicheBetriebsfeiertageColumns,
     std::size(jaehrlicheBetriebsfeiertageColumns)},
    {"Urlaubsverfall", urlaubsverfallColumns, std::size(urlaubsverfallColumns)},
    {"Ortsfeiertage", ortsfeiertageColumns, std::size(ortsfeiertageColumns)},
};
constexpr AuditedTable anfangssaldoV7 {"Anfangssaldo", anfangssaldoColumnsV7,
                                       std::size(anfangssaldoColumnsV7)};

constexpr AuditedTable mitarbeiterV8 {"Mitarbeiter", mitarbeiterColumnsV8,
                                      std::size(mitarbeiterColumnsV8)};
constexpr AuditedTable lohnexport {"Lohnexport", lohnexportColumns, std::size(lohnexportColumns)};
// Version 9: the employees' requests, whoever asks or decides them, and the PIN of an
// employee on PostgreSQL: that one was set, and when, never the PIN or its hash.
constexpr Column antraegeColumns[] = {
    {"ID", Kind::Number, false},
    {"MAid", Kind::Number, false},
    {"Art", Kind::Text, false},
    {"DatensatzID", Kind::Number, false},
    {"Von", Kind::Time, false},
    {"Bis", Kind::Time, false},
    {"Abwesenheitsart", Kind::Text, false},
    {"Text", Kind::Text, false},
    {"Status", Kind::Text, false},
    {"EntschiedenVon", Kind::Text, false},
    {"Begruendung", Kind::Text, false},
};
constexpr AuditedTable antraege {"Antraege", antraegeColumns, std::size(antraegeColumns)};
constexpr Column pinColumns[] = {
    {"ID", Kind::Number, false},
    {"Gesetzt", Kind::Time, false},
};
constexpr AuditedTable pins {"MitarbeiterPins", pinColumns, std::size(pinColumns)};

constexpr AuditedTable abwesenheiten {"Abwesenheiten", abwesenheitenColumns,
                                      std::size(abwesenheitenColumns)};

// From version 6 an absence may lie on a day by the hour: minutes after midnight.
constexpr Column abwesenheitenColumnsWithHours[] = {
    {"ID", Kind::Number, false},      {"MAid", Kind::Number, false},
    {"Von", Kind::Time, false},       {"Bis", Kind::Time, false},
    {"Art", Kind::Text, false},       {"Halb", Kind::YesNo, false},
    {"Grund", Kind::Text, false},     {"ZeitVon", Kind::Number, false},
    {"ZeitBis", Kind::Number, false},
};
constexpr AuditedTable abwesenheitenWithHours {"Abwesenheiten", abwesenheitenColumnsWithHours,
                                               std::size(abwesenheitenColumnsWithHours)};

// The rules of breaks (version 6).
constexpr Column pausenregelnColumns[] = {
    {"ID", Kind::Number, false},
    {"GueltigAb", Kind::Time, false},
    {"Regel", Kind::Text, false},
    {"Minuten", Kind::Number, false},
};
constexpr Column pausenregelnMitarbeiterColumns[] = {
    {"ID", Kind::Number, false},      {"MAid", Kind::Number, false},
    {"GueltigAb", Kind::Time, false}, {"Regel", Kind::Text, false},
    {"Minuten", Kind::Number, false},
};
constexpr AuditedTable breakRuleTables[] = {
    {"Pausenregeln", pausenregelnColumns, std::size(pausenregelnColumns)},
    {"PausenregelnMitarbeiter", pausenregelnMitarbeiterColumns,
     std::size(pausenregelnMitarbeiterColumns)},
};

constexpr AuditedTable accountTables[] = {
    {"Sollstunden", sollstundenColumns, std::size(sollstundenColumns)},
    {"Urlaubsanspruch", urlaubsanspruchColumns, std::size(urlaubsanspruchColumns)},
    {"Anfangssaldo", anfangssaldoColumns, std::size(anfangssaldoColumns)},
    abwesenheiten,
    {"Betriebsfeiertage", betriebsfeiertageColumns, std::size(betriebsfeiertageColumns)},
    {"Monatsabschluesse", monatsabschluesseColumns, std::size(monatsabschluesseColumns)},
};

// The table that passes the change note to SQLite's triggers.
const QString sqliteContext = QLatin1String(Schema::auditNoteTable);

// The names of PostgreSQL's transaction-local settings that carry the change note.
const QString settingReason = QStringLiteral("zeiterfassung.grund");
const QString settingUser = QStringLiteral("zeiterfassung.benutzer");
const QString settingProgram = QStringLiteral("zeiterfassung.programm");
const QString settingMoment = QStringLiteral("zeiterfassung.zeitpunkt");

// Date-time values between the years 100 and 9999 are shown as the wall clock showed them;
// anything else (a hand edit gone wrong) as the number it is. Whole days count toward zero,
// the fraction is the time of day to the millisecond, as the programs read them.
constexpr char firstDay[] = "-657434";
constexpr char dayAfterLast[] = "2958466";

QString rendered(Engine engine, Kind kind, const QString &value)
{
    if (engine == Engine::SQLite) {
        switch (kind) {
        case Kind::Time:
            return QStringLiteral(
                       "CASE WHEN typeof(%1) IN ('integer', 'real') AND %1 >= %2 AND %1 < %3 "
                       "THEN strftime('%Y-%m-%d %H:%M:%S', CAST(%1 AS INTEGER) + 2415018.5 "
                       "+ round(abs(%1 - CAST(%1 AS INTEGER)) * 86400000) / 86400000.0) "
                       "ELSE CAST(%1 AS TEXT) END")
                .arg(value, QLatin1String(firstDay), QLatin1String(dayAfterLast));
        case Kind::YesNo:
            return QStringLiteral("CASE WHEN %1 = 1 THEN 'ja' WHEN %1 = 0 THEN 'nein' "
                                  "ELSE CAST(%1 AS TEXT) END")
                .arg(value);
        case Kind::Number:
        case Kind::Text:
            break;
        }
        return QStringLiteral("CAST(%1 AS TEXT)").arg(value);
    }
    switch (kind) {
    case Kind::Time:
        return QStringLiteral("CASE WHEN %1 >= %2 AND %1 < %3 "
                              "THEN to_char((date '1899-12-30' + trunc(%1)::integer) "
                              "+ round(abs(%1 - trunc(%1)) * 86400000) * interval '1 millisecond', "
                              "'YYYY-MM-DD HH24:MI:SS') "
                              "ELSE (%1)::text END")
            .arg(value, QLatin1String(firstDay), QLatin1String(dayAfterLast));
    case Kind::YesNo:
        return QStringLiteral("CASE WHEN %1 THEN 'ja' WHEN NOT %1 THEN 'nein' END").arg(value);
    case Kind::Number:
    case Kind::Text:
        break;
    }
    return QStringLiteral("(%1)::text").arg(value);
}

QString distinct(Engine engine, const QString &column)
{
    return engine == Engine::SQLite ? QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(column)
                                    : QStringLiteral("OLD.%1 IS DISTINCT FROM NEW.%1").arg(column);
}

// The departure of an open record that was never closed, as the clock books it: only the
// departure's columns change. Up to version 4 a record opened again (Anwesend ja, its
// departure kept) passed for one too, and a departure rewritten in two steps lost its old
// value; from version 5 a booked departure is never taken for an open one.
enum class Departure { OfAnyOpenRecord, NeverBooked };

// Whether an update is anything but the clock's departure of an open record.
QString auditedUpdate(Engine engine, const QString &noteGiven, Departure departure)
{
    QStringList conditions {engine == Engine::SQLite ? QStringLiteral("OLD.Anwesend IS NOT 1")
                                                     : QStringLiteral("OLD.Anwesend IS NOT TRUE")};
    if (!noteGiven.isEmpty())
        conditions.prepend(noteGiven);
    if (departure == Departure::NeverBooked)
        conditions << QStringLiteral("OLD.Zeitgeht IS NOT NULL");
    for (const Column &column : zeitenColumns) {
        if (!column.departure)
            conditions << distinct(engine, QLatin1String(column.name));
    }
    return conditions.join(QStringLiteral(" OR "));
}

// A new record as the clock books an arrival: present, and nothing of a departure. Every
// other new record is recorded, whoever makes it (from version 5).
QString plainArrival(Engine engine)
{
    return QStringLiteral("NEW.Anwesend IS %1 AND NEW.Zeitgeht IS NULL AND NEW.Korrekturgeht IS "
                          "NULL AND NEW.typgeht IS NULL AND NEW.Bemerkung2 IS NULL")
        .arg(engine == Engine::SQLite ? QStringLiteral("1") : QStringLiteral("TRUE"));
}

enum class Operation { Insert, Update, Delete };

// The rows of one change: number, column, old and new value as text, and whether the
// column changed (for an insert or a delete: whether it holds a value).
QString changedColumns(Engine engine, const AuditedTable &table, Operation operation)
{
    QStringList rows;
    int number = 0;
    for (const Column &column : table) {
        const QString name = QLatin1String(column.name);
        // A new or deleted record's ID is the record the rows belong to.
        if (operation != Operation::Update && name == QLatin1String("ID"))
            continue;
        ++number;
        const QString before = operation == Operation::Insert
            ? QStringLiteral("NULL")
            : rendered(engine, column.kind, QStringLiteral("OLD.") + name);
        const QString after = operation == Operation::Delete
            ? QStringLiteral("NULL")
            : rendered(engine, column.kind, QStringLiteral("NEW.") + name);
        const QString shown = operation == Operation::Update ? distinct(engine, name)
            : operation == Operation::Insert ? QStringLiteral("NEW.%1 IS NOT NULL").arg(name)
                                             : QStringLiteral("OLD.%1 IS NOT NULL").arg(name);
        const QString text = QStringLiteral("CAST(%1 AS TEXT)");
        if (engine == Engine::SQLite) {
            rows << (number == 1 ? QStringLiteral("SELECT %1 AS Nr, '%2' AS Spalte, %3 AS Alt, "
                                                  "%4 AS Neu, %5 AS Anders")
                                 : QStringLiteral("SELECT %1, '%2', %3, %4, %5"))
                        .arg(QString::number(number), name, before, after, shown);
        } else {
            rows << QStringLiteral("(%1, '%2', %3, %4, %5)")
                        .arg(QString::number(number), name, text.arg(before), text.arg(after),
                             shown);
        }
    }
    if (engine == Engine::SQLite)
        return QStringLiteral("(") + rows.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(")");
    return QStringLiteral("(VALUES ") + rows.join(QStringLiteral(", "))
        + QStringLiteral(") AS w (Nr, Spalte, Alt, Neu, Anders)");
}

QString operationName(Operation operation)
{
    switch (operation) {
    case Operation::Insert:
        return QStringLiteral("insert");
    case Operation::Update:
        return QStringLiteral("update");
    case Operation::Delete:
        break;
    }
    return QStringLiteral("delete");
}

const QString auditColumns = QStringLiteral(
    "Tabelle, DatensatzID, Vorgang, Spalte, AlterWert, NeuerWert, Grund, Benutzer, Programm, "
    "Rolle, ZeitpunktUTC");

// SQLite: the body of a trigger; the note, when there is one, is the context table's row.
QString sqliteInsert(const AuditedTable &table, Operation operation)
{
    const QString record
        = operation == Operation::Insert ? QStringLiteral("NEW.ID") : QStringLiteral("OLD.ID");
    return QStringLiteral("INSERT INTO Aenderungen (%1) "
                          "SELECT '%6', %2, '%3', w.Spalte, w.Alt, w.Neu, k.Grund, "
                          "k.Benutzer, k.Programm, NULL, "
                          "coalesce(k.ZeitpunktUTC, julianday('now') - 2415018.5) "
                          "FROM %4 AS w LEFT JOIN %5 AS k "
                          "ON k.rowid = (SELECT min(rowid) FROM %5) "
                          "WHERE w.Anders ORDER BY w.Nr;")
        .arg(auditColumns, record, operationName(operation),
             changedColumns(Engine::SQLite, table, operation), sqliteContext,
             QLatin1String(table.name));
}

QStringList sqliteTriggers()
{
    const QString noteGiven = QStringLiteral("EXISTS (SELECT 1 FROM %1)").arg(sqliteContext);
    return {
        QStringLiteral("CREATE TABLE %1 (Grund TEXT NOT NULL, Benutzer TEXT, Programm TEXT, "
                       "ZeitpunktUTC DOUBLE NOT NULL)")
            .arg(sqliteContext),
        QStringLiteral("CREATE TRIGGER ZeitenAngelegt AFTER INSERT ON Zeiten WHEN %1 BEGIN %2 END")
            .arg(noteGiven, sqliteInsert(zeiten, Operation::Insert)),
        QStringLiteral("CREATE TRIGGER ZeitenGeaendert AFTER UPDATE ON Zeiten WHEN %1 BEGIN %2 END")
            .arg(auditedUpdate(Engine::SQLite, noteGiven, Departure::OfAnyOpenRecord),
                 sqliteInsert(zeiten, Operation::Update)),
        QStringLiteral("CREATE TRIGGER ZeitenGeloescht AFTER DELETE ON Zeiten BEGIN %1 END")
            .arg(sqliteInsert(zeiten, Operation::Delete)),
        // Anyone who can write the file can also drop these triggers; they keep programs and
        // slips of the hand from rewriting the trail, not a determined person.
        QStringLiteral("CREATE TRIGGER AenderungenNichtAendern BEFORE UPDATE ON Aenderungen "
                       "BEGIN SELECT RAISE(ABORT, 'Das Änderungsprotokoll (Aenderungen) wird nur "
                       "ergänzt: eine Zeile darin wird nie geändert'); END"),
        QStringLiteral("CREATE TRIGGER AenderungenNichtLoeschen BEFORE DELETE ON Aenderungen "
                       "BEGIN SELECT RAISE(ABORT, 'Das Änderungsprotokoll (Aenderungen) wird nur "
                       "ergänzt: eine Zeile darin wird nie gelöscht'); END"),
    };
}

QString postgresqlInsert(const AuditedTable &table, Operation operation)
{
    const QString record
        = operation == Operation::Insert ? QStringLiteral("NEW.ID") : QStringLiteral("OLD.ID");
    return QStringLiteral("INSERT INTO Aenderungen (%1) "
                          "SELECT '%5', %2, '%3', w.Spalte, w.Alt, w.Neu, note_reason, "
                          "note_user, note_program, session_user, note_moment "
                          "FROM %4 WHERE w.Anders ORDER BY w.Nr;")
        .arg(auditColumns, record, operationName(operation),
             changedColumns(Engine::PostgreSQL, table, operation), QLatin1String(table.name));
}

QString setting(const QString &name)
{
    return QStringLiteral("nullif(current_setting('%1', true), '')").arg(name);
}

// Where PostgreSQL's trigger functions take the change note from.
enum class NoteSource {
    // Versions 2 to 4: transaction-local settings, which any role can set, moment included.
    Settings,
    // From version 5: the context table, which only the owner's function Aenderungsnotiz
    // writes (executed by the roles the recipe lets give notes); the moment is the server's.
    ContextTable,
};

// The start of a trigger function's body up to and after BEGIN: the variables note_reason,
// note_user, note_program and note_moment, filled from the note where there is one. Without
// a note, the program is what the client calls itself (application_name), recorded beside
// the server's own name for the role.
QString noteVariables(NoteSource source)
{
    if (source == NoteSource::Settings)
        return QStringLiteral("DECLARE\n"
                              "  note_reason text := %1;\n"
                              "  note_user text := %2;\n"
                              "  note_program text := coalesce(%3, %4);\n"
                              "  note_moment double precision := coalesce(%5::double precision, "
                              "extract(epoch from now()) / 86400 + 25569);\n"
                              "BEGIN\n")
            .arg(setting(settingReason), setting(settingUser), setting(settingProgram),
                 setting(QStringLiteral("application_name")), setting(settingMoment));
    return QStringLiteral("DECLARE\n"
                          "  note_reason text;\n"
                          "  note_user text;\n"
                          "  note_program text;\n"
                          "  note_moment double precision := extract(epoch from now()) / 86400 "
                          "+ 25569;\n"
                          "BEGIN\n"
                          "  SELECT k.Grund, k.Benutzer, k.Programm INTO note_reason, note_user, "
                          "note_program FROM %1 k WHERE k.Prozess = pg_backend_pid() AND "
                          "k.Transaktion = txid_current();\n"
                          "  note_program := coalesce(note_program, %2);\n")
        .arg(QLatin1String(Schema::auditNoteTable), setting(QStringLiteral("application_name")));
}

// Which changes of a table a trigger function leaves out of the trail when no note is given:
// the clock's own bookings (conditions on NEW and OLD; empty: none).
struct Unrecorded
{
    QString insert;
    QString update;
};

QString unrecordedUnlessNoted(const QString &condition)
{
    return condition.isEmpty()
        ? QString()
        : QStringLiteral(
              "IF note_reason IS NULL AND (%1) THEN\n      RETURN NEW;\n    END IF;\n    ")
              .arg(condition);
}

// The trigger function that writes the rows of one table's changes. It runs with its owner's
// rights, the owner of the audit table: a restricted role (the clock's) adds rows only
// through it, and nothing else of the table is open to such a role. Its search path is
// fixed, so no other schema can slip a table in.
QString postgresqlFunction(const QString &name, const AuditedTable &table, const QString &schema,
                           NoteSource source = NoteSource::Settings,
                           const Unrecorded &unrecorded = {})
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION ") + name
        + QStringLiteral("() RETURNS trigger LANGUAGE plpgsql "
                         "SECURITY DEFINER SET search_path = %1, pg_temp AS $body$\n"
                         "%2"
                         "  IF TG_OP = 'INSERT' THEN\n    %3%4\n    RETURN NEW;\n"
                         "  ELSIF TG_OP = 'UPDATE' THEN\n    %5%6\n    RETURN NEW;\n"
                         "  END IF;\n  %7\n  RETURN OLD;\n"
                         "END\n$body$")
              .arg(schema, noteVariables(source), unrecordedUnlessNoted(unrecorded.insert),
                   postgresqlInsert(table, Operation::Insert),
                   unrecordedUnlessNoted(unrecorded.update),
                   postgresqlInsert(table, Operation::Update),
                   postgresqlInsert(table, Operation::Delete));
}

QStringList postgresqlTriggers(const QString &schema)
{
    const QString noteGiven
        = QStringLiteral("coalesce(current_setting('%1', true), '') <> ''").arg(settingReason);
    return {
        postgresqlFunction(QStringLiteral("ZeitenProtokollieren"), zeiten, schema),
        QStringLiteral("REVOKE ALL ON FUNCTION ZeitenProtokollieren() FROM PUBLIC"),
        QStringLiteral("CREATE TRIGGER ZeitenAngelegt AFTER INSERT ON Zeiten FOR EACH ROW "
                       "WHEN (%1) EXECUTE FUNCTION ZeitenProtokollieren()")
            .arg(noteGiven),
        QStringLiteral("CREATE TRIGGER ZeitenGeaendert AFTER UPDATE ON Zeiten FOR EACH ROW "
                       "WHEN (%1) EXECUTE FUNCTION ZeitenProtokollieren()")
            .arg(auditedUpdate(Engine::PostgreSQL, noteGiven, Departure::OfAnyOpenRecord)),
        QStringLiteral("CREATE TRIGGER ZeitenGeloescht AFTER DELETE ON Zeiten FOR EACH ROW "
                       "EXECUTE FUNCTION ZeitenProtokollieren()"),
        // Only the owner may change or delete rows: nobody else is granted anything but
        // reading (see the role recipe).
        QStringLiteral("REVOKE ALL ON Aenderungen FROM PUBLIC"),
    };
}

// Records point to their employee only by MAid: without the employee, a record is nobody's.
const QString employeeKept
    = QStringLiteral("Ein Mitarbeiter, auf den Datensätze in Zeiten verweisen, wird nie gelöscht");
const QString employeeIdKept = QStringLiteral(
    "Die ID eines Mitarbeiters, auf den Datensätze in Zeiten verweisen, bleibt, wie sie ist");

QStringList sqliteEmployeeTriggers()
{
    const QString pointedTo = QStringLiteral("EXISTS (SELECT 1 FROM Zeiten WHERE MAid = OLD.ID)");
    return {
        QStringLiteral(
            "CREATE TRIGGER MitarbeiterAngelegt AFTER INSERT ON Mitarbeiter BEGIN %1 END")
            .arg(sqliteInsert(mitarbeiter, Operation::Insert)),
        QStringLiteral("CREATE TRIGGER MitarbeiterGeaendert AFTER UPDATE ON Mitarbeiter "
                       "BEGIN %1 END")
            .arg(sqliteInsert(mitarbeiter, Operation::Update)),
        QStringLiteral("CREATE TRIGGER MitarbeiterGeloescht AFTER DELETE ON Mitarbeiter "
                       "BEGIN %1 END")
            .arg(sqliteInsert(mitarbeiter, Operation::Delete)),
        QStringLiteral("CREATE TRIGGER MitarbeiterMitDatensaetzenBleibt BEFORE DELETE ON "
                       "Mitarbeiter WHEN %1 BEGIN SELECT RAISE(ABORT, '%2'); END")
            .arg(pointedTo, employeeKept),
        QStringLiteral("CREATE TRIGGER MitarbeiterIDBleibt BEFORE UPDATE OF ID ON Mitarbeiter "
                       "WHEN OLD.ID IS NOT NEW.ID AND %1 BEGIN SELECT RAISE(ABORT, '%2'); END")
            .arg(pointedTo, employeeIdKept),
    };
}

QStringList postgresqlEmployeeTriggers(const QString &schema)
{
    // The guard reads Zeiten with its owner's rights, so it refuses also for a role that may
    // not read the records.
    const QString guard
        = QStringLiteral("CREATE FUNCTION MitarbeiterBleibt() RETURNS trigger LANGUAGE plpgsql "
                         "SECURITY DEFINER SET search_path = %1, pg_temp AS $body$\n"
                         "BEGIN\n"
                         "  IF (TG_OP = 'DELETE' OR OLD.ID IS DISTINCT FROM NEW.ID)\n"
                         "     AND EXISTS (SELECT 1 FROM Zeiten WHERE MAid = OLD.ID) THEN\n"
                         "    RAISE EXCEPTION USING MESSAGE = CASE WHEN TG_OP = 'DELETE' "
                         "THEN '%2' ELSE '%3' END;\n"
                         "  END IF;\n"
                         "  IF TG_OP = 'DELETE' THEN\n    RETURN OLD;\n  END IF;\n"
                         "  RETURN NEW;\n"
                         "END\n$body$")
              .arg(schema, employeeKept, employeeIdKept);
    return {
        postgresqlFunction(QStringLiteral("MitarbeiterProtokollieren"), mitarbeiter, schema),
        QStringLiteral("REVOKE ALL ON FUNCTION MitarbeiterProtokollieren() FROM PUBLIC"),
        QStringLiteral("CREATE TRIGGER MitarbeiterAngelegt AFTER INSERT ON Mitarbeiter "
                       "FOR EACH ROW EXECUTE FUNCTION MitarbeiterProtokollieren()"),
        QStringLiteral("CREATE TRIGGER MitarbeiterGeaendert AFTER UPDATE ON Mitarbeiter "
                       "FOR EACH ROW EXECUTE FUNCTION MitarbeiterProtokollieren()"),
        QStringLiteral("CREATE TRIGGER MitarbeiterGeloescht AFTER DELETE ON Mitarbeiter "
                       "FOR EACH ROW EXECUTE FUNCTION MitarbeiterProtokollieren()"),
        guard,
        QStringLiteral("REVOKE ALL ON FUNCTION MitarbeiterBleibt() FROM PUBLIC"),
        QStringLiteral("CREATE TRIGGER MitarbeiterMitDatensaetzenBleibt BEFORE DELETE OR "
                       "UPDATE OF ID ON Mitarbeiter FOR EACH ROW EXECUTE FUNCTION "
                       "MitarbeiterBleibt()"),
    };
}

QStringList sqliteTableTriggers(const AuditedTable &table)
{
    const QString name = QLatin1String(table.name);
    return {
        QStringLiteral("CREATE TRIGGER %1Angelegt AFTER INSERT ON %1 BEGIN %2 END")
            .arg(name, sqliteInsert(table, Operation::Insert)),
        QStringLiteral("CREATE TRIGGER %1Geaendert AFTER UPDATE ON %1 BEGIN %2 END")
            .arg(name, sqliteInsert(table, Operation::Update)),
        QStringLiteral("CREATE TRIGGER %1Geloescht AFTER DELETE ON %1 BEGIN %2 END")
            .arg(name, sqliteInsert(table, Operation::Delete)),
    };
}

QStringList postgresqlTableTriggers(const AuditedTable &table, const QString &schema,
                                    NoteSource source = NoteSource::Settings)
{
    const QString name = QLatin1String(table.name);
    const QString function = name + QStringLiteral("Protokollieren");
    QStringList statements {
        postgresqlFunction(function, table, schema, source),
        QStringLiteral("REVOKE ALL ON FUNCTION %1() FROM PUBLIC").arg(function),
    };
    for (const char *operation : {"INSERT", "UPDATE", "DELETE"}) {
        const QString suffix = operation[0] == 'I' ? QStringLiteral("Angelegt")
            : operation[0] == 'U'                  ? QStringLiteral("Geaendert")
                                                   : QStringLiteral("Geloescht");
        statements << QStringLiteral("CREATE TRIGGER %1%2 AFTER %3 ON %1 FOR EACH ROW EXECUTE "
                                     "FUNCTION %4()")
                          .arg(name, suffix, QLatin1String(operation), function);
    }
    return statements;
}

// Einstellungen holds one setting a row, named by its key: a change is recorded as the
// setting's row of the trail, with the key as its column and DatensatzID 0. The schema
// version is the schema's own bookkeeping, which upgrade lists; it is not recorded.
const QString versionUnrecorded = QStringLiteral("'Schemaversion'");

QString settingRow(const QString &engineNote, Operation operation)
{
    const QString row
        = operation == Operation::Delete ? QStringLiteral("OLD") : QStringLiteral("NEW");
    const QString before
        = operation == Operation::Insert ? QStringLiteral("NULL") : QStringLiteral("OLD.Wert");
    const QString after
        = operation == Operation::Delete ? QStringLiteral("NULL") : QStringLiteral("NEW.Wert");
    return QStringLiteral("'Einstellungen', 0, '%1', %2.Schluessel, %3, %4, %5")
        .arg(operationName(operation), row, before, after, engineNote);
}

QStringList sqliteSettingTriggers()
{
    const QString note = QStringLiteral("k.Grund, k.Benutzer, k.Programm, NULL, "
                                        "coalesce(k.ZeitpunktUTC, julianday('now') - 2415018.5)");
    const QString from = QStringLiteral("FROM (SELECT 1) AS w LEFT JOIN %1 AS k "
                                        "ON k.rowid = (SELECT min(rowid) FROM %1)")
                             .arg(sqliteContext);
    const auto trigger
        = [&](const char *name, const char *event, Operation operation, const QString &when) {
              return QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON Einstellungen WHEN %3 BEGIN "
                                    "INSERT INTO Aenderungen (%4) SELECT %5 %6; END")
                  .arg(QLatin1String(name), QLatin1String(event), when, auditColumns,
                       settingRow(note, operation), from);
          };
    return {
        trigger("EinstellungenAngelegt", "INSERT", Operation::Insert,
                QStringLiteral("NEW.Schluessel IS NOT %1").arg(versionUnrecorded)),
        trigger("EinstellungenGeaendert", "UPDATE", Operation::Update,
                QStringLiteral("NEW.Schluessel IS NOT %1 AND (OLD.Wert IS NOT NEW.Wert OR "
                               "OLD.Schluessel IS NOT NEW.Schluessel)")
                    .arg(versionUnrecorded)),
        trigger("EinstellungenGeloescht", "DELETE", Operation::Delete,
                QStringLiteral("OLD.Schluessel IS NOT %1").arg(versionUnrecorded)),
    };
}

// The function that records the changes of Einstellungen.
QString postgresqlSettingFunction(const QString &schema, NoteSource source)
{
    const QString note
        = QStringLiteral("note_reason, note_user, note_program, session_user, note_moment");
    return QStringLiteral("CREATE OR REPLACE FUNCTION EinstellungenProtokollieren() RETURNS "
                          "trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = %1, "
                          "pg_temp AS $body$\n"
                          "%2"
                          "  IF TG_OP = 'INSERT' THEN\n"
                          "    INSERT INTO Aenderungen (%3) SELECT %4 WHERE NEW.Schluessel <> %7;\n"
                          "    RETURN NEW;\n"
                          "  ELSIF TG_OP = 'UPDATE' THEN\n"
                          "    INSERT INTO Aenderungen (%3) SELECT %5 WHERE NEW.Schluessel <> %7"
                          " AND (OLD.Wert IS DISTINCT FROM NEW.Wert"
                          " OR OLD.Schluessel IS DISTINCT FROM NEW.Schluessel);\n"
                          "    RETURN NEW;\n"
                          "  END IF;\n"
                          "  INSERT INTO Aenderungen (%3) SELECT %6 WHERE OLD.Schluessel <> %7;\n"
                          "  RETURN OLD;\n"
                          "END\n$body$")
        .arg(schema, noteVariables(source), auditColumns, settingRow(note, Operation::Insert),
             settingRow(note, Operation::Update), settingRow(note, Operation::Delete),
             versionUnrecorded);
}

QStringList postgresqlSettingTriggers(const QString &schema)
{
    const QString function = postgresqlSettingFunction(schema, NoteSource::Settings);
    // The office's role changes the company's state and name; the schema version and the
    // time zone, which every duration depends on, only the owner of the table (and a
    // superuser). The guard runs with the rights of whoever makes the change.
    const QString guard
        = QStringLiteral(
              "CREATE FUNCTION EinstellungenDesEigentuemers() RETURNS trigger LANGUAGE plpgsql "
              "SET search_path = %1, pg_temp AS $body$\n"
              "DECLARE\n"
              "  setting_key text := CASE WHEN TG_OP = 'DELETE' THEN OLD.Schluessel "
              "ELSE NEW.Schluessel END;\n"
              "BEGIN\n"
              "  IF (setting_key NOT IN ('%2', '%3') OR (TG_OP = 'UPDATE' AND OLD.Schluessel NOT "
              "IN "
              "('%2', '%3')))\n"
              "     AND NOT pg_has_role(current_user, (SELECT relowner FROM pg_class WHERE oid = "
              "TG_RELID), 'MEMBER') THEN\n"
              "    RAISE EXCEPTION USING MESSAGE = 'Die Einstellung ' || setting_key || ' ändert "
              "nur "
              "der Eigentümer der Datenbank (die Rolle, die init ausgeführt hat)';\n"
              "  END IF;\n"
              "  IF TG_OP = 'DELETE' THEN\n    RETURN OLD;\n  END IF;\n"
              "  RETURN NEW;\n"
              "END\n$body$")
              .arg(schema, QLatin1String(Schema::stateKey), QLatin1String(Schema::companyNameKey));
    QStringList statements {function,
                            QStringLiteral("REVOKE ALL ON FUNCTION EinstellungenProtokollieren() "
                                           "FROM PUBLIC")};
    for (const char *operation : {"INSERT", "UPDATE", "DELETE"}) {
        const QString suffix = operation[0] == 'I' ? QStringLiteral("Angelegt")
            : operation[0] == 'U'                  ? QStringLiteral("Geaendert")
                                                   : QStringLiteral("Geloescht");
        statements << QStringLiteral("CREATE TRIGGER Einstellungen%1 AFTER %2 ON Einstellungen "
                                     "FOR EACH ROW EXECUTE FUNCTION EinstellungenProtokollieren()")
                          .arg(suffix, QLatin1String(operation));
    }
    statements << guard
               << QStringLiteral("CREATE TRIGGER EinstellungenNurEigentuemer BEFORE INSERT OR "
                                 "UPDATE OR DELETE ON Einstellungen FOR EACH ROW EXECUTE FUNCTION "
                                 "EinstellungenDesEigentuemers()");
    return statements;
}

// Version 5: the office's note on PostgreSQL, the clock's bookings and settled months.

const QString noteSignature = QStringLiteral("Aenderungsnotiz(text, text, text)");

// The note is one row of the context table, keyed by the server process and its transaction,
// so that it counts for the one transaction that gave it; the function is the only way in,
// and the recipe lets only the office's role run it. The triggers of every audited table read
// the note there from now on and take the server's moment: the settings that any role may set
// are read no more.
QStringList postgresqlNoteContext(const QString &schema)
{
    const Unrecorded bookings {
        plainArrival(Engine::PostgreSQL),
        QStringLiteral("NOT (%1)")
            .arg(auditedUpdate(Engine::PostgreSQL, {}, Departure::NeverBooked))};
    const QString context = QLatin1String(Schema::auditNoteTable);
    QStringList statements {
        QStringLiteral("CREATE TABLE %1 (Prozess integer NOT NULL, Transaktion bigint NOT NULL, "
                       "Grund text NOT NULL, Benutzer text, Programm text, "
                       "PRIMARY KEY (Prozess, Transaktion))")
            .arg(context),
        QStringLiteral("REVOKE ALL ON %1 FROM PUBLIC").arg(context),
        // A note of an earlier transaction of the same process is over: it goes with the next.
        QStringLiteral("CREATE FUNCTION Aenderungsnotiz(note_reason text, note_user text, "
                       "note_program text) RETURNS void LANGUAGE plpgsql SECURITY DEFINER "
                       "SET search_path = %1, pg_temp AS $body$\n"
                       "BEGIN\n"
                       "  DELETE FROM %2 WHERE Prozess = pg_backend_pid();\n"
                       "  IF note_reason IS NOT NULL THEN\n"
                       "    INSERT INTO %2 (Prozess, Transaktion, Grund, Benutzer, Programm)\n"
                       "      VALUES (pg_backend_pid(), txid_current(), note_reason, note_user, "
                       "note_program);\n"
                       "  END IF;\n"
                       "END\n$body$")
            .arg(schema, context),
        QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(noteSignature),
        postgresqlFunction(QStringLiteral("ZeitenProtokollieren"), zeiten, schema,
                           NoteSource::ContextTable, bookings),
        // Whether a change is the clock's own booking depends on the note now, which a
        // trigger's condition cannot read: the function decides.
        QStringLiteral("DROP TRIGGER ZeitenAngelegt ON Zeiten"),
        QStringLiteral("DROP TRIGGER ZeitenGeaendert ON Zeiten"),
        QStringLiteral("CREATE TRIGGER ZeitenAngelegt AFTER INSERT ON Zeiten FOR EACH ROW "
                       "EXECUTE FUNCTION ZeitenProtokollieren()"),
        QStringLiteral("CREATE TRIGGER ZeitenGeaendert AFTER UPDATE ON Zeiten FOR EACH ROW "
                       "EXECUTE FUNCTION ZeitenProtokollieren()"),
        postgresqlFunction(QStringLiteral("MitarbeiterProtokollieren"), mitarbeiter, schema,
                           NoteSource::ContextTable),
    };
    for (const AuditedTable &table : accountTables)
        statements << postgresqlFunction(QLatin1String(table.name)
                                             + QStringLiteral("Protokollieren"),
                                         table, schema, NoteSource::ContextTable);
    statements << postgresqlSettingFunction(schema, NoteSource::ContextTable);
    return statements;
}

QStringList sqliteNoteContext()
{
    const QString noteGiven = QStringLiteral("EXISTS (SELECT 1 FROM %1)").arg(sqliteContext);
    return {
        QStringLiteral("DROP TRIGGER ZeitenAngelegt"),
        QStringLiteral("DROP TRIGGER ZeitenGeaendert"),
        QStringLiteral("CREATE TRIGGER ZeitenAngelegt AFTER INSERT ON Zeiten WHEN %1 OR NOT (%2) "
                       "BEGIN %3 END")
            .arg(noteGiven, plainArrival(Engine::SQLite), sqliteInsert(zeiten, Operation::Insert)),
        QStringLiteral("CREATE TRIGGER ZeitenGeaendert AFTER UPDATE ON Zeiten WHEN %1 BEGIN %2 END")
            .arg(auditedUpdate(Engine::SQLite, noteGiven, Departure::NeverBooked),
                 sqliteInsert(zeiten, Operation::Update)),
    };
}

// What the clock's role is refused, in the words its window shows.
const QString clockInsertsArrivals
    = QStringLiteral("Die Stempeluhr legt nur ein Kommen an (anwesend, ohne Gehen); jeden anderen "
                     "Datensatz legt das Büro an");
const QString clockKeepsClosedRecords
    = QStringLiteral("Dieser Datensatz ist schon abgeschlossen (sein Gehen ist gebucht oder vom "
                     "Büro eingetragen); die Stempeluhr ändert ihn nicht mehr. Es wurde nichts "
                     "gebucht: bitte im Büro melden");
const QString clockBooksDepartures
    = QStringLiteral("Die Stempeluhr bucht an einem offenen Datensatz nur das Gehen; jede andere "
                     "Änderung macht das Büro");
const QString clockDeletesNothing
    = QStringLiteral("Die Stempeluhr löscht keine Datensätze; das macht das Büro");

// A role that may not give a change note (the clock's, as the recipe makes it) inserts only
// a plain arrival and books only the departure of a record never closed; a departure sent
// again after its answer was lost changes nothing and passes. The guard runs with the rights
// of whoever makes the change, so that the right it asks for is theirs.
QStringList postgresqlClockGuard(const QString &schema)
{
    QStringList others;
    for (const Column &column : zeitenColumns) {
        if (!column.departure)
            others << distinct(Engine::PostgreSQL, QLatin1String(column.name));
    }
    return {
        QStringLiteral("CREATE FUNCTION ZeitenNurBuchungen() RETURNS trigger LANGUAGE plpgsql "
                       "SET search_path = %1, pg_temp AS $body$\n"
                       "BEGIN\n"
                       "  IF has_function_privilege('%2', 'EXECUTE') THEN\n"
                       "    IF TG_OP = 'DELETE' THEN\n      RETURN OLD;\n    END IF;\n"
                       "    RETURN NEW;\n"
                       "  END IF;\n"
                       "  IF TG_OP = 'INSERT' THEN\n"
                       "    IF %3 THEN\n      RETURN NEW;\n    END IF;\n"
                       "    RAISE EXCEPTION USING MESSAGE = '%4';\n"
                       "  ELSIF TG_OP = 'UPDATE' THEN\n"
                       "    IF NEW IS NOT DISTINCT FROM OLD THEN\n      RETURN NEW;\n    END IF;\n"
                       "    IF OLD.Anwesend IS NOT TRUE OR OLD.Zeitgeht IS NOT NULL THEN\n"
                       "      RAISE EXCEPTION USING MESSAGE = '%5';\n"
                       "    END IF;\n"
                       "    IF NEW.Anwesend IS NOT FALSE OR NEW.Zeitgeht IS NULL OR %6 THEN\n"
                       "      RAISE EXCEPTION USING MESSAGE = '%7';\n"
                       "    END IF;\n"
                       "    RETURN NEW;\n"
                       "  END IF;\n"
                       "  RAISE EXCEPTION USING MESSAGE = '%8';\n"
                       "END\n$body$")
            .arg(schema, noteSignature, plainArrival(Engine::PostgreSQL), clockInsertsArrivals,
                 clockKeepsClosedRecords, others.join(QStringLiteral(" OR ")), clockBooksDepartures,
                 clockDeletesNothing),
        QStringLiteral("REVOKE ALL ON FUNCTION ZeitenNurBuchungen() FROM PUBLIC"),
        QStringLiteral("CREATE TRIGGER ZeitenNurBuchungen BEFORE INSERT OR UPDATE OR DELETE ON "
                       "Zeiten FOR EACH ROW EXECUTE FUNCTION ZeitenNurBuchungen()"),
    };
}

// A table whose rows lie on days: a record on the day of its arrival, as the account counts
// it; an absence from its first to its last day.
struct DayTable
{
    const AuditedTable &table;
    const char *from;
    const char *to;
    QString refusal;
};

const DayTable settledTables[] = {
    {zeiten, "Zeitkommt", "Zeitkommt",
     QStringLiteral("Ein Datensatz eines abgerechneten Monats (Lohnexport) wird nicht geändert; "
                    "dafür wird zuerst der Abschluss des Monats aufgehoben")},
    {abwesenheiten, "Von", "Bis",
     QStringLiteral("Eine Abwesenheit in einem abgerechneten Monat (Lohnexport) wird nicht "
                    "geändert; dafür wird zuerst der Abschluss des Monats aufgehoben")},
};

// Whether a settled month holds a day from `from` to `to` (date-time values). A month is
// kept as its first day; it ends where the next begins.
QString settledBetween(Engine engine, const QString &from, const QString &to)
{
    if (engine == Engine::SQLite)
        return QStringLiteral("EXISTS (SELECT 1 FROM Monatsabschluesse m WHERE m.Monat <= %2 AND "
                              "%1 < julianday(date(m.Monat + 2415018.5, '+1 month')) - 2415018.5)")
            .arg(from, to);
    return QStringLiteral("MonatAbgerechnet(%1, %2)").arg(from, to);
}

// The guard of one table's days in settled months.
QStringList settledMonthGuard(Engine engine, const QString &schema, const DayTable &guarded)
{
    QStringList statements;
    const QString name = QLatin1String(guarded.table.name);
    const auto settled = [&](const char *row) {
        return settledBetween(
            engine, QStringLiteral("%1.%2").arg(QLatin1String(row), QLatin1String(guarded.from)),
            QStringLiteral("%1.%2").arg(QLatin1String(row), QLatin1String(guarded.to)));
    };
    if (engine == Engine::SQLite) {
        QStringList changed;
        for (const Column &column : guarded.table)
            changed << distinct(engine, QLatin1String(column.name));
        const QString refuse
            = QStringLiteral("BEGIN SELECT RAISE(ABORT, '%1'); END").arg(guarded.refusal);
        statements << QStringLiteral("CREATE TRIGGER %1AbgerechnetAnlegen BEFORE INSERT ON %1 "
                                     "WHEN %2 %3")
                          .arg(name, settled("NEW"), refuse)
                   << QStringLiteral("CREATE TRIGGER %1AbgerechnetAendern BEFORE UPDATE ON %1 "
                                     "WHEN (%2) AND (%3 OR %4) %5")
                          .arg(name, changed.join(QStringLiteral(" OR ")), settled("OLD"),
                               settled("NEW"), refuse)
                   << QStringLiteral("CREATE TRIGGER %1AbgerechnetLoeschen BEFORE DELETE ON %1 "
                                     "WHEN %2 %3")
                          .arg(name, settled("OLD"), refuse);
        return statements;
    }
    statements
        << QStringLiteral("CREATE FUNCTION %1AbgerechnetBleibt() RETURNS trigger LANGUAGE "
                          "plpgsql SECURITY DEFINER SET search_path = %2, pg_temp AS $body$\n"
                          "BEGIN\n"
                          "  IF TG_OP = 'UPDATE' THEN\n"
                          "    IF NEW IS NOT DISTINCT FROM OLD THEN\n"
                          "      RETURN NEW;\n"
                          "    END IF;\n"
                          "  END IF;\n"
                          "  IF TG_OP <> 'INSERT' THEN\n"
                          "    IF %3 THEN\n"
                          "      RAISE EXCEPTION USING MESSAGE = '%5';\n"
                          "    END IF;\n"
                          "  END IF;\n"
                          "  IF TG_OP <> 'DELETE' THEN\n"
                          "    IF %4 THEN\n"
                          "      RAISE EXCEPTION USING MESSAGE = '%5';\n"
                          "    END IF;\n"
                          "    RETURN NEW;\n"
                          "  END IF;\n"
                          "  RETURN OLD;\n"
                          "END\n$body$")
               .arg(name, schema, settled("OLD"), settled("NEW"), guarded.refusal)
        << QStringLiteral("REVOKE ALL ON FUNCTION %1AbgerechnetBleibt() FROM PUBLIC").arg(name)
        << QStringLiteral("CREATE TRIGGER %1AbgerechnetBleibt BEFORE INSERT OR UPDATE OR "
                          "DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION %1AbgerechnetBleibt()")
               .arg(name);
    return statements;
}

// The month whose payroll was exported keeps its records and absences, whoever would change
// them; an update that changes nothing passes.
QStringList settledMonthGuards(Engine engine, const QString &schema)
{
    QStringList statements;
    if (engine == Engine::PostgreSQL)
        statements
            << QStringLiteral(
                   "CREATE FUNCTION MonatAbgerechnet(double precision, double precision) RETURNS "
                   "boolean LANGUAGE sql STABLE SET search_path = %1, pg_temp AS $body$ "
                   "SELECT EXISTS (SELECT 1 FROM Monatsabschluesse m WHERE m.Monat <= $2 AND $1 < "
                   "(date '1899-12-30' + m.Monat::integer + interval '1 month')::date "
                   "- date '1899-12-30') $body$")
                   .arg(schema)
            << QStringLiteral("REVOKE ALL ON FUNCTION MonatAbgerechnet(double precision, "
                              "double precision) FROM PUBLIC");
    for (const DayTable &guarded : settledTables)
        statements += settledMonthGuard(engine, schema, guarded);
    return statements;
}

} // namespace

QString createTable(Engine engine)
{
    if (engine == Engine::SQLite)
        return QStringLiteral("CREATE TABLE Aenderungen ("
                              "ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "Tabelle TEXT NOT NULL, "
                              "DatensatzID INTEGER NOT NULL, "
                              "Vorgang TEXT NOT NULL CHECK (Vorgang IN ('insert', 'update', "
                              "'delete')), "
                              "Spalte TEXT NOT NULL, "
                              "AlterWert TEXT, "
                              "NeuerWert TEXT, "
                              "Grund TEXT, "
                              "Benutzer TEXT, "
                              "Programm TEXT, "
                              "Rolle TEXT, "
                              "ZeitpunktUTC DOUBLE NOT NULL)");
    return QStringLiteral("CREATE TABLE Aenderungen ("
                          "ID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                          "Tabelle text NOT NULL, "
                          "DatensatzID integer NOT NULL, "
                          "Vorgang text NOT NULL CHECK (Vorgang IN ('insert', 'update', "
                          "'delete')), "
                          "Spalte text NOT NULL, "
                          "AlterWert text, "
                          "NeuerWert text, "
                          "Grund text, "
                          "Benutzer text, "
                          "Programm text, "
                          "Rolle text, "
                          "ZeitpunktUTC double precision NOT NULL)");
}

QStringList createTriggers(Engine engine, const QString &schema)
{
    QStringList statements {QStringLiteral("CREATE INDEX AenderungenDatensatz ON Aenderungen "
                                           "(Tabelle, DatensatzID)")};
    statements += engine == Engine::SQLite ? sqliteTriggers() : postgresqlTriggers(schema);
    return statements;
}

QStringList createEmployeeTriggers(Engine engine, const QString &schema)
{
    return engine == Engine::SQLite ? sqliteEmployeeTriggers() : postgresqlEmployeeTriggers(schema);
}

QStringList createAccountTriggers(Engine engine, const QString &schema)
{
    QStringList statements;
    for (const AuditedTable &table : accountTables)
        statements += engine == Engine::SQLite ? sqliteTableTriggers(table)
                                               : postgresqlTableTriggers(table, schema);
    statements
        += engine == Engine::SQLite ? sqliteSettingTriggers() : postgresqlSettingTriggers(schema);
    return statements;
}

QStringList createNoteContext(Engine engine, const QString &schema)
{
    return engine == Engine::SQLite ? sqliteNoteContext() : postgresqlNoteContext(schema);
}

QStringList createGuards(Engine engine, const QString &schema)
{
    QStringList statements;
    if (engine == Engine::PostgreSQL)
        statements += postgresqlClockGuard(schema);
    statements += settledMonthGuards(engine, schema);
    return statements;
}

QStringList createBreakRuleTriggers(Engine engine, const QString &schema)
{
    QStringList statements;
    for (const AuditedTable &table : breakRuleTables)
        statements += engine == Engine::SQLite
            ? sqliteTableTriggers(table)
            : postgresqlTableTriggers(table, schema, NoteSource::ContextTable);
    return statements;
}

QStringList createAbsenceHourTriggers(Engine engine, const QString &schema)
{
    if (engine == Engine::PostgreSQL)
        return {postgresqlFunction(QStringLiteral("AbwesenheitenProtokollieren"),
                                   abwesenheitenWithHours, schema, NoteSource::ContextTable)};
    // The table was made anew, and its triggers went with the old one.
    const DayTable &absences = settledTables[1];
    return sqliteTableTriggers(abwesenheitenWithHours)
        + settledMonthGuard(engine, schema,
                            {abwesenheitenWithHours, absences.from, absences.to, absences.refusal});
}

QStringList createVersionSevenTriggers(Engine engine, const QString &schema)
{
    QStringList statements;
    for (const AuditedTable &table : versionSevenTables)
        statements += engine == Engine::SQLite
            ? sqliteTableTriggers(table)
            : postgresqlTableTriggers(table, schema, NoteSource::ContextTable);
    if (engine == Engine::SQLite) {
        for (const char *suffix : {"Angelegt", "Geaendert", "Geloescht"})
            statements << QStringLiteral("DROP TRIGGER Anfangssaldo%1").arg(QLatin1String(suffix));
        statements += sqliteTableTriggers(anfangssaldoV7);
    } else {
        // The triggers stay; the function they run writes the new columns as well.
        statements << postgresqlFunction(QStringLiteral("AnfangssaldoProtokollieren"),
                                         anfangssaldoV7, schema, NoteSource::ContextTable);
    }
    return statements;
}

QStringList createVersionEightTriggers(Engine engine, const QString &schema)
{
    if (engine == Engine::SQLite) {
        QStringList statements;
        for (const char *suffix : {"Angelegt", "Geaendert", "Geloescht"})
            statements << QStringLiteral("DROP TRIGGER Mitarbeiter%1").arg(QLatin1String(suffix));
        return statements + sqliteTableTriggers(mitarbeiterV8) + sqliteTableTriggers(lohnexport);
    }
    // The triggers on Mitarbeiter stay; the function they run writes the new column as well.
    return QStringList {postgresqlFunction(QStringLiteral("MitarbeiterProtokollieren"),
                                           mitarbeiterV8, schema, NoteSource::ContextTable)}
    + postgresqlTableTriggers(lohnexport, schema, NoteSource::ContextTable);
}

QStringList createVersionNineTriggers(Engine engine, const QString &schema)
{
    if (engine == Engine::SQLite)
        return sqliteTableTriggers(antraege);
    return postgresqlTableTriggers(antraege, schema, NoteSource::ContextTable)
        + postgresqlTableTriggers(pins, schema, NoteSource::ContextTable);
}

} // namespace Schema::Audit

namespace AuditContext {

using namespace Schema::Audit;

void begin(const QSqlDatabase &db, const ChangeNote &note)
{
    if (note.reason.trimmed().isEmpty())
        throw Failure(QStringLiteral("Eine Änderung braucht einen Grund"));
    if (Database::engineOf(db) == Database::Engine::SQLite) {
        Database::execute(db, QStringLiteral("delete from %1").arg(sqliteContext));
        Database::execute(db,
                          QStringLiteral("insert into %1 (Grund, Benutzer, Programm, ZeitpunktUTC)"
                                         " values (?, ?, ?, ?)")
                              .arg(sqliteContext),
                          {note.reason, note.user, note.program, note.momentUtc});
        return;
    }
    // A role that may not give notes is refused here, before it changes anything.
    Database::execute(db, QStringLiteral("select Aenderungsnotiz(?, ?, ?)"),
                      {note.reason, note.user, note.program});
}

void end(const QSqlDatabase &db)
{
    if (Database::engineOf(db) == Database::Engine::SQLite) {
        Database::execute(db, QStringLiteral("delete from %1").arg(sqliteContext));
        return;
    }
    Database::execute(db, QStringLiteral("select Aenderungsnotiz(null, null, null)"));
}

} // namespace AuditContext

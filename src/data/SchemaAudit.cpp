#include "SchemaAudit.h"

#include "Failure.h"
#include "Schema.h"

#include <QVariant>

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

// Whether an update is anything but the clock's departure of an open record.
QString auditedUpdate(Engine engine, const QString &noteGiven)
{
    QStringList conditions {noteGiven,
                            engine == Engine::SQLite ? QStringLiteral("OLD.Anwesend IS NOT 1")
                                                     : QStringLiteral("OLD.Anwesend IS NOT TRUE")};
    for (const Column &column : zeitenColumns) {
        if (!column.departure)
            conditions << distinct(engine, QLatin1String(column.name));
    }
    return conditions.join(QStringLiteral(" OR "));
}

enum class Operation { Insert, Update, Delete };

// The rows of one change: number, column, old and new value as text, and whether the
// column changed (for an insert or a delete: whether it holds a value).
QString changedColumns(Engine engine, Operation operation)
{
    QStringList rows;
    int number = 0;
    for (const Column &column : zeitenColumns) {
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
QString sqliteInsert(Operation operation)
{
    const QString record
        = operation == Operation::Insert ? QStringLiteral("NEW.ID") : QStringLiteral("OLD.ID");
    return QStringLiteral("INSERT INTO Aenderungen (%1) "
                          "SELECT 'Zeiten', %2, '%3', w.Spalte, w.Alt, w.Neu, k.Grund, "
                          "k.Benutzer, k.Programm, NULL, "
                          "coalesce(k.ZeitpunktUTC, julianday('now') - 2415018.5) "
                          "FROM %4 AS w LEFT JOIN %5 AS k "
                          "ON k.rowid = (SELECT min(rowid) FROM %5) "
                          "WHERE w.Anders ORDER BY w.Nr;")
        .arg(auditColumns, record, operationName(operation),
             changedColumns(Engine::SQLite, operation), sqliteContext);
}

QStringList sqliteTriggers()
{
    const QString noteGiven = QStringLiteral("EXISTS (SELECT 1 FROM %1)").arg(sqliteContext);
    return {
        QStringLiteral("CREATE TABLE %1 (Grund TEXT NOT NULL, Benutzer TEXT, Programm TEXT, "
                       "ZeitpunktUTC DOUBLE NOT NULL)")
            .arg(sqliteContext),
        QStringLiteral("CREATE TRIGGER ZeitenAngelegt AFTER INSERT ON Zeiten WHEN %1 BEGIN %2 END")
            .arg(noteGiven, sqliteInsert(Operation::Insert)),
        QStringLiteral("CREATE TRIGGER ZeitenGeaendert AFTER UPDATE ON Zeiten WHEN %1 BEGIN %2 END")
            .arg(auditedUpdate(Engine::SQLite, noteGiven), sqliteInsert(Operation::Update)),
        QStringLiteral("CREATE TRIGGER ZeitenGeloescht AFTER DELETE ON Zeiten BEGIN %1 END")
            .arg(sqliteInsert(Operation::Delete)),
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

QString postgresqlInsert(Operation operation)
{
    const QString record
        = operation == Operation::Insert ? QStringLiteral("NEW.ID") : QStringLiteral("OLD.ID");
    return QStringLiteral("INSERT INTO Aenderungen (%1) "
                          "SELECT 'Zeiten', %2, '%3', w.Spalte, w.Alt, w.Neu, note_reason, "
                          "note_user, note_program, session_user, note_moment "
                          "FROM %4 WHERE w.Anders ORDER BY w.Nr;")
        .arg(auditColumns, record, operationName(operation),
             changedColumns(Engine::PostgreSQL, operation));
}

QString setting(const QString &name)
{
    return QStringLiteral("nullif(current_setting('%1', true), '')").arg(name);
}

QStringList postgresqlTriggers(const QString &schema)
{
    const QString noteGiven
        = QStringLiteral("coalesce(current_setting('%1', true), '') <> ''").arg(settingReason);
    // The function runs with its owner's rights, the owner of the audit table: a restricted
    // role (the clock's) adds rows only through it, and nothing else of the table is open to
    // such a role. Its search path is fixed, so no other schema can slip a table in.
    const QString function
        = QStringLiteral("CREATE FUNCTION ZeitenProtokollieren() RETURNS trigger LANGUAGE plpgsql "
                         "SECURITY DEFINER SET search_path = %1, pg_temp AS $body$\n"
                         "DECLARE\n"
                         "  note_reason text := %2;\n"
                         "  note_user text := %3;\n"
                         "  note_program text := coalesce(%4, %5);\n"
                         "  note_moment double precision := coalesce(%6::double precision, "
                         "extract(epoch from now()) / 86400 + 25569);\n"
                         "BEGIN\n"
                         "  IF TG_OP = 'INSERT' THEN\n    %7\n    RETURN NEW;\n"
                         "  ELSIF TG_OP = 'UPDATE' THEN\n    %8\n    RETURN NEW;\n"
                         "  END IF;\n  %9\n  RETURN OLD;\n"
                         "END\n$body$")
              .arg(schema, setting(settingReason), setting(settingUser), setting(settingProgram),
                   setting(QStringLiteral("application_name")), setting(settingMoment),
                   postgresqlInsert(Operation::Insert), postgresqlInsert(Operation::Update),
                   postgresqlInsert(Operation::Delete));
    return {
        function,
        QStringLiteral("REVOKE ALL ON FUNCTION ZeitenProtokollieren() FROM PUBLIC"),
        QStringLiteral("CREATE TRIGGER ZeitenAngelegt AFTER INSERT ON Zeiten FOR EACH ROW "
                       "WHEN (%1) EXECUTE FUNCTION ZeitenProtokollieren()")
            .arg(noteGiven),
        QStringLiteral("CREATE TRIGGER ZeitenGeaendert AFTER UPDATE ON Zeiten FOR EACH ROW "
                       "WHEN (%1) EXECUTE FUNCTION ZeitenProtokollieren()")
            .arg(auditedUpdate(Engine::PostgreSQL, noteGiven)),
        QStringLiteral("CREATE TRIGGER ZeitenGeloescht AFTER DELETE ON Zeiten FOR EACH ROW "
                       "EXECUTE FUNCTION ZeitenProtokollieren()"),
        // Only the owner may change or delete rows: nobody else is granted anything but
        // reading (see the role recipe).
        QStringLiteral("REVOKE ALL ON Aenderungen FROM PUBLIC"),
    };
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

} // namespace Schema::Audit

namespace AuditContext {

using namespace Schema::Audit;

void begin(const QSqlDatabase &db, const ChangeNote &note)
{
    if (note.reason.trimmed().isEmpty())
        throw Failure(QStringLiteral("Eine Änderung braucht einen Grund"));
    const QString moment = QString::number(note.momentUtc, 'g', 17);
    if (Database::engineOf(db) == Database::Engine::SQLite) {
        Database::execute(db, QStringLiteral("delete from %1").arg(sqliteContext));
        Database::execute(db,
                          QStringLiteral("insert into %1 (Grund, Benutzer, Programm, ZeitpunktUTC)"
                                         " values (?, ?, ?, ?)")
                              .arg(sqliteContext),
                          {note.reason, note.user, note.program, note.momentUtc});
        return;
    }
    Database::execute(db,
                      QStringLiteral("select set_config('%1', ?, true), set_config('%2', ?, true),"
                                     " set_config('%3', ?, true), set_config('%4', ?, true)")
                          .arg(settingReason, settingUser, settingProgram, settingMoment),
                      {note.reason, note.user, note.program, moment});
}

void end(const QSqlDatabase &db)
{
    if (Database::engineOf(db) == Database::Engine::SQLite) {
        Database::execute(db, QStringLiteral("delete from %1").arg(sqliteContext));
        return;
    }
    Database::execute(
        db,
        QStringLiteral("select set_config('%1', '', true), set_config('%2', '', true),"
                       " set_config('%3', '', true), set_config('%4', '', true)")
            .arg(settingReason, settingUser, settingProgram, settingMoment));
}

} // namespace AuditContext

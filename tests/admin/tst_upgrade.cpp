// Schema versions: upgrade of the databases that exist out there, the settings, the clock on
// every version, and the PostgreSQL role recipe.

#include "clock/Tfmain.h"
#include "data/Configuration.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/Schema.h"
#include "data/TData.h"
#include "data/WallClock.h"
#include "office/audit/AuditTrail.h"
#include "office/common/OfficeTime.h"
#include "support/MachineTimeZone.h"
#include "support/OfficeSupport.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrl>
#include <QtTest/QTest>

using TestSupport::dbOptions;
using TestSupport::TestDatabase;
using TestSupport::ToolRun;

namespace {

bool isSQLite()
{
    return TestSupport::engine() == Database::Engine::SQLite;
}

// The office works on Tuesday, 10 March 2026, at 09:00 in Berlin.
const QDateTime officeNow(QDate(2026, 3, 10), QTime(9, 0), QTimeZone("Europe/Berlin"));

// The whole of zeiterfassung-admin, run in this process.
ToolRun runTool(const QStringList &arguments)
{
    // Every command runs as user "ilka" with a clock that always returns officeNow. The tool's own
    // moment for any change is therefore Tuesday 10 March 2026, 09:00 in Berlin, whatever the real
    // time is.
    return TestSupport::runAdmin(arguments,
                                 ChangeContext {QStringLiteral("ilka"), [] { return officeNow; }});
}

// The failure message carries the status, the expected status, and the tool's stdout and stderr,
// so a wrong exit shows what the tool said. do/while(false) makes the macro one statement after an
// unbraced if. `run` is evaluated several times, so pass a variable, not a call.
#define ZE_COMPARE_RUN(run, expected)                                                              \
    do {                                                                                           \
        if ((run).status != (expected))                                                            \
            QFAIL(qPrintable(QStringLiteral("status %1, expected %2\nout: %3\nerr: %4")            \
                                 .arg((run).status)                                                \
                                 .arg(expected)                                                    \
                                 .arg((run).out, (run).err)));                                     \
    } while (false)

// The clock's window, opened at `when` for `logon`; press() is OK. What it said is kept.
struct ClockWindow
{
    // Everything the window would have shown, in order: its own messages and every Failure caught
    // by runHandler or press().
    QStringList messages;
    // Declared before window because members are built in declaration order and window is built on
    // this data module; it is also destroyed after the window.
    TData data;
    // Built only at the end of the constructor, once the data module is created and the seams are
    // filled in.
    std::unique_ptr<Tfmain> window;

    // The order matters: DataModuleCreate before the form is built on the data, and FormCreate
    // only after the form exists.
    ClockWindow(const QString &executable, const QString &logon, const QDateTime &when)
        : data(executable, [] {})
    {
        data.DataModuleCreate();
        ClockSeams seams;
        // The seams replace the clock's outside world: a fixed moment, a fixed logon, messages
        // collected instead of shown. requestEnd does nothing, so the window stays after a
        // booking.
        seams.now = [when] { return when; };
        seams.logonName = [logon] { return logon; };
        // The lambdas here capture `this`, so a ClockWindow must stay where it was constructed;
        // moving it would leave the seams pointing at the old object.
        seams.showMessage = [this](const QString &text) { messages << text; };
        seams.requestEnd = [] {};
        // Runs each handler the way the running program does: a Failure becomes one more message
        // instead of ending the run.
        seams.runHandler = [this](const std::function<void()> &handler) {
            try {
                handler();
            } catch (const Failure &failure) {
                messages << failure.message();
            }
        };
        window = std::make_unique<Tfmain>(data, seams);
        window->FormCreate();
    }

    // The direction the form offers. The tests below expect "Kommt" when the employee has no open
    // record and "Geht" when one is open.
    QString richtung() const { return window->Richtung->currentText(); }
    // As the program runs the handler: a failure is shown, and the window stays.
    void press()
    {
        try {
            // The OK button's handler; it books whatever richtung() showed.
            window->BitBtn1Click();
        } catch (const Failure &failure) {
            messages << failure.message();
        }
    }
};

// The outcome of one clock session: its messages, and the direction it offered before OK was
// pressed.
struct ClockRun
{
    QStringList messages;
    QString richtung;
};

// The clock started and OK pressed at once.
ClockRun bookWithTheClock(const QString &executable, const QString &logon, const QDateTime &when)
{
    // A new window for each call, destroyed on return, so every booking starts like a fresh launch
    // of the clock.
    ClockWindow clock(executable, logon, when);
    // Read before press(), because the booking decides the direction the next session offers, and
    // the test needs the one this session offered.
    const QString richtung = clock.richtung();
    clock.press();
    return {clock.messages, richtung};
}

// The schema's objects by kind and name, the way both engines list them: what init makes
// and what upgrade makes must be alike.
QStringList schemaObjects(QSqlDatabase db)
{
    // Each object comes out as "kind name", so two databases compare as sorted string lists.
    QSqlQuery query(db);
    // On SQLite, sqlite_master lists every table, index and trigger with its type, minus the
    // engine's own sqlite_ objects. On PostgreSQL three catalogs are joined. Primary-key indexes
    // named *_pkey and internal triggers are left out, so the list matches what SQLite shows.
    // Names are lowered, because SQLite keeps the case they were created with.
    const QString statement = isSQLite()
        ? QStringLiteral("select type || ' ' || lower(name) from sqlite_master"
                         " where name not like 'sqlite_%' order by 1")
        : QStringLiteral(
            "select 'table ' || tablename from pg_tables where schemaname = current_schema()"
            " union all select 'index ' || indexname from pg_indexes"
            " where schemaname = current_schema() and indexname not like '%_pkey'"
            " union all select 'trigger ' || lower(tgname) from pg_trigger"
            " where not tgisinternal order by 1");
    QStringList objects;
    // A failed query yields a one-element list holding the error text, so a comparison fails and
    // shows why, instead of two empty lists passing.
    if (!query.exec(statement))
        return {query.lastError().text()};
    while (query.next())
        objects << query.value(0).toString();
    return objects;
}

// The kind of existing database the upgrade starts from. ByHand starts with no tables at all. Both
// FirstInit kinds start from the version-one tables; the others start from their own version.
enum class Origin {
    ByHand,
    FirstInit,
    FirstInitWithAuditTable,
    VersionTwo,
    VersionThree,
    VersionFour,
    VersionFive,
    VersionSix
};

// The columns of a table, in lower case and in order.
QStringList columnsOf(TestDatabase &db, const QString &table)
{
    // The driver's record of the table. A table it does not know gives an empty record, and so an
    // empty list.
    QStringList names;
    const QSqlRecord record = db.connection().record(table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    return names;
}

// The clock's two tables as an old installation made them by hand: no index, no lengths,
// serial IDs.
void makeTablesByHand(TestDatabase &db)
{
    // SQLite keeps the mixed-case names and an INTEGER PRIMARY KEY. PostgreSQL gets lower-case
    // names, serial IDs and varchar(50) columns. Neither branch makes an index, a version setting
    // or a trigger.
    if (isSQLite()) {
        db.execute("CREATE TABLE Mitarbeiter (ID INTEGER PRIMARY KEY, Vorname TEXT, "
                   "Nachname TEXT, logon TEXT)");
        db.execute("CREATE TABLE Zeiten (ID INTEGER PRIMARY KEY, MAid INTEGER, Anwesend BOOLEAN, "
                   "Zeitkommt DOUBLE, Zeitgeht DOUBLE, Bemerkung TEXT, KorrekturKommt INTEGER, "
                   "Korrekturgeht INTEGER, typgeht INTEGER, Bemerkung2 TEXT)");
    } else {
        db.execute("create table mitarbeiter (id serial primary key, vorname varchar(50), "
                   "nachname varchar(50), logon varchar(50))");
        db.execute("create table zeiten (id serial primary key, maid integer, anwesend boolean, "
                   "zeitkommt float8, zeitgeht float8, bemerkung varchar(50), "
                   "korrekturkommt integer, korrekturgeht integer, typgeht integer, "
                   "bemerkung2 varchar(50))");
    }
}

// The audit table that the office made on its first change before the schema had versions,
// with the two rows of one close; their moment is the office machine's wall clock.
void addFirstAuditTable(TestDatabase &db, int zeitenId)
{
    // Old layout: the row is identified by zeitenid, and the moment is a plain double. The current
    // table is addressed below through tabelle, datensatzid, vorgang and zeitpunktutc, so the
    // upgrade has to carry these rows over.
    db.execute(isSQLite() ? QStringLiteral("create table Aenderungen (id integer primary key "
                                           "autoincrement, zeitenid integer not null, spalte "
                                           "varchar(30) not null, alterwert varchar(50), "
                                           "neuerwert varchar(50), grund text not null, benutzer "
                                           "varchar(128) not null, zeitpunkt double precision "
                                           "not null)")
                          : QStringLiteral("create table Aenderungen (id integer generated by "
                                           "default as identity primary key, zeitenid integer "
                                           "not null, spalte varchar(30) not null, alterwert "
                                           "varchar(50), neuerwert varchar(50), grund text not "
                                           "null, benutzer varchar(128) not null, zeitpunkt "
                                           "double precision not null)"));
    // A QDateTime without a zone, which is the machine's wall clock as the comment above says.
    // After an upgrade with --timezone Europe/Berlin, the history shows it as "Di 10.03.2026
    // 09:00:00".
    const double moment = DateTimeValue::fromDateTime(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    // Two rows for one close: Zeitgeht from null to 17:00, and Anwesend from ja to nein. The
    // upgrade reports taking over exactly these 2 entries.
    db.execute("insert into aenderungen (zeitenid, spalte, alterwert, neuerwert, grund, benutzer,"
               " zeitpunkt) values (?, 'Zeitgeht', null, '2026-03-09 17:00:00', 'vergessen',"
               " 'ilka', ?)",
               {zeitenId, moment});
    db.execute("insert into aenderungen (zeitenid, spalte, alterwert, neuerwert, grund, benutzer,"
               " zeitpunkt) values (?, 'Anwesend', 'ja', 'nein', 'vergessen', 'ilka', ?)",
               {zeitenId, moment});
}

// The schema version as text, or the Failure's message, so a QCOMPARE against a number shows why
// the version could not be read.
QString versionOf(TestDatabase &db)
{
    try {
        return QString::number(Schema::version(db.connection()));
    } catch (const Failure &failure) {
        return failure.message();
    }
}

} // namespace

class tst_Upgrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZE_INIT_ENGINE(); }
    void upgradeOfOldDatabases_data();
    void upgradeOfOldDatabases();
    void upgradeRefusals_data();
    void upgradeRefusals();
    void newerDatabase();
    void settings();
    void roleRecipe();
    void roleAttacks();
};

// One row per kind of database in use, from tables made by hand to each versioned init before the
// current one.
void tst_Upgrade::upgradeOfOldDatabases_data()
{
    QTest::addColumn<Origin>("origin");
    QTest::newRow("the clock's tables made by hand") << Origin::ByHand;
    QTest::newRow("made by the first init") << Origin::FirstInit;
    QTest::newRow("first init, with the office's first audit table")
        << Origin::FirstInitWithAuditTable;
    QTest::newRow("made by init of version 2") << Origin::VersionTwo;
    QTest::newRow("made by init of version 3") << Origin::VersionThree;
    QTest::newRow("made by init of version 4") << Origin::VersionFour;
    QTest::newRow("made by init of version 5") << Origin::VersionFive;
    QTest::newRow("made by init of version 6") << Origin::VersionSix;
}

void tst_Upgrade::upgradeOfOldDatabases()
{
    QFETCH(Origin, origin);

    // Both FirstInit kinds use the version-one tables; ByHand uses none, and makeTablesByHand
    // fills them in below.
    TestDatabase db(origin == Origin::ByHand             ? TestDatabase::Tables::None
                        : origin == Origin::VersionTwo   ? TestDatabase::Tables::VersionTwo
                        : origin == Origin::VersionThree ? TestDatabase::Tables::VersionThree
                        : origin == Origin::VersionFour  ? TestDatabase::Tables::VersionFour
                        : origin == Origin::VersionFive  ? TestDatabase::Tables::VersionFive
                        : origin == Origin::VersionSix   ? TestDatabase::Tables::VersionSix
                                                         : TestDatabase::Tables::VersionOne);
    // The version the tool should report before the upgrade. A hand-made database has no version
    // recorded, and still reads as "1", as the check after the first clock bookings shows.
    const QString from = origin == Origin::VersionTwo ? QStringLiteral("2")
        : origin == Origin::VersionThree              ? QStringLiteral("3")
        : origin == Origin::VersionFour               ? QStringLiteral("4")
        : origin == Origin::VersionFive               ? QStringLiteral("5")
        : origin == Origin::VersionSix                ? QStringLiteral("6")
                                                      : QStringLiteral("1");
    if (origin == Origin::ByHand)
        makeTablesByHand(db);
    // One finished day for anna, Monday 08:00–17:00. Its ID is used for the history checks and the
    // later changes.
    TestSupport::ZeitenRow closed;
    closed.maid = db.addEmployee("anna", "Anna", "Berg");
    closed.anwesend = false;
    closed.zeitkommt = *OfficeTime::parse("2026-03-09 08:00");
    closed.zeitgeht = *OfficeTime::parse("2026-03-09 17:00");
    const int closedId = db.addZeiten(closed);
    if (origin == Origin::FirstInitWithAuditTable)
        addFirstAuditTable(db, closedId);
    // The ini that the clock reads beside its executable points at this database. The returned
    // path is what ClockWindow is given.
    const QString exe = TestSupport::writeIni(db.directory(), db.main(), db.password());
    // The schema before any clock booking, to show below that the clock changes nothing in it.
    const QStringList objectsBefore = schemaObjects(db.connection());

    // The clock books on the old schema and changes nothing of it.
    const QDateTime monday(QDate(2026, 3, 9), QTime(18, 0));
    // At 18:00 anna's only record is closed, so the clock offers "Kommt" and opens a new one.
    // Thirty minutes later it offers "Geht" and closes that one, which gives 2 records in all.
    ClockRun clock = bookWithTheClock(exe, "anna", monday);
    QCOMPARE(clock.messages, QStringList());
    QCOMPARE(clock.richtung, QStringLiteral("Kommt"));
    clock = bookWithTheClock(exe, "anna", monday.addSecs(1800));
    QCOMPARE(clock.messages, QStringList());
    QCOMPARE(clock.richtung, QStringLiteral("Geht"));
    QCOMPARE(db.zeiten().size(), 2);
    QCOMPARE(schemaObjects(db.connection()), objectsBefore);
    QCOMPARE(versionOf(db), from);

    // Every office command stops before it does anything and says what to do.
    for (const QStringList &command :
         {QStringList {"open"}, QStringList {"history", QString::number(closedId)},
          QStringList {"employee", "list"}, QStringList {"settings"}}) {
        const ToolRun run = runTool(command + dbOptions(db));
        ZE_COMPARE_RUN(run, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Die Datenbank hat Schemaversion %1, dieses "
                                                 "Programm braucht Version %2: bitte zuerst "
                                                 "'zeiterfassung-admin upgrade' ausführen")
                                      .arg(from)
                                      .arg(Schema::currentVersion)),
                 qPrintable(run.err));
    }

    db.disconnect();
    // One run brings the schema from `from` to the current version. The first line of stdout names
    // both versions, and one line follows for each step taken.
    ToolRun run = runTool(QStringList {"upgrade", "--timezone", "Europe/Berlin"} + dbOptions(db));
    ZE_COMPARE_RUN(run, 0);
    QVERIFY2(run.out.startsWith(QStringLiteral("Schemaversion %1 auf %2 gebracht:\n")
                                    .arg(from)
                                    .arg(Schema::currentVersion)),
             qPrintable(run.out));
    // Each step's line appears only when the start predates it. From "4", for example, the lines
    // for AbwesenheitenEinmal and Pausenregeln appear, but not those for AusgetretenAb or the
    // account tables. The zone line appears only from version 1.
    QCOMPARE(run.out.contains("Zeitzone der Firma: Europe/Berlin"), from == "1");
    // Only the hand-made tables lack the index, because every init made it.
    QCOMPARE(run.out.contains("Index ZeitenMAidZeitkommt"), origin == Origin::ByHand);
    QCOMPARE(run.out.contains("die 2 bisherigen Einträge übernommen"),
             origin == Origin::FirstInitWithAuditTable);
    QCOMPARE(run.out.contains("Spalte AusgetretenAb in Mitarbeiter angelegt"),
             from != "3" && from != "4" && from != "5" && from != "6");
    QCOMPARE(run.out.contains("Tabellen des Arbeitszeitkontos angelegt"),
             from != "4" && from != "5" && from != "6");
    QCOMPARE(run.out.contains("Eindeutiger Index AbwesenheitenEinmal angelegt"),
             from != "5" && from != "6");
    QCOMPARE(run.out.contains("Tabellen Pausenregeln und PausenregelnMitarbeiter angelegt"),
             from != "6");
    // What an older database counted, it goes on counting: the rest of vacation stays.
    QVERIFY2(run.out.contains("Resturlaub verfällt weiterhin nicht, wie bisher gerechnet"),
             qPrintable(run.out));
    // Exactly one expiry row with abjahr 1991 and no month must exist after every upgrade; this is
    // what keeps the old counting of remaining vacation.
    QCOMPARE(db.scalar("select count(*) from urlaubsverfall where abjahr=1991 and monat is null")
                 .toInt(),
             1);
    QCOMPARE(versionOf(db), QString::number(Schema::currentVersion));

    // The same tables, columns, indexes and triggers as a database that init makes now.
    TestDatabase fresh;
    QCOMPARE(schemaObjects(db.connection()), schemaObjects(fresh.connection()));
    for (const QString &table : {QStringLiteral("mitarbeiter"), QStringLiteral("aenderungen")})
        QCOMPARE(columnsOf(db, table), columnsOf(fresh, table));

    // The records are untouched, and the history keeps what the office did before.
    QCOMPARE(db.zeiten().size(), 2);
    run = runTool(QStringList {"history", QString::number(closedId)} + dbOptions(db));
    ZE_COMPARE_RUN(run, 0);
    // With the old audit table, its close shows in the new history with its old moment, user and
    // reason. Otherwise the history is a single line, its header.
    if (origin == Origin::FirstInitWithAuditTable)
        QVERIFY2(run.out.contains("\nDi 10.03.2026 09:00:00\tilka (zeiterfassung-admin)\tGeht: "
                                  "(leer) -> Mo 09.03.2026 17:00\tvergessen\n"),
                 qPrintable(run.out));
    else
        QCOMPARE(run.out.count('\n'), 1);

    // The clock goes on booking, and a change after the departure is audited now, also one
    // made in two steps, and a complete record added by hand.
    clock = bookWithTheClock(exe, "anna", monday.addSecs(3600));
    QCOMPARE(clock.messages, QStringList());
    QCOMPARE(db.zeiten().size(), 3);
    // Even a statement sent straight to the database, not through the tool, appears in the history
    // with its new value.
    db.execute("update zeiten set bemerkung2='von Hand' where id=?", {closedId});
    QCOMPARE(AuditTrail::history(db.connection(), closedId).last().neuerWert,
             QStringLiteral("von Hand"));
    // The departure is rewritten in two steps, first reopening and then closing one hour later.
    // The entry before the last must still hold 17:00:00 as its old value, so the rewrite stays
    // traceable.
    db.execute("update zeiten set anwesend=true where id=?", {closedId});
    db.execute("update zeiten set anwesend=false, zeitgeht=zeitgeht+1.0/24 where id=?", {closedId});
    const QVector<AuditEntry> rewritten = AuditTrail::history(db.connection(), closedId);
    QCOMPARE(rewritten.at(rewritten.size() - 2).alterWert, QStringLiteral("2026-03-09 17:00:00"));
    // A second closed record for anna, then a raw insert copying it. The copy gets ID added + 1,
    // and its history is expected to hold four entries.
    const int added = db.addZeiten(closed);
    db.execute("insert into zeiten (maid, anwesend, zeitkommt, zeitgeht) select maid, anwesend,"
               " zeitkommt, zeitgeht from zeiten where id=?",
               {added});
    QCOMPARE(AuditTrail::history(db.connection(), added + 1).size(), 4);

    // A second upgrade finds nothing to do, exits 0 and prints only this line.
    run = runTool(QStringList {"upgrade"} + dbOptions(db));
    ZE_COMPARE_RUN(run, 0);
    QCOMPARE(run.out,
             QStringLiteral("Die Datenbank hat schon die Schemaversion %1; nichts zu tun\n")
                 .arg(Schema::currentVersion));

    // The employees of the old database are recorded from now on, and the one whose records
    // the clock booked stays.
    const auto employeeRows = [&] {
        return AuditTrail::history(db.connection(), QStringLiteral("Mitarbeiter"), 1).size();
    };
    const int rowsBefore = employeeRows();
    // Added under version 3, 4, 5 or 6.
    QCOMPARE(rowsBefore,
             origin == Origin::VersionThree || origin == Origin::VersionFour
                     || origin == Origin::VersionFive || origin == Origin::VersionSix
                 ? 3
                 : 0);
    run = runTool(
        QStringList {"employee", "rename", "anna", "--last", "Weber", "--reason", "Heirat"}
        + dbOptions(db));
    ZE_COMPARE_RUN(run, 0);
    // After the upgrade, the rename adds exactly one entry for her row.
    QCOMPARE(employeeRows(), rowsBefore + 1);

    // The working-time account's tables take the office's entries, each audited.
    for (const QStringList &command :
         {QStringList {"settings", "--state", "BY"},
          QStringList {"employee", "hours", "anna", "--from", "2026-03-01", "--hours-per-week",
                       "40"},
          QStringList {"absence", "add", "anna", "--from", "2026-03-02", "--to", "2026-03-03",
                       "--kind", "Urlaub"}}) {
        run = runTool(command + dbOptions(db));
        ZE_COMPARE_RUN(run, 0);
    }
    // Their entries in the three tables must add up to 1 + 4 + 5.
    QCOMPARE(db.scalar("select count(*) from aenderungen where tabelle in ('Sollstunden', "
                       "'Abwesenheiten', 'Einstellungen')")
                 .toInt(),
             1 + 4 + 5);
    // A raw delete of every employee must fail, because anna's records in Zeiten point to her.
    QVERIFY(TestSupport::failureOf([&] { db.execute("delete from mitarbeiter"); })
                .contains("Ein Mitarbeiter, auf den Datensätze in Zeiten verweisen, wird nie "
                          "gelöscht"));
}

void tst_Upgrade::upgradeRefusals_data()
{
    // Each row sets up the start tables, runs its setup statements, then expects the upgrade to
    // refuse with this exact message.
    QTest::addColumn<bool>("versionFour"); // else the clock's tables of version 1
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("message");

    // 'anna' is held by IDs 1 and 3, and 'bob' by 2 and 4. 'Anna' with a capital (ID 5) is not
    // reported, so logons are compared with their case.
    QTest::newRow("logons held twice")
        << false
        << QStringList {"insert into mitarbeiter (vorname, nachname, logon) values "
                        "('Anna', 'Berg', 'anna')",
                        "insert into mitarbeiter (vorname, nachname, logon) values "
                        "('Bert', 'Ohm', 'bob')",
                        "insert into mitarbeiter (vorname, nachname, logon) values "
                        "('Anna', 'Zweite', 'anna')",
                        "insert into mitarbeiter (vorname, nachname, logon) values "
                        "('Bob', 'Zweiter', 'bob')",
                        "insert into mitarbeiter (vorname, nachname, logon) values "
                        "('Anna', 'Gross', 'Anna')"}
        << "Upgrade abgebrochen, die Datenbank ist unverändert: Anmeldenamen (logon) sind "
           "mehrfach vergeben: 'anna' (ID 1, 3); 'bob' (ID 2, 4). Die Stempeluhr findet diese "
           "Mitarbeiter nicht; bitte zuerst jedem einen eigenen Anmeldenamen geben";
    // A missing column must stop the upgrade before any step runs.
    QTest::newRow("a column missing")
        << false << QStringList {"alter table zeiten drop column typgeht"}
        << "Upgrade abgebrochen, die Datenbank ist unverändert: Der Tabelle Zeiten fehlt die "
           "Spalte typgeht";
    // Without Zeiten the database is not the clock's, and the message points to init instead.
    QTest::newRow("no tables of the clock") << false << QStringList {"drop table zeiten"}
                                            << "Upgrade abgebrochen, die Datenbank ist "
                                               "unverändert: Die Datenbank enthält die Tabellen "
                                               "Mitarbeiter und Zeiten nicht; eine neue "
                                               "Datenbank legt 'zeiterfassung-admin init' an";
    // A command repeated after its answer was lost entered the same absence twice.
    const QString absence = QStringLiteral(
        "insert into abwesenheiten (maid, von, bis, art, halb) values (%1, %2, %3, '%4', %5)");
    // Rows 1 and 2 are identical. Row 3 has the same day but a different kind, so it is no
    // duplicate. Rows 4 to 6 are identical. Hence the groups (ID 1, 2) and (ID 4, 5, 6).
    QTest::newRow("absences entered twice")
        << true
        << QStringList {"insert into mitarbeiter (vorname, nachname, logon) values "
                        "('Anna', 'Berg', 'anna')",
                        absence.arg(1).arg(46083).arg(46083).arg("Urlaub").arg("true"),
                        absence.arg(1).arg(46083).arg(46083).arg("Urlaub").arg("true"),
                        absence.arg(1).arg(46083).arg(46083).arg("Krank").arg("true"),
                        absence.arg(1).arg(46084).arg(46085).arg("Urlaub").arg("false"),
                        absence.arg(1).arg(46084).arg(46085).arg("Urlaub").arg("false"),
                        absence.arg(1).arg(46084).arg(46085).arg("Urlaub").arg("false")}
        << "Upgrade abgebrochen, die Datenbank ist unverändert: Abwesenheiten sind doppelt "
           "eingetragen und zählen doppelt: Mitarbeiter 1: Urlaub 02.03.2026, halber Tag (ID 1, "
           "2); Mitarbeiter 1: Urlaub 03.03.2026 bis 04.03.2026 (ID 4, 5, 6). Bitte zuerst von "
           "jeder alle bis auf eine löschen";
}

// Every refusal exits 1, prints nothing on stdout and leaves the schema exactly as it was, so no
// step of the upgrade is kept.
void tst_Upgrade::upgradeRefusals()
{
    QFETCH(bool, versionFour);
    QFETCH(QStringList, setup);
    QFETCH(QString, message);

    TestDatabase db(versionFour ? TestDatabase::Tables::VersionFour
                                : TestDatabase::Tables::VersionOne);
    for (const QString &statement : setup)
        db.execute(statement);
    const QStringList objectsBefore = schemaObjects(db.connection());
    db.disconnect();

    const ToolRun run
        = runTool(QStringList {"upgrade", "--timezone", "Europe/Berlin"} + dbOptions(db));
    ZE_COMPARE_RUN(run, 1);
    QCOMPARE(run.err, QStringLiteral("zeiterfassung-admin upgrade: %1\n").arg(message));
    QCOMPARE(run.out, QString());
    QCOMPARE(schemaObjects(db.connection()), objectsBefore);
}

void tst_Upgrade::newerDatabase()
{
    TestDatabase db;
    // One version beyond what this build knows.
    const int newerVersion = Schema::currentVersion + 1;
    db.execute(QStringLiteral("update einstellungen set wert='%1' where schluessel='Schemaversion'")
                   .arg(newerVersion));
    const QString newer = QStringLiteral("Die Datenbank hat Schemaversion %1, dieses Programm "
                                         "kennt nur bis Version %2: bitte zeiterfassung-admin auf "
                                         "den neuen Stand bringen")
                              .arg(newerVersion)
                              .arg(Schema::currentVersion);
    // An ordinary command and upgrade itself both refuse a newer schema, with the same message.
    for (const QStringList &command : {QStringList {"present"}, QStringList {"upgrade"}}) {
        const ToolRun run = runTool(command + dbOptions(db));
        ZE_COMPARE_RUN(run, 1);
        QVERIFY2(run.err.contains(newer), qPrintable(run.err));
    }
}

void tst_Upgrade::settings()
{
    TestDatabase db;
    // A new database shows its version, the default zone Europe/Berlin and the default vacation
    // expiry.
    ToolRun run = runTool(QStringList {"settings"} + dbOptions(db));
    ZE_COMPARE_RUN(run, 0);
    QCOMPARE(run.out,
             QStringLiteral("Schemaversion\t%1\nZeitzone\tEurope/Berlin\nUrlaubsverfall\tnach dem "
                            "31.03. (gesetzliche Vorgabe)\n")
                 .arg(Schema::currentVersion));

    // A night into summer time in New York: 8 hours on the wall clock, 7 passed there.
    TestSupport::ZeitenRow night;
    night.maid = db.addEmployee("anna", "Anna", "Berg");
    night.anwesend = false;
    night.zeitkommt = *OfficeTime::parse("2026-03-07 22:00");
    night.zeitgeht = *OfficeTime::parse("2026-03-08 06:00");
    db.addZeiten(night);
    // Runs the month's report and takes the text after "  Summe\t" up to the first space: the
    // month's total hours.
    const auto total = [&] {
        const ToolRun report
            = runTool(QStringList {"report", "--month", "2026-03"} + dbOptions(db));
        return report.out.section(QStringLiteral("  Summe\t"), 1).section(' ', 0, 0);
    };
    QCOMPARE(total(), QStringLiteral("8:00"));

    // The zone changes for the whole database. The same record is now counted in New York time, so
    // the total drops from 8:00 to 7:00.
    run = runTool(QStringList {"settings", "--timezone", "America/New_York"} + dbOptions(db));
    ZE_COMPARE_RUN(run, 0);
    QCOMPARE(run.out, QStringLiteral("Zeitzone: Europe/Berlin -> America/New_York\n"));
    QCOMPARE(total(), QStringLiteral("7:00"));

    // An unknown name and a POSIX rule string are both refused, by settings on the existing
    // database and by init on a new file.
    for (const QString &zone :
         {QStringLiteral("Mars/Olympus"), QStringLiteral("CET-1CEST,M3.5.0,M10.5.0/3")}) {
        for (const QString &command : {QStringLiteral("settings"), QStringLiteral("init")}) {
            // A fresh directory for each try, so the exists check below shows that a refused init
            // leaves no file behind.
            QTemporaryDir dir;
            const QStringList target = command == QLatin1String("init")
                ? dbOptions(QFile::encodeName(dir.filePath("neu.db")), {})
                : dbOptions(db);
            run = runTool(QStringList {command, "--timezone", zone} + target);
            ZE_COMPARE_RUN(run, 1);
            QVERIFY2(run.err.contains(QStringLiteral("Unbekannte Zeitzone '%1'").arg(zone)),
                     qPrintable(run.err));
            QVERIFY(!QFile::exists(dir.filePath("neu.db")));
        }
    }
    // After all the refusals, the zone stored is still the one set above.
    QCOMPARE(db.scalar("select wert from einstellungen where schluessel='Zeitzone'").toString(),
             QStringLiteral("America/New_York"));

    // init says which zone it recorded, also the machine's that it took without being told,
    // and how to change it. Windows keeps its zone in the registry, not in TZ: there the
    // machine's zone is whatever this process finds too.
    const TestSupport::MachineTimeZone machine("Etc/UTC");
#ifdef Q_OS_WIN
    const QString machineZone = QString::fromLatin1(QTimeZone::systemTimeZoneId());
#else
    const QString machineZone = QStringLiteral("Etc/UTC");
#endif
    // With the zone given and without it: an init without a zone records the machine's and says
    // so.
    for (const QString &given : {QStringLiteral("Europe/Berlin"), QString()}) {
        QTemporaryDir dir;
        run = runTool(QStringList {"init"}
                      + (given.isEmpty() ? QStringList() : QStringList {"--timezone", given})
                      + dbOptions(QFile::encodeName(dir.filePath("neu.db")), {}));
        ZE_COMPARE_RUN(run, 0);
        QCOMPARE(run.out,
                 given.isEmpty()
                     ? QStringLiteral("Zeitzone der Firma: %1 (die dieses Rechners); ändern "
                                      "mit 'zeiterfassung-admin settings --timezone ZEITZONE'\n")
                           .arg(machineZone)
                     : QStringLiteral("Zeitzone der Firma: Europe/Berlin; ändern mit "
                                      "'zeiterfassung-admin settings --timezone ZEITZONE'\n"));
    }
}

void tst_Upgrade::roleRecipe()
{
#ifdef Q_OS_WIN
    QSKIP("psql, which runs the role recipe here, is a Linux program");
#endif
    // PostgreSQL only; on SQLite there are no roles to check.
    if (isSQLite())
        QSKIP("roles are PostgreSQL's");
    // A clock role and an office role of this test's own, made by the role recipe.
    const TestSupport::ClusterRoles roles;
    const QString &uhr = roles.uhr;
    const QString &buero = roles.buero;

    TestDatabase db;
    roles.runRecipe(db, QStringLiteral(ZE_ROLE_RECIPE));
    // The database's URL with the user replaced by the given role; the password is passed
    // separately.
    const auto as = [&](const QString &role) {
        QUrl url(QString::fromUtf8(db.main()));
        url.setUserName(role);
        return url.toEncoded();
    };
    const QStringList office = dbOptions(as(buero), "Buero-Pw");
    db.addEmployee("anna", "Anna", "Berg");

    // The clock books with its role; in the afternoon a window showing "Geht" stays open.
    QTemporaryDir workstation;
    const QString exe = TestSupport::writeIni(workstation.path(), as(uhr), "Uhr-Pw");
    const QDateTime monday(QDate(2026, 3, 9), QTime(8, 0), QTimeZone("Europe/Berlin"));
    QCOMPARE(bookWithTheClock(exe, "anna", monday).messages, QStringList());
    const int id = db.scalar("select max(id) from zeiten").toInt();
    // 8 h 23 min after the 08:00 arrival, at 16:23, a second window shows "Geht". It is left open
    // through every office command and pressed only afterwards.
    ClockWindow afternoon(exe, "anna", monday.addSecs(8 * 3600 + 23 * 60));
    QCOMPARE(afternoon.richtung(), QStringLiteral("Geht"));

    // Every office command works for the office's role; the record is closed meanwhile.
    const QString record = QString::number(id);
    // Every command the office uses, each run with the office role's password only. "{…}" marks an
    // ID or path filled in just before the command runs.
    const QList<QStringList> commands {
        {"employee", "add", "--logon", "bob", "--first", "Bert", "--last", "Ohm"},
        {"employee", "list"},
        {"settings"},
        {"open"},
        {"present"},
        {"close", record, "--at", "2026-03-09 16:00", "--reason", "vergessen"},
        {"correct", record, "--arrival", "2026-03-09 07:55", "--reason", "Zettel"},
        {"history", record},
        {"bookings"},
        {"report", "--month", "2026-03"},
        {"employee", "rename", "bob", "--last", "Ohm-Berg", "--reason", "Heirat"},
        {"employee", "logon", "bob", "bert", "--reason", "neues Konto"},
        {"employee", "leave", "bert", "--from", "2026-04-01", "--reason", "Kündigung"},
        {"employee", "history", "bert"},
        {"add", "anna", "--arrival", "2026-03-06 08:00", "--departure", "2026-03-06 16:00",
         "--reason", "vergessen"},
        {"split", "{added}", "--at", "2026-03-06 12:00", "--resume", "2026-03-06 12:30", "--reason",
         "Mittag"},
        {"delete", "{second}", "--reason", "doppelt"},
        // The working-time account.
        {"settings", "--state", "BY", "--company", "Muster GmbH"},
        {"holiday", "add", "2026-12-24", "Heiligabend", "--half"},
        {"holiday", "add", "2026-12-31", "Silvester", "--half"},
        {"holiday", "delete", "2026-12-31"},
        {"holiday", "add", "31.12.", "Silvester", "--half", "--yearly", "--from-year", "2027"},
        {"holiday", "delete", "31.12.", "--yearly", "--from-year", "2028"},
        {"settings", "--place", "mariae-himmelfahrt", "--from-year", "2026"},
        {"settings", "--vacation-expiry", "30.06.", "--from-year", "2026"},
        {"holiday", "list", "--year", "2026"},
        {"employee", "hours", "anna", "--from", "2026-03-01", "--hours-per-week", "40"},
        {"employee", "vacation", "anna", "--year", "2026", "--days", "30"},
        {"employee", "balance", "anna", "--from", "2026-03-01", "--hours", "2,5",
         "--vacation-taken", "3", "--vacation-rest", "4,5"},
        {"absence", "add", "anna", "--from", "2026-03-02", "--to", "2026-03-03", "--kind",
         "Urlaub"},
        {"absence", "add", "anna", "--from", "2026-03-04", "--to", "2026-03-04", "--kind", "Krank"},
        {"absence", "list"},
        {"absence", "delete", "{absence}", "--reason", "falsch"},
        {"account", "--year", "2026"},
        {"payroll", "--month", "2026-03", "--csv", "{payroll}", "--accept-notes"},
        {"payroll", "--month", "2026-03", "--reopen", "--reason", "nachgerechnet"},
    };
    QTemporaryDir exports;
    for (QStringList command : commands) {
        // The records that add and split make, by the IDs they get.
        command.replaceInStrings(QStringLiteral("{added}"), QString::number(id + 1));
        command.replaceInStrings(QStringLiteral("{second}"), QString::number(id + 2));
        command.replaceInStrings(QStringLiteral("{absence}"), QStringLiteral("2"));
        command.replaceInStrings(QStringLiteral("{payroll}"), exports.filePath("lohn.csv"));
        const ToolRun run = runTool(command + office);
        // The first command that fails stops the test with its own words and stderr.
        if (run.status != 0)
            QFAIL(qPrintable(command.join(' ') + QStringLiteral(": ") + run.err));
    }

    // The window opened before the close would book its departure over it: the server refuses,
    // the window says so, and the office's departure stays.
    afternoon.press();
    QCOMPARE(afternoon.messages.size(), 1);
    QVERIFY2(afternoon.messages.first().endsWith(
                 QStringLiteral("Dieser Datensatz ist schon abgeschlossen (sein Gehen ist gebucht "
                                "oder vom Büro eingetragen); die Stempeluhr ändert ihn nicht "
                                "mehr. Es wurde nichts gebucht: bitte im Büro melden")),
             qPrintable(afternoon.messages.first()));
    // The history header shows the corrected arrival 07:55 and the office's departure 16:00, not
    // the window's 16:23.
    ToolRun run = runTool(QStringList {"history", record} + office);
    QVERIFY2(run.out.startsWith(QStringLiteral("Datensatz %1\tAnna Berg (anna)\tKommt Mo "
                                               "09.03.2026 07:55\tGeht Mo 09.03.2026 16:00\n")
                                    .arg(record)),
             qPrintable(run.out));

    // Neither role may touch the audit table's rows, nor read it as the clock; only the owner
    // changes the settings other than the company's state and name.
    const auto refused
        = [&](const QString &role, const QByteArray &password, const QString &statement) {
              const QString name = QStringLiteral("ze-role-check");
              bool ok = false;
              {
                  QSqlDatabase c = Database::open(name, QString::fromUtf8(as(role)), password, {});
                  QSqlQuery query(c);
                  ok = query.exec(statement);
              }
              QSqlDatabase::removeDatabase(name);
              return !ok;
          };
    // These must fail for both roles: the audit rows, the settings held by the owner, and deleting
    // an employee.
    for (const QString &statement :
         {QStringLiteral("update aenderungen set grund='anders'"),
          QStringLiteral("delete from aenderungen"),
          QStringLiteral("insert into aenderungen (tabelle, datensatzid, vorgang, spalte,"
                         " zeitpunktutc) values ('Zeiten', 1, 'update', 'Zeitgeht', 0)"),
          QStringLiteral("update einstellungen set wert='UTC'"),
          QStringLiteral("update einstellungen set wert='5' where schluessel='Schemaversion'"),
          QStringLiteral("insert into einstellungen (schluessel, wert) values ('Neu', 'x')"),
          QStringLiteral("delete from mitarbeiter where logon='bert'")}) {
        QVERIFY2(refused(uhr, "Uhr-Pw", statement), qPrintable(statement));
        QVERIFY2(refused(buero, "Buero-Pw", statement), qPrintable(statement));
    }
    // Reading the audit trail, deleting records and reading absences are refused for the clock's
    // role alone.
    QVERIFY(refused(uhr, "Uhr-Pw", QStringLiteral("select * from aenderungen")));
    QVERIFY(refused(uhr, "Uhr-Pw", QStringLiteral("delete from zeiten")));
    QVERIFY(refused(uhr, "Uhr-Pw", QStringLiteral("select * from abwesenheiten")));
    // The tool run as the office also fails to change the zone, with status 1.
    run = runTool(QStringList {"settings", "--timezone", "UTC"} + office);
    ZE_COMPARE_RUN(run, 1);

    // The owner may, but an employee whom records point to stays for the owner too.
    QCOMPARE(db.execute("update aenderungen set grund=grund where id=0"), 0);
    QVERIFY(
        TestSupport::failureOf([&] { db.execute("delete from mitarbeiter where logon='anna'"); })
            .contains("Ein Mitarbeiter, auf den Datensätze in Zeiten verweisen, wird nie "
                      "gelöscht"));
}

void tst_Upgrade::roleAttacks()
{
#ifdef Q_OS_WIN
    QSKIP("psql, which runs the role recipe here, is a Linux program");
#endif
    if (isSQLite())
        QSKIP("roles are PostgreSQL's; on SQLite whoever can write the file can do everything");
    const TestSupport::ClusterRoles roles;
    TestDatabase db;
    roles.runRecipe(db, QStringLiteral(ZE_ROLE_RECIPE));
    // Two employees. anna is ID 1; bob, ID 2, is the one the entries below book for.
    const int anna = db.addEmployee("anna", "Anna", "Berg");
    db.addEmployee("bob", "Bert", "Ohm");
    // A record the office closed, one still open, and February's payroll exported.
    TestSupport::ZeitenRow row;
    row.maid = anna;
    row.anwesend = false;
    row.zeitkommt = *OfficeTime::parse("2026-03-09 08:00");
    row.zeitgeht = *OfficeTime::parse("2026-03-09 16:00");
    const QString closed = QString::number(db.addZeiten(row));
    row.anwesend = true;
    row.zeitkommt = *OfficeTime::parse("2026-03-10 08:00");
    row.zeitgeht = QVariant();
    const QString open = QString::number(db.addZeiten(row));
    db.execute(
        "insert into monatsabschluesse (monat, benutzer, zeitpunktutc) values (?, 'ilka', 0)",
        {DateTimeValue::fromDate(QDate(2026, 2, 1))});
    // The update the clock sends for a departure; each use fills in the record's ID.
    const QString departure
        = QStringLiteral("update zeiten set anwesend=false, zeitgeht=46091.7083333333, "
                         "bemerkung2='', korrekturgeht=0 where id=%1");
    // Parts of the server's messages. An entry expects its part to appear in the error it gets.
    const QString settled = QStringLiteral("Ein Datensatz eines abgerechneten Monats");
    const QString arrivalsOnly = QStringLiteral("Die Stempeluhr legt nur ein Kommen an");
    const QString closedStays = QStringLiteral("Dieser Datensatz ist schon abgeschlossen");
    const QString departuresOnly = QStringLiteral("Die Stempeluhr bucht an einem offenen "
                                                  "Datensatz nur das Gehen");
    // In an entry, this stands for any error at all, whatever its words.
    const QString anyRefusal = QStringLiteral("*");

    // What each role tries with its password alone, in one transaction that is rolled back
    // afterwards; the refusal expected (a part of the server's message, "*" for its own
    // words), or none where the role may.
    const struct
    {
        const char *name;
        bool clock; // else the office's role
        QStringList statements;
        QString refusal;
    } attacks[] = {
        {"the clock's arrival",
         true,
         {"insert into zeiten (maid, anwesend, zeitkommt, korrekturkommt, bemerkung) values (2, "
          "true, 46091.3, 0, 'Bus')"},
         {}},
        {"the clock's departure", true, {departure.arg(open)}, {}},
        {"the clock's departure again after its answer was lost",
         true,
         {departure.arg(open), departure.arg(open)},
         {}},
        {"a complete record for anyone",
         true,
         {"insert into zeiten (maid, anwesend, zeitkommt, zeitgeht) values (2, false, 46090.3, "
          "46090.6)"},
         arrivalsOnly},
        {"an arrival with a departure's remark",
         true,
         {"insert into zeiten (maid, anwesend, zeitkommt, bemerkung2) values (2, true, 46091.3, "
          "'x')"},
         arrivalsOnly},
        {"an arrival in a settled month",
         true,
         {"insert into zeiten (maid, anwesend, zeitkommt) values (2, true, 46069.3)"},
         settled},
        {"a closed record opened again",
         true,
         {"update zeiten set anwesend=true where id=" + closed},
         closedStays},
        {"a departure rewritten in two steps",
         true,
         {"update zeiten set anwesend=true where id=" + closed,
          "update zeiten set anwesend=false, zeitgeht=zeitgeht+0.1 where id=" + closed},
         closedStays},
        {"a departure over one the office booked", true, {departure.arg(closed)}, closedStays},
        {"an open record's arrival moved",
         true,
         {"update zeiten set zeitkommt=zeitkommt-0.1 where id=" + open},
         anyRefusal},
        {"a departure that moves the arrival too",
         true,
         {"update zeiten set anwesend=false, zeitgeht=46091.7, zeitkommt=46091.2 where id=" + open},
         anyRefusal},
        {"an open record given to another employee",
         true,
         {"update zeiten set maid=2 where id=" + open},
         anyRefusal},
        {"an open record closed without a departure",
         true,
         {"update zeiten set anwesend=false where id=" + open},
         departuresOnly},
        {"a departure's remark on an open record",
         true,
         {"update zeiten set bemerkung2='x' where id=" + open},
         departuresOnly},
        {"a record deleted", true, {"delete from zeiten where id=" + closed}, anyRefusal},
        {"a change note of its own",
         true,
         {"select aenderungsnotiz('Korrektur', 'ilka', 'zeiterfassung-admin')"},
         anyRefusal},
        {"a change note written into its table",
         true,
         {"insert into aenderungskontext (prozess, transaktion, grund) values "
          "(pg_backend_pid(), txid_current(), 'Korrektur')"},
         anyRefusal},
        {"the office's session settings",
         true,
         {"select set_config('zeiterfassung.grund', 'Korrektur', true), "
          "set_config('zeiterfassung.benutzer', 'ilka', true)",
          departure.arg(closed)},
         closedStays},
        {"a record of a settled month, as the office",
         false,
         {"insert into zeiten (maid, anwesend, zeitkommt, zeitgeht) values (2, false, 46069.3, "
          "46069.6)"},
         settled},
        {"an absence in a settled month, as the office",
         false,
         {"insert into abwesenheiten (maid, von, bis, art) values (2, 46069, 46069, 'Krank')"},
         QStringLiteral("Eine Abwesenheit in einem abgerechneten Monat")},
    };
    // Each entry runs in its own transaction, which is rolled back. So the closed and the open
    // record are as set up for every entry. The first failing statement gives the error, and the
    // rest are skipped.
    for (const auto &attack : attacks) {
        const QString name = QStringLiteral("ze-attack");
        QString error;
        {
            QUrl url(QString::fromUtf8(db.main()));
            url.setUserName(attack.clock ? roles.uhr : roles.buero);
            QSqlDatabase c = Database::open(name, QString::fromUtf8(url.toEncoded()),
                                            attack.clock ? "Uhr-Pw" : "Buero-Pw", {});
            QVERIFY(c.transaction());
            for (const QString &statement : attack.statements) {
                QSqlQuery query(c);
                if (!query.exec(statement)) {
                    error = Database::engineMessage(query.lastError());
                    break;
                }
            }
            c.rollback();
        }
        QSqlDatabase::removeDatabase(name);
        // Three cases: no error allowed, any error required, or an error containing the expected
        // part.
        if (attack.refusal.isEmpty())
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(attack.name, error)));
        else if (attack.refusal == anyRefusal)
            QVERIFY2(!error.isEmpty(), attack.name);
        else
            QVERIFY2(error.contains(attack.refusal),
                     qPrintable(QStringLiteral("%1: %2").arg(attack.name, error)));
    }

    // The office's role backdating its change through the settings the trail once read: the
    // moment is the server's, and a reason not given through the office's note is none.
    const QString name = QStringLiteral("ze-backdated");
    {
        QUrl url(QString::fromUtf8(db.main()));
        url.setUserName(roles.buero);
        QSqlDatabase c = Database::open(name, QString::fromUtf8(url.toEncoded()), "Buero-Pw", {});
        QSqlQuery query(c);
        QVERIFY(query.exec("select set_config('zeiterfassung.zeitpunkt', '40000', false), "
                           "set_config('zeiterfassung.grund', 'Zettel', false)"));
        QVERIFY(query.exec("update zeiten set zeitgeht=zeitgeht+1.0/24 where id=" + closed));
    }
    QSqlDatabase::removeDatabase(name);
    // The new entry still has no reason, names the office's role, and carries the server's moment.
    const AuditEntry entry = AuditTrail::history(db.connection(), closed.toInt()).last();
    QCOMPARE(entry.spalte, QStringLiteral("Zeitgeht"));
    QCOMPARE(entry.grund, QString());
    QCOMPARE(entry.rolle, roles.buero);
    // 1.0/24 is the same fraction that adds an hour to zeitgeht above, so the moment must lie
    // within an hour of now.
    QVERIFY(qAbs(entry.zeitpunktUtc - WallClock::utcValue(QDateTime::currentDateTimeUtc()))
            < 1.0 / 24);
}

QTEST_MAIN(tst_Upgrade)
#include "tst_upgrade.moc"

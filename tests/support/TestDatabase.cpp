/*
 * Creates a throwaway database for each test. It is a SQLite file in a temporary directory, or,
 * when ZE_TEST_ENGINE says postgresql, a new database on a test cluster whose URL and password are
 * read from files found through ZE_PG_TEST_URL_FILE. onCluster runs one statement on the cluster
 * through a short-lived named connection, and ClusterRoles and TestDatabase use it to create and
 * drop roles and databases under names made unique per run. TestDatabase keeps one named Qt
 * connection, which connection opens lazily and disconnect removes, and all of its reads and
 * writes go through it. Failures are logged, then thrown as Failure.
 */
#include "support/TestDatabase.h"

#include "data/Configuration.h"
#include "data/ConfigurationFile.h"
#include "data/Failure.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace TestSupport {

namespace {

// The process id plus 64 random bits as 16 zero-padded hex digits. Parallel test processes, and
// several objects in one process, thus get different connection and database names: pid 4242 gives
// "4242_" followed by 16 hex digits.
QString uniqueSuffix()
{
    return QStringLiteral("%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

// Logging before the throw makes the reason show even where the Failure is caught and dropped, as
// in the destructors below.
[[noreturn]] void fail(const QString &what)
{
    qWarning("%s", qPrintable(what));
    throw Failure(what);
}

// A file that cannot be opened yields an empty string, which engineProblem reports as a cluster
// that is not running.
QString readFirstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

struct Cluster
{
    QString url; // postgresql://role@host:port/postgres
    QByteArray password;
};

QString urlFile()
{
    return qEnvironmentVariable("ZE_PG_TEST_URL_FILE");
}

// The password comes from a file named password in the URL file's directory. Both values are empty
// when ZE_PG_TEST_URL_FILE is unset or the files are missing.
Cluster cluster()
{
    const QString file = urlFile();
    Cluster c;
    c.url = readFirstLine(file);
    c.password = readFirstLine(QFileInfo(file).dir().filePath(QStringLiteral("password"))).toUtf8();
    return c;
}

} // namespace

// Runs a statement on a short-lived connection to the cluster's maintenance database.
void onCluster(const QString &statement)
{
    const Cluster c = cluster();
    const QString name = QStringLiteral("ztest-cluster-") + uniqueSuffix();
    {
        QSqlDatabase db = Database::open(name, c.url, c.password, {});
        QSqlQuery query(db);
        const bool ok = query.exec(statement);
        const QString error = Database::engineMessage(query.lastError());
        // The query is finished and the connection closed before removeDatabase. On failure, the
        // handle is emptied first as well, since Qt does not cleanly remove a connection while a
        // QSqlDatabase copy of it is still alive.
        query.finish();
        db.close();
        if (!ok) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            fail(statement + QStringLiteral(": ") + error);
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// The port is 5432 when the URL names none.
ClusterAccess clusterAccess()
{
    const Cluster c = cluster();
    const QUrl url(c.url);
    return {url.host(), url.port(5432), url.userName(), c.password};
}

// Makes three roles under this run's names: uhr and buero can log in with fixed passwords, and
// meine cannot. If a later create fails, uhr and buero are dropped before the failure is passed
// on.
ClusterRoles::ClusterRoles()
{
    // Roles live in the whole cluster: names of this run's own.
    const QString suffix
        = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    uhr = QStringLiteral("ze_uhr_") + suffix;
    buero = QStringLiteral("ze_buero_") + suffix;
    meine = QStringLiteral("ze_meine_") + suffix;
    onCluster(QStringLiteral("create role %1 login password 'Uhr-Pw'").arg(uhr));
    try {
        onCluster(QStringLiteral("create role %1 login password 'Buero-Pw'").arg(buero));
        onCluster(QStringLiteral("create role %1 nologin").arg(meine));
    } catch (...) {
        onCluster(QStringLiteral("drop role if exists %1").arg(uhr));
        onCluster(QStringLiteral("drop role if exists %1").arg(buero));
        throw;
    }
}

// Each drop is tried on its own, so one failing drop neither stops the others nor lets a Failure
// leave the destructor.
ClusterRoles::~ClusterRoles()
{
    for (const QString &role : {uhr, buero, meine}) {
        try {
            onCluster(QStringLiteral("drop role if exists %1").arg(role));
        } catch (const Failure &) {
        }
    }
}

// Runs a SQL recipe file through psql against this test's database as the cluster role. The role
// names are passed as psql variables uhr and buero, and meine too with withGroup. The database
// name is the URL's path without its leading slash. A missing psql, a run over 60 seconds, a crash
// or a non-zero exit fails with psql's error output.
void ClusterRoles::runRecipe(const TestDatabase &db, const QString &recipe, bool withGroup) const
{
    const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
    if (psql.isEmpty())
        fail(QStringLiteral("psql (postgresql-client) is missing"));
    const ClusterAccess access = clusterAccess();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // psql takes the password from PGPASSWORD, so it does not prompt for one.
    environment.insert(QStringLiteral("PGPASSWORD"), QString::fromUtf8(access.password));
    process.setProcessEnvironment(environment);
    QStringList arguments {"-X", "-q",
                           "-h", access.host,
                           "-p", QString::number(access.port),
                           "-U", access.role,
                           "-d", QUrl(QString::fromUtf8(db.main())).path().mid(1),
                           "-v", "uhr=" + uhr,
                           "-v", "buero=" + buero};
    if (withGroup)
        arguments << "-v"
                  << "meine=" + meine;
    process.start(psql, arguments << "-f" << recipe);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        fail(QStringLiteral("The role recipe failed: ")
             + QString::fromUtf8(process.readAllStandardError()));
}

namespace {

// Statements without bindings go as plain text: PostgreSQL prepares no DDL.
bool run(QSqlQuery &query, const QString &statement, const QVariantList &bindings)
{
    if (bindings.isEmpty())
        return query.exec(statement);
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : bindings)
        query.addBindValue(value);
    return query.exec();
}

// Gives each read value the type its column has in zeitenTypes, so that rows read from either
// engine compare with operator== against rows a test builds. For example, 1 read for a Bool column
// becomes true, and NULL stays an invalid QVariant.
QVariant normalised(const QVariant &value, QMetaType::Type type)
{
    if (value.isNull())
        return {};
    switch (type) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double:
        return value.toDouble();
    default:
        return value.toString();
    }
}

// The order matters: columnsOf and zeitenTypes use the same nine indices, and addZeiten's arrival
// test picks indices 0, 2, 4 and 5.
const char *const zeitenColumns[]
    = {"MAid",           "Anwesend",      "Zeitkommt", "Zeitgeht",  "Bemerkung",
       "KorrekturKommt", "Korrekturgeht", "typgeht",   "Bemerkung2"};

// Callers pass only indices 0 to 8, the positions in zeitenColumns.
QVariant *columnsOf(ZeitenRow &row, int index)
{
    QVariant *columns[]
        = {&row.maid,           &row.anwesend,      &row.zeitkommt, &row.zeitgeht,  &row.bemerkung,
           &row.korrekturKommt, &row.korrekturgeht, &row.typgeht,   &row.bemerkung2};
    return columns[index];
}

const QMetaType::Type zeitenTypes[]
    = {QMetaType::Int, QMetaType::Bool, QMetaType::Double, QMetaType::Double, QMetaType::QString,
       QMetaType::Int, QMetaType::Int,  QMetaType::Int,    QMetaType::QString};

} // namespace

// Any other value, in any letter case, and an unset variable, mean SQLite.
Database::Engine engine()
{
    return qEnvironmentVariable("ZE_TEST_ENGINE")
                .compare(QLatin1String("postgresql"), Qt::CaseInsensitive)
            == 0
        ? Database::Engine::PostgreSQL
        : Database::Engine::SQLite;
}

QString engineName()
{
    return engine() == Database::Engine::PostgreSQL ? QStringLiteral("postgresql")
                                                    : QStringLiteral("sqlite");
}

bool postgresqlRequired()
{
    return qEnvironmentVariable("ZE_REQUIRE_POSTGRESQL") == QLatin1String("1");
}

// Empty when the tests can run: always on SQLite, and on PostgreSQL once the URL file names a
// non-empty URL.
QString engineProblem()
{
    if (engine() == Database::Engine::SQLite)
        return {};
    const QString file = urlFile();
    if (file.isEmpty() || cluster().url.isEmpty())
        return QStringLiteral("PostgreSQL test cluster is not running (no URL in '%1'; start it "
                              "with scripts/pg-test-cluster start DIR and set "
                              "ZE_PG_TEST_URL_FILE=DIR/url)")
            .arg(file);
    return {};
}

bool operator==(const ZeitenRow &a, const ZeitenRow &b)
{
    return a.id == b.id && a.maid == b.maid && a.anwesend == b.anwesend
        && a.zeitkommt == b.zeitkommt && a.zeitgeht == b.zeitgeht && a.bemerkung == b.bemerkung
        && a.korrekturKommt == b.korrekturKommt && a.korrekturgeht == b.korrekturgeht
        && a.typgeht == b.typgeht && a.bemerkung2 == b.bemerkung2;
}

// Prints a row for a failed comparison. Doubles get 17 significant digits, so that two values
// differing only in their last bits print differently. The row is copied because columnsOf takes a
// non-const row, and the string is a qstrdup copy for the caller to free.
char *toString(const ZeitenRow &row)
{
    QStringList parts {QStringLiteral("ID=%1").arg(row.id)};
    ZeitenRow copy = row;
    for (int i = 0; i < 9; ++i) {
        const QVariant &value = *columnsOf(copy, i);
        parts << QStringLiteral("%1=%2").arg(QLatin1String(zeitenColumns[i]),
                                             value.isNull()
                                                 ? QStringLiteral("NULL")
                                                 : (value.typeId() == QMetaType::Double
                                                        ? QString::number(value.toDouble(), 'g', 17)
                                                        : value.toString()));
    }
    return qstrdup(qPrintable(parts.join(QStringLiteral(", "))));
}

// On SQLite, the database is a file in the temporary directory with sqlitePassword as its
// password. On PostgreSQL, a new database with a unique ze_ name is made, and m_main becomes the
// cluster URL with that name as its path. Tables::Current goes through Database::initialise. Older
// layouts are built and the constructor returns early: version one from its statements, versions
// two to six through Schema::create in a transaction; any other value leaves the database empty.
TestDatabase::TestDatabase(const QByteArray &sqlitePassword, Tables tables)
    : m_engine(TestSupport::engine())
    , m_connectionName(QStringLiteral("ztest-") + uniqueSuffix())
{
    if (!m_directory.isValid())
        fail(QStringLiteral("Cannot make a temporary directory: ") + m_directory.errorString());
    // A connection name of its own for initialise, apart from the one that connection() keeps.
    const QString initialiser = m_connectionName + QStringLiteral("-init");
    if (m_engine == Database::Engine::SQLite) {
        m_main = QFile::encodeName(m_directory.filePath(QStringLiteral("zeiterfassung.db")));
        m_password = sqlitePassword;
    } else {
        const QString problem = engineProblem();
        if (!problem.isEmpty())
            fail(problem);
        const Cluster c = cluster();
        m_postgresqlName = QStringLiteral("ze_") + uniqueSuffix();
        onCluster(QStringLiteral("create database %1").arg(m_postgresqlName));
        QUrl url(c.url);
        url.setPath(QLatin1Char('/') + m_postgresqlName);
        m_main = url.toEncoded();
        m_password = c.password;
    }
    if (tables != Tables::Current) {
        // An empty file is an empty SQLite database.
        if (m_engine == Database::Engine::SQLite) {
            QFile file(QString::fromUtf8(m_main));
            if (!file.open(QIODevice::WriteOnly))
                fail(QStringLiteral("Cannot create %1: %2")
                         .arg(file.fileName(), file.errorString()));
        }
        if (tables == Tables::VersionOne) {
            for (const QString &statement : Schema::versionOneTables(m_engine))
                execute(statement);
        }
        if (tables == Tables::VersionTwo || tables == Tables::VersionThree
            || tables == Tables::VersionFour || tables == Tables::VersionFive
            || tables == Tables::VersionSix) {
            try {
                const QSqlDatabase db = connection();
                Database::inTransaction(db, [&] {
                    // The enum picks the schema version: VersionFour gives 4, and VersionSix falls
                    // to the final 6.
                    Schema::create(db, QLatin1String(companyTimeZone),
                                   tables == Tables::VersionTwo         ? 2
                                       : tables == Tables::VersionThree ? 3
                                       : tables == Tables::VersionFour  ? 4
                                       : tables == Tables::VersionFive  ? 5
                                                                        : 6);
                });
            } catch (const Failure &failure) {
                fail(QStringLiteral("Cannot create the test database: ") + failure.message());
            }
        }
        return;
    }
    try {
        Database::initialise(initialiser, QString::fromUtf8(m_main), m_password,
                             QLatin1String(companyTimeZone));
    } catch (const Failure &failure) {
        fail(QStringLiteral("Cannot create the test database: ") + failure.message());
    }
}

// The test's own connection is closed before the drop, so that it is not one of the connections
// FORCE has to end.
TestDatabase::~TestDatabase()
{
    disconnect();
    if (!m_postgresqlName.isEmpty()) {
        try {
            // FORCE: a connection that the code under test left open must not keep it.
            onCluster(
                QStringLiteral("drop database if exists %1 with (force)").arg(m_postgresqlName));
        } catch (const Failure &) {
            // Already reported; the cluster goes away with the test run anyway.
        }
    }
}

// Releases the handle in its own block before removeDatabase, so that no copy is still in use.
// When no such connection exists, nothing happens, so a second call is harmless.
void TestDatabase::disconnect()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

// Returns the named connection if it exists. Otherwise it is opened, so after disconnect the next
// call opens it anew.
QSqlDatabase TestDatabase::connection()
{
    if (QSqlDatabase::contains(m_connectionName))
        return QSqlDatabase::database(m_connectionName);
    try {
        return Database::open(m_connectionName, QString::fromUtf8(m_main), m_password, {});
    } catch (const Failure &failure) {
        fail(QStringLiteral("Cannot open the test database: ") + failure.message());
    }
}

// Returns the driver's count of affected rows, which Qt gives as -1 when the driver cannot tell.
int TestDatabase::execute(const QString &statement, const QVariantList &bindings)
{
    QSqlQuery query(connection());
    if (!run(query, statement, bindings))
        fail(statement + QStringLiteral(": ") + Database::engineMessage(query.lastError()));
    return query.numRowsAffected();
}

// On PostgreSQL, changes mitarbeiter.id, zeiten.id and zeiten.maid to bigint. The triggers on both
// tables and the meine views depend on those columns. So the trigger definitions are saved first,
// the triggers and views dropped, and the columns altered. The triggers are then made again from
// their saved text, and the views from Schema::ownViews. SQLite is left unchanged.
void TestDatabase::widenIdsTo64Bits()
{
    if (m_engine != Database::Engine::PostgreSQL)
        return;
    QStringList triggers;
    {
        QSqlQuery query(connection());
        if (!run(query,
                 QStringLiteral("select pg_get_triggerdef(oid) from pg_trigger"
                                " where tgrelid in ('zeiten'::regclass, 'mitarbeiter'::regclass)"
                                " and not tgisinternal"),
                 {}))
            fail(Database::engineMessage(query.lastError()));
        // Each row is a whole definition. For "CREATE TRIGGER stamp BEFORE UPDATE ON public.zeiten
        // FOR EACH ROW ..." the drop below takes stamp as the third word and public.zeiten as the
        // first word after " ON ".
        while (query.next())
            triggers << query.value(0).toString();
    }
    // "CREATE TRIGGER name ... ON table ..."
    for (const QString &trigger : triggers)
        execute(
            QStringLiteral("drop trigger %1 on %2")
                .arg(trigger.section(QLatin1Char(' '), 2, 2),
                     trigger.section(QStringLiteral(" ON "), 1).section(QLatin1Char(' '), 0, 0)));
    // The views of the employees' own view name the columns too: made again after the change.
    execute(QStringLiteral("drop view if exists meine.mitarbeiter, meine.zeiten, "
                           "meine.aenderungen"));
    execute(QStringLiteral("alter table mitarbeiter alter column id type bigint"));
    execute(QStringLiteral("alter table zeiten alter column id type bigint,"
                           " alter column maid type bigint"));
    // Each saved CREATE TRIGGER text is run again, so the triggers come back as they were.
    for (const QString &trigger : triggers)
        execute(trigger);
    for (const QString &view : Schema::ownViews(QStringLiteral("public")))
        execute(view);
}

// Only the first row's first value is read. Without a row, or when that value is NULL, the result
// is an invalid QVariant.
QVariant TestDatabase::scalar(const QString &select, const QVariantList &bindings)
{
    QSqlQuery query(connection());
    if (!run(query, select, bindings))
        fail(select + QStringLiteral(": ") + Database::engineMessage(query.lastError()));
    if (!query.next() || query.isNull(0))
        return {};
    return query.value(0);
}

// The new row's ID is taken as the largest ID in Mitarbeiter.
int TestDatabase::addEmployee(const QString &logon, const QString &vorname, const QString &nachname)
{
    execute(QStringLiteral("insert into Mitarbeiter (Vorname, Nachname, logon) values (?, ?, ?)"),
            {vorname, nachname, logon});
    return scalar(QStringLiteral("select max(ID) from Mitarbeiter")).toInt();
}

// Writes a row in two steps. The insert carries the arrival columns that are not NULL, with
// Anwesend as true. One update then sets every other non-NULL column, and also Anwesend when the
// row's value is not true (false for NULL). Example: MAid 3, Zeitkommt, Zeitgeht and Anwesend
// false gives an insert of MAid, Anwesend=true and Zeitkommt, then "update Zeiten set Anwesend=?,
// Zeitgeht=? where ID=?".
int TestDatabase::addZeiten(const ZeitenRow &row)
{
    // The columns the clock's arrival writes; the others (Anwesend as it is, the departure,
    // typgeht) follow as its departure does.
    const auto arrival
        = [](int index) { return index == 0 || index == 2 || index == 4 || index == 5; };
    QStringList columns;
    QVariantList values;
    QStringList later;
    QVariantList laterValues;
    ZeitenRow copy = row;
    for (int i = 0; i < 9; ++i) {
        const QVariant &value = *columnsOf(copy, i);
        if (arrival(i)) {
            if (!value.isNull()) {
                columns << QLatin1String(zeitenColumns[i]);
                values << value;
            }
        } else if (i == 1) {
            columns << QLatin1String(zeitenColumns[i]);
            values << true;
            if (value != QVariant(true)) {
                later << QLatin1String(zeitenColumns[i]);
                laterValues << (value.isNull() ? QVariant(false) : value);
            }
        } else if (!value.isNull()) {
            later << QLatin1String(zeitenColumns[i]);
            laterValues << value;
        }
    }
    const auto placeholders = [](qsizetype count) {
        return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
    };
    execute(QStringLiteral("insert into Zeiten (%1) values (%2)")
                .arg(columns.join(QStringLiteral(", ")), placeholders(columns.size())),
            values);
    // The new row's ID is taken as the largest ID in Zeiten; it is appended last to the bindings,
    // for the update's ID=?.
    const int id = scalar(QStringLiteral("select max(ID) from Zeiten")).toInt();
    if (!later.isEmpty()) {
        for (QString &column : later)
            column += QStringLiteral("=?");
        execute(
            QStringLiteral("update Zeiten set %1 where ID=?").arg(later.join(QStringLiteral(", "))),
            laterValues << id);
    }
    return id;
}

// Reads every row in ID order, with each column normalised to its zeitenTypes type, so the list
// compares equal to ZeitenRow values a test builds for either engine.
QList<ZeitenRow> TestDatabase::zeiten()
{
    QList<ZeitenRow> rows;
    QSqlQuery query(connection());
    QStringList columns {QStringLiteral("ID")};
    for (const char *column : zeitenColumns)
        columns << QLatin1String(column);
    if (!query.exec(QStringLiteral("select %1 from Zeiten order by ID")
                        .arg(columns.join(QStringLiteral(", ")))))
        fail(QStringLiteral("Reading Zeiten: ") + Database::engineMessage(query.lastError()));
    while (query.next()) {
        ZeitenRow row;
        row.id = query.value(0).toInt();
        for (int i = 0; i < 9; ++i)
            *columnsOf(row, i) = normalised(query.value(i + 1), zeitenTypes[i]);
        rows << row;
    }
    return rows;
}

// Returns the message of a Failure thrown by operation, or "(no failure)" when none is thrown; any
// other exception passes through.
QString failureOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const Failure &failure) {
        return failure.message();
    }
    return QStringLiteral("(no failure)");
}

// Writes the configuration file at configurationPathFor's path for an executable named program in
// directory. Returns that executable path, which is what ClockRun::start takes.
QString writeIni(const QString &directory, const QByteArray &main, const QByteArray &password,
                 const QString &program, const ClockSettings &uhr)
{
    const QString executable = QDir(directory).filePath(program);
    try {
        ConfigurationFile::write(configurationPathFor(executable), main, password, uhr);
    } catch (const Failure &failure) {
        fail(QStringLiteral("The test's configuration file: ") + failure.message());
    }
    return executable;
}

// Tells whether this process can still write a file it has made read-only. On Unix this is taken
// as running with effective uid 0. Elsewhere it is probed with a real file in a temporary
// directory, whose write permission is given back before the directory goes.
bool writesReadOnlyFiles()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    QTemporaryDir directory;
    QFile file(directory.filePath(QStringLiteral("probe")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    file.setPermissions(QFile::ReadOwner);
    const bool writes = file.open(QIODevice::WriteOnly | QIODevice::Append);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return writes;
#endif
}

} // namespace TestSupport

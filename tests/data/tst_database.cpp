// The time-recording database itself: engines, tables and their limits, creation and
// protection. The same cases on SQLite and on PostgreSQL where both have them.

#include "data/Database.h"
#include "data/DatabaseConnection.h"
#include "data/Failure.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QtTest/QtTest>

using TestSupport::failureOf;
using TestSupport::TestDatabase;

namespace {

// Compares the engine chosen for the run with SQLite; the tests that need an SQLite file call
// QSKIP when this is false.
bool isSQLite()
{
    return TestSupport::engine() == Database::Engine::SQLite;
}

// Opens a connection of the test's own, runs `use` on it and removes it again.
void withConnection(const QString &path, const QByteArray &password,
                    const std::function<void(QSqlDatabase &)> &use)
{
    // A fixed name is enough, because each call removes the connection again before the next call
    // adds it.
    const QString name = QStringLiteral("tst_database");
    {
        // The QSqlDatabase lives only inside this block, so no copy of it still exists when
        // removeDatabase runs below; Qt warns about a connection that is still in use when it is
        // removed.
        QSqlDatabase db = Database::open(name, path, password, QString());
        use(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString journalMode(QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next()
        ? query.value(0).toString()
        : query.lastError().text();
}

} // namespace

// Covers the engine choice, the shape and limits of the tables, initialisation, and the password
// protection of SQLite files.
class TestDatabaseTables : public QObject
{
    Q_OBJECT

private slots:
    // Runs ZE_INIT_ENGINE once, before any test of the class.
    void initTestCase() { ZE_INIT_ENGINE(); }

    void engineOf_data();
    void engineOf();
    void zeitenColumnOrder();
    void textLimits_data();
    void textLimits();
    void idsAreNotReused();
    void initialiseRefusesInitialisedDatabase();
    void sqliteInitialiseCreatesNothingOnFailure();
    void sqliteUsesRollbackJournal();
    void sqlitePasswordIsNotStored();
    void sqliteDamagedProtection_data();
    void sqliteDamagedProtection();
    void signInRefusals_data();
    void signInRefusals();
};

// Only a scheme at the very start of the path names a server, in any letter case; a file or folder
// whose name merely contains "postgresql", with or without "://", stays a file.
void TestDatabaseTables::engineOf_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("postgresql");
    QTest::newRow("postgresql URL") << "postgresql://u@host:5432/zeit" << true;
    QTest::newRow("postgres URL") << "postgres://host/zeit" << true;
    QTest::newRow("scheme in capitals") << "PostgreSQL://host/zeit" << true;
    QTest::newRow("absolute file") << "/srv/zeit/zeiterfassung.db" << false;
    QTest::newRow("file named like the engine") << "postgresql.db" << false;
    QTest::newRow("file in a folder named like a URL") << "data/postgresql://x" << false;
    QTest::newRow("Windows path") << "X:\\zeit\\zeiten.mdb" << false;
}

void TestDatabaseTables::engineOf()
{
    QFETCH(QString, path);
    QFETCH(bool, postgresql);
    QCOMPARE(Database::engineOf(path) == Database::Engine::PostgreSQL, postgresql);
}

// Names are lower-cased before they are compared, so the test checks order and spelling but not
// the letter case each engine reports.
void TestDatabaseTables::zeitenColumnOrder()
{
    TestDatabase db;
    QSqlQuery query(db.connection());
    QVERIFY(query.exec(QStringLiteral("select * from zeiten")));
    QStringList names;
    for (int i = 0; i < query.record().count(); ++i)
        names << query.record().fieldName(i).toLower();
    QCOMPARE(names,
             (QStringList {"id", "maid", "anwesend", "zeitkommt", "zeitgeht", "bemerkung",
                           "korrekturkommt", "korrekturgeht", "typgeht", "bemerkung2"}));
}

// Limits count characters, not bytes or UTF-16 units. For example, 50 ä are 100 UTF-8 bytes, and
// 50 smileys are 100 UTF-16 units, yet both fit a 50-character column, while 51 of either are
// refused.
void TestDatabaseTables::textLimits_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");

    // m and z are only short names for the two table names, which are used in many rows.
    const QString m = QStringLiteral("mitarbeiter");
    const QString z = QStringLiteral("zeiten");
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("Vorname of 50 characters") << m << "vorname" << QString(50, 'v') << true;
    QTest::newRow("Vorname of 51 characters") << m << "vorname" << QString(51, 'v') << false;
    QTest::newRow("Nachname of 51 characters") << m << "nachname" << QString(51, 'n') << false;
    QTest::newRow("logon of 128 characters") << m << "logon" << QString(128, 'l') << true;
    QTest::newRow("logon of 129 characters") << m << "logon" << QString(129, 'l') << false;
    QTest::newRow("Bemerkung of 51 characters") << z << "bemerkung" << QString(51, 'b') << false;
    QTest::newRow("Bemerkung2 of 51 characters") << z << "bemerkung2" << QString(51, 'b') << false;
    QTest::newRow("50 umlauts are 50 characters")
        << z << "bemerkung" << QString(50, QChar(0xE4)) << true;
    QTest::newRow("50 characters outside the BMP")
        << z << "bemerkung2" << smiley.repeated(50) << true;
    QTest::newRow("51 characters outside the BMP")
        << z << "bemerkung2" << smiley.repeated(51) << false;
}

// Each row inserts into a single column of an empty table, so the read-back below finds either
// exactly that value or no row at all.
void TestDatabaseTables::textLimits()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(bool, stored);

    TestDatabase db;
    {
        QSqlQuery query(db.connection());
        QVERIFY(query.prepare(QStringLiteral("insert into %1 (%2) values (?)").arg(table, column)));
        query.addBindValue(text);
        QCOMPARE(query.exec(), stored);
    }
    // A refused value must leave no row behind, not even a shortened one, so the expected result
    // is then an empty QVariant.
    QCOMPARE(db.scalar(QStringLiteral("select %1 from %2").arg(column, table)),
             stored ? QVariant(text) : QVariant());
}

// Deleting the newest record is the case that matters: an engine that gives out the highest
// present ID plus one would hand out second a second time.
void TestDatabaseTables::idsAreNotReused()
{
    TestDatabase db;
    // The row's ID is given as 0, and addZeiten returns the ID the record was actually given.
    const int first = db.addZeiten({0, 1, true, 46000.0});
    const int second = db.addZeiten({0, 1, true, 46001.0});
    QVERIFY(second > first);
    db.execute(QStringLiteral("delete from zeiten where id=?"), {second});
    // An ID once handed out never names another record later.
    QVERIFY(db.addZeiten({0, 1, true, 46002.0}) > second);
}

// The employee is data that a second initialisation could destroy; the refusal must name a table
// that already exists and leave that one row in place.
void TestDatabaseTables::initialiseRefusesInitialisedDatabase()
{
    TestDatabase db;
    db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"), QStringLiteral("Berg"));
    // failureOf returns the message of the Failure thrown inside the lambda, or "(no failure)"
    // when nothing was thrown.
    const QString failure = failureOf([&] {
        Database::initialise(QStringLiteral("again"), QString::fromUtf8(db.main()), db.password(),
                             QStringLiteral("Europe/Berlin"));
    });
    QVERIFY2(failure.startsWith(QStringLiteral("Die Datenbank enthält schon die Tabelle ")),
             qPrintable(failure));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from mitarbeiter")).toInt(), 1);
}

// A file that is not a database must remain byte for byte as it was, and a path inside a missing
// folder must not be created.
void TestDatabaseTables::sqliteInitialiseCreatesNothingOnFailure()
{
    if (!isSQLite())
        QSKIP("SQLite files only");
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notizen.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray content(2048, 'n');
    file.write(content);
    file.close();

    // SQLite's own words are passed on unchanged.
    QCOMPARE(failureOf([&] {
                 Database::initialise(QStringLiteral("init"), text, QByteArray(),
                                      QStringLiteral("UTC"));
             }),
             QStringLiteral("file is not a database"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);

    const QString missing = dir.filePath(QStringLiteral("fehlt/zeiten.db"));
    // Only the fact that something failed is checked here, not the wording of the failure.
    QVERIFY(failureOf([&] {
                Database::initialise(QStringLiteral("init"), missing, {}, QStringLiteral("UTC"));
            })
            != QLatin1String("(no failure)"));
    QVERIFY(!QFile::exists(missing));
}

// The first connection finds the file in delete mode and switches it to WAL. The second connection
// finds delete again, so this test passes only if opening a connection sets the journal mode
// itself.
void TestDatabaseTables::sqliteUsesRollbackJournal()
{
    if (!isSQLite())
        QSKIP("SQLite files only");
    TestDatabase db;
    const QString path = QString::fromUtf8(db.main());
    withConnection(path, {}, [](QSqlDatabase &c) {
        QCOMPARE(journalMode(c), QStringLiteral("delete"));
        // Someone switches the file to WAL, which a network share cannot carry.
        QSqlQuery(c).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        QCOMPARE(journalMode(c), QStringLiteral("wal"));
    });
    withConnection(path, {},
                   [](QSqlDatabase &c) { QCOMPARE(journalMode(c), QStringLiteral("delete")); });
}

// The whole file is read and searched for the plain password bytes. The verifier table must then
// name the method and hold at least 10000 rounds.
void TestDatabaseTables::sqlitePasswordIsNotStored()
{
    if (!isSQLite())
        QSKIP("SQLite files only");
    const QByteArray password("Kennwort-im-Klartext");
    TestDatabase db(password);
    QFile file(QString::fromUtf8(db.main()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains(password));
    QCOMPARE(db.scalar(QStringLiteral("select Verfahren from Kennwortpruefung")).toString(),
             QStringLiteral("pbkdf2-hmac-sha256"));
    QVERIFY(db.scalar(QStringLiteral("select Runden from Kennwortpruefung")).toInt() >= 10000);
}

// Each row damages the table Kennwortpruefung with one statement and gives the message that
// opening with the right password must then produce.
void TestDatabaseTables::sqliteDamagedProtection_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("verifier removed") << "delete from Kennwortpruefung"
                                      << "The password protection of the database is damaged";
    QTest::newRow("unknown method") << "update Kennwortpruefung set Verfahren='rot13'"
                                    << "Unknown password protection: rot13";
    // A valid method with an absurd round count is reported as unknown protection rather than
    // computed.
    QTest::newRow("rounds that would stall the start")
        << "update Kennwortpruefung set Runden=2000000000"
        << "Unknown password protection: pbkdf2-hmac-sha256";
    QTest::newRow("digest changed") << "update Kennwortpruefung set Pruefwert='AAAA'"
                                    << "Not a valid password";
}

void TestDatabaseTables::sqliteDamagedProtection()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    if (!isSQLite())
        QSKIP("SQLite files only");
    // The database is protected with "geheim", and the same password is given when opening, so
    // only the damage can make the opening fail.
    TestDatabase db("geheim");
    db.execute(damage);
    QCOMPARE(failureOf([&] {
                 // The empty lambda shows that the failure comes from opening the connection
                 // itself.
                 withConnection(QString::fromUtf8(db.main()), "geheim", [](QSqlDatabase &) {});
             }),
             message);
}

// "unknown user" exists only on PostgreSQL, because an SQLite file has no users.
void TestDatabaseTables::signInRefusals_data()
{
    QTest::addColumn<QString>("change"); // from what opens the database
    QTest::addColumn<QString>("outcome");
    // A refused sign-in is worth asking again for another user name or password; a database
    // that is not there is not, whatever language the server speaks.
    QTest::newRow("as made") << ""
                             << "opens";
    QTest::newRow("wrong password") << "password"
                                    << "refused";
    QTest::newRow("no password") << "no password"
                                 << "refused";
    if (!isSQLite())
        QTest::newRow("unknown user") << "user"
                                      << "refused";
    QTest::newRow("no such database") << "database"
                                      << "fails";
}

// Each row starts from the database as it was made and changes exactly one thing about how it is
// opened.
void TestDatabaseTables::signInRefusals()
{
    QFETCH(QString, change);
    QFETCH(QString, outcome);
    TestDatabase db(QByteArray("Geheim!1"));
    QString path = QString::fromUtf8(db.main());
    QByteArray password = db.password();
    // "geheim!1" differs from the real password only in the case of its first letter, so a match
    // that ignores case would let it through.
    if (change == QLatin1String("password"))
        password = "geheim!1";
    else if (change == QLatin1String("no password"))
        password.clear();
    // On SQLite the only row that reaches this point is "database", which points to a missing file
    // in the same folder. On PostgreSQL the URL is changed and then written back into path.
    if (change == QLatin1String("user") || change == QLatin1String("database")) {
        QUrl url(path);
        if (isSQLite())
            path = db.directory() + QStringLiteral("/fehlt.db");
        else if (change == QLatin1String("user"))
            url.setUserName(QStringLiteral("niemand"));
        else
            url.setPath(QStringLiteral("/gibtsnicht"));
        if (!isSQLite())
            path = url.toString();
    }
    // The handler for SignInRefused comes before the one for Failure, so it wins whenever it
    // matches. Any other Failure has its message appended, which shows up in the QVERIFY2 output.
    QString got = QStringLiteral("opens");
    try {
        DatabaseConnection connection(DatabaseTarget::named(path, password), {},
                                      DatabaseConnection::SchemaNeed::AnyVersion);
    } catch (const SignInRefused &) {
        got = QStringLiteral("refused");
    } catch (const Failure &failure) {
        got = QStringLiteral("fails: ") + failure.message();
    }
    // startsWith lets "fails" match "fails: " followed by the engine's message.
    QVERIFY2(got.startsWith(outcome), qPrintable(got));
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestDatabaseTables)

#include "tst_database.moc"

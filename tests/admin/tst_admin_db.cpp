// zeiterfassung-admin against a real database, the same cases on SQLite and PostgreSQL.

#include "AdminProcess.h"
#include "data/Configuration.h"
#include "data/DateTimeValue.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QTest>

#include <errno.h>
#include <memory>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <vector>

using TestSupport::TestDatabase;

namespace {

// --db and --password naming a test database.
QStringList target(const QString &main, const QByteArray &password)
{
    // Starts with --db and the given connection string. The password is appended only when it is
    // non-empty, so an empty QByteArray yields no --password at all; protectedSQLiteFile relies on
    // that to try a protected file with no password.
    QStringList arguments {"--db", main};
    if (!password.isEmpty())
        arguments << "--password" << QString::fromUtf8(password);
    return arguments;
}

// Converts the fixture's connection string from UTF-8 and passes its password, so each command
// reaches the same database the fixture set up.
QStringList target(const TestDatabase &db)
{
    return target(QString::fromUtf8(db.main()), db.password());
}

// One closed record of Anna's in March 2026, for the report.
void addMarch(TestDatabase &db)
{
    // Adds one closed row to the fixture: anwesend false, with arrival and departure on the same
    // day of the reported month, 8:00 to 16:00, so the month has eight booked hours to show.
    TestSupport::ZeitenRow row;
    row.maid = db.addEmployee("anna", "Anna", "Berg");
    row.anwesend = false;
    row.zeitkommt = DateTimeValue::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    row.zeitgeht = DateTimeValue::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(16, 0)));
    db.addZeiten(row);
}

// Every CSV report is expected to begin with these bytes: three leading bytes, then the first
// three semicolon-separated header columns. Checks use startsWith, so the rest of the header is
// not fixed here.
const QByteArray csvStart = "\xEF\xBB\xBFMitarbeiter;Anmeldename;Datum;";

#ifdef Q_OS_UNIX
// Uses lstat, so a symbolic link is reported as itself rather than followed. Returns only the
// S_IFMT type bits, or 0 when the path cannot be examined; callers treat 0 as nothing to compare.
mode_t fileType(const QString &path)
{
    struct stat info = {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}
#endif

// Reads the whole file into memory and returns its SHA-256 digest. A file that cannot be opened
// gives an empty QByteArray, so two unreadable files would compare equal.
[[maybe_unused]] QByteArray fileHash(const QString &path) // unused where demoSetup is skipped
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Runs the administration tool as a separate process against databases built by TestDatabase. Each
// test creates its own fixture, so no test depends on another's rows. initTestCase runs once,
// before the first test.
class tst_AdminDb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZE_INIT_ENGINE(); }
    void initOnEmptyDatabaseOnce();
    void employeeRoundTrip();
    void employeeRefusals_data();
    void employeeRefusals();
    void logonTakenInARace();
    void firstChangesAtOnce();
    void configurationFileAsSource();
    void protectedSQLiteFile();
    void reportPdfFromAScript();
    void reportIntoStreams_data();
    void reportIntoStreams();
    void payrollIntoAPipeHoldsNoLock();
    void exportOnAFullDisk_data();
    void exportOnAFullDisk();
    void exportOverAFileOpenElsewhere_data();
    void exportOverAFileOpenElsewhere();
    void passwordFromTheEnvironment_data();
    void passwordFromTheEnvironment();
    void passwordPrompt_data();
    void passwordPrompt();
    void demoSetup();
};

// Checks three steps in order: init creates an empty database, employee add writes into it, and a
// second init is refused without touching what the first one made.
void tst_AdminDb::initOnEmptyDatabaseOnce()
{
    // An empty database: on SQLite a file that does not exist yet, on PostgreSQL an empty
    // database of the cluster.
    TestDatabase db(TestDatabase::Tables::None);
    QStringList arguments;
    QString sqliteFile;
    // On SQLite the target is a file that does not yet exist inside the fixture's directory,
    // opened without a password. On PostgreSQL the fixture's own empty database and password are
    // used.
    if (db.engine() == Database::Engine::SQLite) {
        sqliteFile = QDir(db.directory()).filePath("neu.db");
        arguments = target(sqliteFile, {});
    } else {
        arguments = target(db);
    }

    // The AdminRun returned by admin holds the exit status, standard output and standard error. A
    // successful init must write nothing at all to standard error.
    AdminRun run = admin(QStringList {"init"} + arguments);
    ZE_COMPARE_EXIT(run, 0);
    QCOMPARE(run.err, QString());
    // sqliteFile stays empty on PostgreSQL, so this file check only runs on SQLite.
    if (!sqliteFile.isEmpty())
        QVERIFY(QFileInfo(sqliteFile).isFile());

    run = admin(
        QStringList {"employee", "add", "--logon", "anna", "--first", "Anna", "--last", "Berg"}
        + arguments);
    ZE_COMPARE_EXIT(run, 0);

    // Exit status 1 with a single error line that names the existing table.
    run = admin(QStringList {"init"} + arguments);
    ZE_COMPARE_EXIT(run, 1);
    QVERIFY2(run.err.contains("enthält schon die Tabelle"), qPrintable(run.err));
    QVERIFY2(run.oneErrorLine(), qPrintable(run.err));

    // The refused second init left the first one's content alone.
    run = admin(QStringList {"employee", "list"} + arguments);
    ZE_COMPARE_EXIT(run, 0);
    // Exactly one line, with tab-separated columns for ID, logon, full name, an empty column and
    // the personnel number, which is empty here.
    QCOMPARE(run.out.count('\n'), 1);
    QVERIFY2(run.out.contains("\tanna\tAnna Berg\t\t\n"), qPrintable(run.out));
}

void tst_AdminDb::employeeRoundTrip()
{
    // Adds three employees whose values are hard to store and quote, then checks that each reads
    // back exactly as typed and that the list shows all three.
    TestDatabase db;
    struct Employee
    {
        QString logon, first, last, number;
    };
    // The third logon holds quotes, a semicolon and an SQL comment. Its last name has 50
    // characters, one below the length that employeeRefusals shows is refused, and its number has
    // 20 digits.
    const QList<Employee> employees {
        {"anna", "Anna", "Berg", "101"},
        {"o'brien", "Seán", "O'Brien", {}},
        {"x\"; drop table mitarbeiter; --", "Zoë", QString(50, 'L'), "12345678901234567890"},
    };

    QStringList expected;
    QList<int> ids;
    for (const Employee &employee : employees) {
        // --number is passed only when a number is given; without one, the last column of the list
        // stays empty.
        const QStringList number
            = employee.number.isEmpty() ? QStringList() : QStringList {"--number", employee.number};
        const AdminRun run = admin(QStringList {"employee", "add", "--logon", employee.logon,
                                                "--first", employee.first, "--last", employee.last}
                                   + number + target(db));
        ZE_COMPARE_EXIT(run, 0);
        QCOMPARE(run.err, QString());
        bool ok = false;
        // Standard output must be the new ID followed by one newline. The ID must parse as an
        // integer and must not repeat an earlier one.
        const int id = run.out.trimmed().toInt(&ok);
        QVERIFY2(ok && run.out.endsWith('\n') && !ids.contains(id), qPrintable(run.out));
        ids << id;
        // Builds the line employee list should print for this employee. Because the joined lines
        // are compared exactly later, list must also print the employees in the order they were
        // added.
        expected << QStringLiteral("%1\t%2\t%3 %4\t\t%5\n")
                        .arg(id)
                        .arg(employee.logon, employee.first, employee.last, employee.number);
        // Stored exactly as typed, under the ID that was printed.
        QCOMPARE(db.scalar("select logon from mitarbeiter where id=?", {id}).toString(),
                 employee.logon);
    }

    const AdminRun run = admin(QStringList {"employee", "list"} + target(db));
    ZE_COMPARE_EXIT(run, 0);
    QCOMPARE(run.out, expected.join(QString()));
}

// Each row gives the logon, first and last name to try, and a piece of the message the refusal
// must contain.
void tst_AdminDb::employeeRefusals_data()
{
    QTest::addColumn<QString>("logon");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("message");

    QTest::newRow("logon taken") << "anna"
                                 << "Anna"
                                 << "Zweite"
                                 << "hat schon Anna Berg (ID ";
    QTest::newRow("first name of 51 characters") << "bert" << QString(51, 'F') << "Berg"
                                                 << "--first hat 51 Zeichen";
    // Fifty-one 'ä' characters take 102 bytes in UTF-8. The message must still report 51, so the
    // limit is counted in characters, not bytes.
    QTest::newRow("last name of 51 characters, counted as characters")
        << "bert"
        << "Bert" << QString(51, QChar(0x00E4)) << "--last hat 51 Zeichen";
    QTest::newRow("line break in a name") << "bert"
                                          << "Bert"
                                          << "Berg\nBerg"
                                          << "--last enthält ein Steuerzeichen";
    QTest::newRow("logon with a leading blank") << " bert"
                                                << "Bert"
                                                << "Berg"
                                                << "beginnt oder endet mit Leerraum";
    QTest::newRow("logon with a trailing blank") << "bert "
                                                 << "Bert"
                                                 << "Berg"
                                                 << "beginnt oder endet mit Leerraum";
    // 128 characters; the expected message reports that count back.
    QTest::newRow("logon longer than a login name can be") << QString(128, 'l') << "Bert"
                                                           << "Berg"
                                                           << "--logon hat 128 Zeichen";
}

// The fixture already holds one employee. Every refusal must exit with 1, print one error line and
// nothing on standard output, and leave the row count at 1, so no partial insert is kept.
void tst_AdminDb::employeeRefusals()
{
    QFETCH(QString, logon);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, message);

    TestDatabase db;
    db.addEmployee("anna", "Anna", "Berg");
    const AdminRun run
        = admin(QStringList {"employee", "add", "--logon", logon, "--first", first, "--last", last}
                + target(db));
    ZE_COMPARE_EXIT(run, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY2(run.oneErrorLine(), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(db.scalar("select count(*) from mitarbeiter").toInt(), 1);
}

void tst_AdminDb::logonTakenInARace()
{
    // Four offices add the same employee at the same moment, several times over: one add
    // wins, the others are told in plain words, and no logon is ever there twice.
    TestDatabase db;
    // Four concurrent adders per round.
    constexpr int adders = 4;
    for (int round = 0; round < 5; ++round) {
        // Each round uses a fresh logon such as neu0 or neu1, so the winner of an earlier round
        // cannot make all four fail.
        const QString logon = QStringLiteral("neu%1").arg(round);
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < adders; ++i) {
            auto process = std::make_unique<QProcess>();
            // All four processes are started before any of them is waited on, so their inserts
            // overlap.
            process->start(QStringLiteral(ZE_ADMIN_BINARY),
                           QStringList {"employee", "add", "--logon", logon, "--first", "Neu",
                                        "--last", QString::number(i)}
                               + target(db));
            processes.push_back(std::move(process));
        }
        int added = 0;
        for (const auto &process : processes) {
            // Each process gets up to 60 seconds to finish.
            QVERIFY(process->waitForFinished(60000));
            const QString err = QString::fromUtf8(process->readAllStandardError());
            if (process->exitCode() == 0) {
                ++added;
                QVERIFY2(err.isEmpty(), qPrintable(err));
            } else {
                // A losing adder must exit with 1. Every adder uses the first name Neu with its
                // index as last name, so only the message's common start, up to the first name,
                // can be checked.
                QCOMPARE(process->exitCode(), 1);
                QVERIFY2(
                    err.contains(QStringLiteral("Den Anmeldenamen '%1' hat schon Neu ").arg(logon)),
                    qPrintable(err));
            }
        }
        // Exactly one add succeeded, and exactly one row holds this round's logon.
        QCOMPARE(added, 1);
        QCOMPARE(db.scalar("select count(*) from mitarbeiter where logon=?", {logon}).toInt(), 1);
    }
}

void tst_AdminDb::firstChangesAtOnce()
{
    // The first two changes on a fresh database, at the same moment: both are made, and
    // nothing but the commands' own words reaches standard error (no notice of the server).
    TestDatabase db;
    const int anna = db.addEmployee("anna", "Anna", "Berg");
    const int bob = db.addEmployee("bob", "Bert", "Ohm");
    QList<int> records;
    // Each of the two employees gets an open record, with anwesend true and an arrival time but no
    // departure, so the close command has something to close.
    for (const int maid : {anna, bob}) {
        TestSupport::ZeitenRow open;
        open.maid = maid;
        open.anwesend = true;
        open.zeitkommt = DateTimeValue::fromDateTime(QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
        records << db.addZeiten(open);
    }
    std::vector<std::unique_ptr<QProcess>> processes;
    // One close per record, both started before either is waited on.
    for (const int id : records) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(ZE_ADMIN_BINARY),
                       QStringList {"close", QString::number(id), "--at", "2026-03-09 17:00",
                                    "--reason", "vergessen"}
                           + target(db));
        processes.push_back(std::move(process));
    }
    for (const auto &process : processes) {
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(process->readAllStandardError()), QString());
        QCOMPARE(process->exitCode(), 0);
    }
    // The two closes together must leave four change rows for the Zeiten table.
    QCOMPARE(db.scalar("select count(*) from aenderungen where tabelle='Zeiten'").toInt(), 4);
}

void tst_AdminDb::configurationFileAsSource()
{
    // The file written by config is the one the clock reads; the commands read it the same
    // way with --ini, password included.
    TestDatabase db;
    const QString ini = QDir(db.directory()).filePath("Zeiterfassung.ini");
    // config writes the database target given by target(db), including its password, into the INI
    // file.
    AdminRun run = admin(QStringList {"config", "--ini", ini} + target(db));
    ZE_COMPARE_EXIT(run, 0);

    // From here on, commands get only --ini, with no --db or --password, so the file alone must be
    // enough to reach the database.
    run = admin(
        {"employee", "add", "--ini", ini, "--logon", "anna", "--first", "Anna", "--last", "Berg"});
    ZE_COMPARE_EXIT(run, 0);
    // The ID printed by add is reused in the expected list line.
    const QString id = run.out.trimmed();

    run = admin({"employee", "list", "--ini", ini});
    ZE_COMPARE_EXIT(run, 0);
    QCOMPARE(run.out, id + "\tanna\tAnna Berg\t\t\n");
}

void tst_AdminDb::protectedSQLiteFile()
{
    if (TestSupport::engine() != Database::Engine::SQLite)
        QSKIP("SQLite keeps a password of its own; PostgreSQL's is the server role's");

    // The password given to init must be the one that opens the file afterwards.
    QTemporaryDir directory;
    const QString file = directory.filePath("geschuetzt.db");
    // The password holds non-ASCII characters, passed on as UTF-8 through target.
    AdminRun run = admin(QStringList {"init"} + target(file, "Päßwort 1"));
    ZE_COMPARE_EXIT(run, 0);

    run = admin(QStringList {"employee", "list"} + target(file, "Päßwort 1"));
    ZE_COMPARE_EXIT(run, 0);

    // The first wrong password differs from the right one in a few characters. The empty one makes
    // target leave out --password entirely. Both must exit with 1 and report an invalid password.
    for (const QByteArray &wrong : {QByteArray("Passwort 1"), QByteArray()}) {
        run = admin(QStringList {"employee", "list"} + target(file, wrong));
        ZE_COMPARE_EXIT(run, 1);
        QVERIFY2(run.err.contains("Not a valid password"), qPrintable(run.err));
    }
}

void tst_AdminDb::reportPdfFromAScript()
{
    // Run from cron or over ssh, without the runtime folder of a desktop session: standard
    // error holds the tool's own message and nothing else.
    qunsetenv("XDG_RUNTIME_DIR");
    TestDatabase db;
    TestSupport::ZeitenRow row;
    row.maid = db.addEmployee("anna", "Anna", "Berg");
    row.anwesend = false;
    row.zeitkommt = DateTimeValue::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    row.zeitgeht = DateTimeValue::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(16, 0)));
    db.addZeiten(row);
    // A non-ASCII file name in the fixture's directory.
    const QString pdf = QDir(db.directory()).filePath("märz.pdf");

    AdminRun run = admin(QStringList {"report", "--month", "2026-03", "--pdf", pdf} + target(db));
    ZE_COMPARE_EXIT(run, 0);
    QCOMPARE(run.err, QString());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The written file must begin with the PDF header bytes.
    QVERIFY(file.read(5) == "%PDF-");

    // This path treats the PDF just written as a folder, so the file cannot be created. The run
    // must exit with 1 and print a single error line.
    run = admin(QStringList {"report", "--month", "2026-03", "--pdf", pdf + "/nowhere.pdf"}
                + target(db));
    ZE_COMPARE_EXIT(run, 1);
    QVERIFY2(run.oneErrorLine(), qPrintable(run.err));
}

void tst_AdminDb::reportIntoStreams_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("target"); // {dir}: a folder of the test's own
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("written"); // how standard output, or the pipe, begins

    // A target of "-" means standard output.
    QTest::newRow("CSV to standard output") << "--csv"
                                            << "-" << 0 << csvStart;
    QTest::newRow("PDF to standard output") << "--pdf"
                                            << "-" << 0 << QByteArray("%PDF-");
#ifdef Q_OS_UNIX // devices and named pipes in the file system
    // These rows need device files and named pipes in the file system, so they exist only on Unix.
    QTest::newRow("CSV to /dev/stdout") << "--csv"
                                        << "/dev/stdout" << 0 << csvStart;
    QTest::newRow("CSV into a named pipe") << "--csv"
                                           << "{dir}/fifo" << 0 << csvStart;
    // A device that refuses every write: "/dev/full" made anew in the test's folder when
    // running as root, so that a regression replaces no device of the system.
    QTest::newRow("CSV into a full device") << "--csv"
                                            << "{dir}/full" << 1 << QByteArray();
#endif
}

void tst_AdminDb::reportIntoStreams()
{
    QFETCH(QString, option);
    QFETCH(QString, target);
    QFETCH(int, status);
    QFETCH(QByteArray, written);

    TestDatabase db;
    addMarch(db);
    QTemporaryDir directory;
    // Replaces {dir} with the temporary folder; targets without it, such as "-", are left
    // unchanged.
    target.replace("{dir}", directory.path());
    QProcess reader;
#ifdef Q_OS_UNIX
    // The FIFO is created with mode 0600, and a cat reader is started before the tool runs, so
    // that the tool's open for writing finds a reader waiting.
    if (target.endsWith("/fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        reader.start("cat", {target});
        QVERIFY(reader.waitForStarted());
    } else if (target.endsWith("/full")) {
        // When running as root, a character device node is created in the temporary folder;
        // otherwise the test falls back to the system's own /dev/full.
        if (geteuid() == 0)
            QCOMPARE(mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 7)),
                     0);
        else
            target = "/dev/full";
    }
    // The type is recorded only for absolute paths. "-" gives 0, which skips the check at the end.
    const mode_t typeBefore = target.startsWith('/') ? fileType(target) : 0;
#endif

    const AdminRun run
        = admin(QStringList {"report", "--month", "2026-03", option, target} + ::target(db));
    ZE_COMPARE_EXIT(run, status);
    QByteArray output = run.outBytes;
    // A reader that is still running means the FIFO case. The report then arrives through cat,
    // while the tool's own standard output must begin with the listing line for the seeded logon.
    if (reader.state() != QProcess::NotRunning) {
        QVERIFY(reader.waitForFinished(30000));
        output = reader.readAllStandardOutput();
        QCOMPARE(run.outBytes.left(5), QByteArray("anna\t"));
    }
    if (status == 0) {
        QVERIFY2(output.startsWith(written), output.left(40).constData());
        // Written to standard output, the file is all there is on it: no listing after it.
        if (target == "-" || target == "/dev/stdout")
            QVERIFY(!output.contains("anna\tAnna Berg\tMärz 2026\n"));
    } else {
        // The error must carry the system's text for ENOSPC, as given by systemReason.
        QVERIFY2(run.err.contains(systemReason(ENOSPC)), qPrintable(run.err));
        QVERIFY2(run.oneErrorLine(), qPrintable(run.err));
    }
#ifdef Q_OS_UNIX
    // Never replaced by a regular file.
    if (typeBefore != 0)
        QCOMPARE(fileType(target), typeBefore);
#endif
}

// Nobody reads the pipe yet: the export waits for a reader, and meanwhile the month is
// settled and the clock books, since no transaction waits with it.
void tst_AdminDb::payrollIntoAPipeHoldsNoLock()
{
#ifdef Q_OS_WIN
    QSKIP("a named pipe in the file system is POSIX's; Windows' pipes live apart from the files");
#else
    TestDatabase db;
    addMarch(db);
    // Both setup commands must succeed before payroll is started.
    for (const QStringList &setup : {QStringList {"settings", "--state", "BY"},
                                     QStringList {"employee", "hours", "anna", "--from",
                                                  "2026-03-01", "--hours-per-week", "40"}}) {
        const AdminRun run = admin(setup + target(db));
        ZE_COMPARE_EXIT(run, 0);
    }
    QTemporaryDir directory;
    const QString fifo = directory.filePath("lohn");
    // No reader has the FIFO open yet, so payroll blocks once it opens the pipe for writing.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    QProcess payroll;
    payroll.start(ZE_ADMIN_BINARY,
                  QStringList {"payroll", "--month", "2026-03", "--csv", fifo, "--accept-notes"}
                      + target(db));
    QVERIFY(payroll.waitForStarted());
    // Polls for up to 10 seconds until the settlement row is visible from the test's own
    // connection, which shows it was committed before the tool blocked on the pipe.
    QTRY_COMPARE_WITH_TIMEOUT(db.scalar("select count(*) from monatsabschluesse").toInt(), 1,
                              10000);
    // Still running means payroll is waiting on the pipe.
    QCOMPARE(payroll.state(), QProcess::Running);
    TestSupport::ZeitenRow arrival;
    arrival.maid = db.scalar("select id from mitarbeiter where logon='anna'");
    arrival.anwesend = true;
    arrival.zeitkommt = DateTimeValue::fromDateTime(QDateTime::currentDateTime());
    QElapsedTimer booking;
    booking.start();
    // A new arrival is booked while payroll waits. Taking 5 seconds or more counts as having
    // waited on something the export holds.
    db.addZeiten(arrival);
    QVERIFY2(booking.elapsed() < 5000, "the booking waited for the export");

    // Opening the read end lets the blocked writer go on. readAll returns once payroll closes its
    // end.
    QFile reader(fifo);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    const QByteArray written = reader.readAll();
    QVERIFY(payroll.waitForFinished(30000));
    QCOMPARE(payroll.exitCode(), 0);
    // The payroll CSV starts with the same three leading bytes, followed by its own header
    // columns.
    QVERIFY2(written.startsWith("\xEF\xBB\xBFID;Name;Soll;"), written.left(40).constData());
#endif
}

void tst_AdminDb::exportOnAFullDisk_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("existing");
    QTest::newRow("CSV") << "--csv" << false;
    QTest::newRow("CSV replacing last month's") << "--csv" << true;
    QTest::newRow("PDF replacing last month's") << "--pdf" << true;
}

void tst_AdminDb::exportOnAFullDisk()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no file size limit to stand in for a full disk");
#else
    QFETCH(QString, option);
    QFETCH(bool, existing);

    TestDatabase db;
    addMarch(db);
    QTemporaryDir directory;
    // Without an extension, both the CSV and the PDF rows write to the same name.
    const QString path = directory.filePath("märz");
    const QByteArray old = "the file that was there";
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }

    // Every write beyond 64 bytes fails, as on a full disk.
    RunOptions full;
    // With a 64-byte limit the report cannot be completed, and the run must fail with the system's
    // text for EFBIG.
    full.fileSizeLimit = 64;
    const AdminRun run
        = admin(QStringList {"report", "--month", "2026-03", option, path} + target(db), full);
    ZE_COMPARE_EXIT(run, 1);
    QVERIFY2(run.err.contains(systemReason(EFBIG)), qPrintable(run.err));
    QVERIFY2(run.oneErrorLine(), qPrintable(run.err));
    // No file cut short where the export should be, and nothing else left behind.
    const QStringList expected = existing ? QStringList {"märz"} : QStringList();
    QCOMPARE(
        QDir(directory.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        expected);
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The earlier content must survive byte for byte.
        QCOMPARE(file.readAll(), old);
    }
#endif
}

void tst_AdminDb::exportOverAFileOpenElsewhere_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("CSV") << "--csv";
    QTest::newRow("PDF") << "--pdf";
}

void tst_AdminDb::exportOverAFileOpenElsewhere()
{
#ifndef Q_OS_WIN
    QSKIP("Linux replaces a file that another program holds open; that one keeps the old");
#else
    QFETCH(QString, option);

    TestDatabase db;
    addMarch(db);
    QTemporaryDir directory;
    const QString path = directory.filePath("märz");
    // Content that stands for an earlier export, which must survive the failed run.
    const QByteArray old = "last month's export, open in Excel";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // Open the way Excel holds a workbook: others may read it, but neither write, rename nor
    // delete it.
    const HANDLE held
        = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ,
                      FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without the handle the test would not show anything, so it stops here.
    QVERIFY(held != INVALID_HANDLE_VALUE);
    const AdminRun run
        = admin(QStringList {"report", "--month", "2026-03", option, path} + target(db));
    // The handle is closed before the checks, whose early return on failure would otherwise leave
    // it open.
    CloseHandle(held);

    ZE_COMPARE_EXIT(run, 1);
    // The refusal must say the file is open in another program.
    QVERIFY2(run.err.contains(QStringLiteral("in einem anderen Programm geöffnet")),
             qPrintable(run.err));
    QVERIFY2(run.oneErrorLine(), qPrintable(run.err));
    // The old export stays whole, and nothing is left beside it.
    QCOMPARE(
        QDir(directory.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        QStringList {"märz"});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
#endif
}

void tst_AdminDb::passwordFromTheEnvironment_data()
{
    // An empty variable adds nothing to the environment, so no password reaches the tool from
    // anywhere.
    QTest::addColumn<QString>("variable"); // {pw}: the password, {dir}: the test's folder
    QTest::addColumn<bool>("postgresqlOnly");
    QTest::addColumn<int>("status");

    QTest::newRow("none") << "" << false << 1;
    QTest::newRow("ZEITERFASSUNG_PASSWORD") << "ZEITERFASSUNG_PASSWORD={pw}" << false << 0;
    // The right password with an x in front of it.
    QTest::newRow("wrong ZEITERFASSUNG_PASSWORD") << "ZEITERFASSUNG_PASSWORD=x{pw}" << false << 1;
    QTest::newRow("PostgreSQL's PGPASSWORD") << "PGPASSWORD={pw}" << true << 0;
    QTest::newRow("PostgreSQL's password file") << "PGPASSFILE={dir}/pgpass" << true << 0;
}

void tst_AdminDb::passwordFromTheEnvironment()
{
    QFETCH(QString, variable);
    QFETCH(bool, postgresqlOnly);
    QFETCH(int, status);

    if (postgresqlOnly && TestSupport::engine() != Database::Engine::PostgreSQL)
        QSKIP("a variable of PostgreSQL's client library");
    // No password on the command line, where every local user could read it.
    TestDatabase db("Geheim-2024");
    // The connection string is parsed as a URL to get the host, port and user name for the
    // password file.
    const QUrl url(QString::fromUtf8(db.main()));
    QFile pgpass(QDir(db.directory()).filePath("pgpass"));
    QVERIFY(pgpass.open(QIODevice::WriteOnly));
    // One password file line with the fields host, port, database, user and password; the database
    // field is the wildcard *.
    pgpass.write(QStringLiteral("%1:%2:*:%3:%4\n")
                     .arg(url.host())
                     .arg(url.port())
                     .arg(url.userName(), QString::fromUtf8(db.password()))
                     .toUtf8());
    pgpass.close();
    // Owner-only permissions, which PostgreSQL's client library expects before it reads a password
    // file on Unix.
    QVERIFY(pgpass.setPermissions(QFile::ReadOwner | QFile::WriteOwner));

    RunOptions options;
    // The variable is added to the child's environment with its placeholders filled in.
    if (!variable.isEmpty())
        options.environment << QString(variable)
                                   .replace("{pw}", QString::fromUtf8(db.password()))
                                   .replace("{dir}", db.directory());
    // The command line has only --db: no password and no INI file.
    const AdminRun run = admin({"employee", "list", "--db", QString::fromUtf8(db.main())}, options);
    ZE_COMPARE_EXIT(run, status);
    // Only failing runs are checked for a single error line; successful runs are judged by the
    // exit status alone.
    if (status != 0)
        QVERIFY2(run.oneErrorLine(), qPrintable(run.err));
}

void tst_AdminDb::passwordPrompt_data()
{
    QTest::addColumn<QStringList>("command"); // {db}: the database, {ini}: a new INI file
    QTest::addColumn<QStringList>("prompts");

    QTest::newRow("list asks once, when the database wants a password")
        << QStringList {"employee", "list", "--db", "{db}"} << QStringList {"Kennwort für"};
    QTest::newRow("config asks twice for the password it stores")
        << QStringList {"config", "--ini", "{ini}", "--db", "{db}"}
        << QStringList {"Kennwort für", "Kennwort wiederholen"};
}

void tst_AdminDb::passwordPrompt()
{
#ifdef Q_OS_WIN
    QSKIP("script(1) gives the command a POSIX terminal; Windows' console is tried by hand");
#else
    QFETCH(QStringList, command);
    QFETCH(QStringList, prompts);

    // Looks for script on the PATH and skips the test when it is missing.
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        QSKIP("script (bsdutils) is missing to give the command a terminal");
    TestDatabase db("Geheim-2024");
    const QString ini = QDir(db.directory()).filePath("Zeiterfassung.ini");
    // Builds one shell command line, with the binary and each argument wrapped in single quotes so
    // paths stay whole when script passes the line to -c.
    QString line = QStringLiteral("'%1'").arg(QStringLiteral(ZE_ADMIN_BINARY));
    for (QString argument : command)
        line += QStringLiteral(" '%1'").arg(
            argument.replace("{db}", QString::fromUtf8(db.main())).replace("{ini}", ini));

    // The command runs on a terminal of its own; what it shows there comes back as output.
    QProcess terminal;
    // -q keeps script quiet, -e returns the command's exit status, -c gives the command, and
    // /dev/null takes the typescript so nothing is saved.
    terminal.start(script, {"-q", "-e", "-c", line, "/dev/null"});
    QVERIFY(terminal.waitForStarted());
    QByteArray shown;
    // Prompts are answered in order. For each one, output is gathered in one-second waits until
    // the prompt appears, 30 seconds pass, or script exits, and only then is the password typed.
    for (const QString &prompt : prompts) {
        // Typed once the question shows, when the echo is off.
        QElapsedTimer waited;
        waited.start();
        while (!shown.contains(prompt.toUtf8()) && waited.elapsed() < 30000
               && terminal.state() == QProcess::Running) {
            terminal.waitForReadyRead(1000);
            shown += terminal.readAllStandardOutput();
        }
        QVERIFY2(shown.contains(prompt.toUtf8()), shown.constData());
        terminal.write(db.password() + "\n");
    }
    // After the last answer, the command must finish within 30 seconds and exit with 0.
    QVERIFY(terminal.waitForFinished(30000));
    shown += terminal.readAllStandardOutput();
    QCOMPARE(terminal.exitCode(), 0);
    // Typed without echo: the password never shows on the terminal.
    QVERIFY2(!shown.contains(db.password()), shown.constData());
    // chopped(4) removes ".ini", since ReadConfiguration takes the path without the extension, as
    // with "Zeiterfassung" in demoSetup.
    if (command.first() == "config")
        QCOMPARE(ReadConfiguration(ini.chopped(4)).password, db.password());
#endif
}

void tst_AdminDb::demoSetup()
{
#ifdef Q_OS_WIN
    QSKIP("scripts/demo-setup is a Linux shell script");
#else
    if (TestSupport::engine() != Database::Engine::SQLite)
        QSKIP("the demo database is an SQLite file");

    // The temporary folder stands in for a build folder. A symbolic link gives the admin binary
    // the name zeiterfassung-admin inside it.
    QTemporaryDir build;
    QVERIFY(QFile::link(QStringLiteral(ZE_ADMIN_BINARY), build.filePath("zeiterfassung-admin")));
    const QString demoDb = build.filePath("zeiterfassung-demo.db");
    const QString ini = build.filePath("Zeiterfassung.ini");

    // The setup script gets the folder as its only argument and must name both the demo database
    // and the INI file in its output.
    AdminRun run = runProgram(QStringLiteral(ZE_DEMO_SETUP), {build.path()});
    ZE_COMPARE_EXIT(run, 0);
    QVERIFY2(run.out.contains(demoDb) && run.out.contains(ini), qPrintable(run.out));

    // The clock beside the demo database finds it through its configuration file, and
    // finds the one running it among the employees.
    const Configuration configuration = ReadConfiguration(build.filePath("Zeiterfassung"));
    // The configuration must point at the demo database and store no password.
    QCOMPARE(QString::fromUtf8(configuration.databasePath), demoDb);
    QCOMPARE(configuration.password, QByteArray());
    // id -un gives the user running the test. That name must appear as a logon between tabs, among
    // at least three listed employees.
    const QString me = runProgram("id", {"-un"}).out.trimmed();
    QVERIFY(!me.isEmpty());
    run = admin({"employee", "list", "--db", demoDb});
    ZE_COMPARE_EXIT(run, 0);
    QVERIFY2(run.out.contains('\t' + me + '\t'), qPrintable(run.out));
    QVERIFY2(run.out.count('\n') >= 3, qPrintable(run.out));

    // A second run leaves both files as they are.
    const QByteArray dbBefore = fileHash(demoDb);
    const QByteArray iniBefore = fileHash(ini);
    run = runProgram(QStringLiteral(ZE_DEMO_SETUP), {build.path()});
    ZE_COMPARE_EXIT(run, 0);
    // One "left as it is" line for each of the two files.
    QCOMPARE(run.out.count("left as it is"), 2);
    QCOMPARE(fileHash(demoDb), dbBefore);
    QCOMPARE(fileHash(ini), iniBefore);
#endif
}

// Runs the tests under a QCoreApplication without a GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_AdminDb)
#include "tst_admin_db.moc"

// The command line of zeiterfassung-admin without a database behind it: usage errors,
// help, and the configuration file that the config command writes for the clock.

#include "AdminProcess.h"
#include "data/Configuration.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <errno.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Returns the file's bytes, or the marker "<missing>" when it cannot be opened, so a file that
// should exist cannot pass as empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An absolute path on this system, a drive's on Windows.
QString absolute(const QString &unixPath)
{
#ifdef Q_OS_WIN
    // On Windows a drive is put in front, so "/srv/z.db" becomes "C:/srv/z.db".
    return QStringLiteral("C:") + unixPath;
#else
    return unixPath;
#endif
}

// How config stores a database: a file's path with the system's separators, a server's URL
// as it is; in UTF-8, as today's editors write too.
QByteArray storedForm(const QString &database)
{
    // URLs are expected verbatim; only file paths get the native separators, e.g. "C:/srv/z.db" is
    // expected as "C:\srv\z.db" on Windows.
    if (database.startsWith(QLatin1String("postgresql:")))
        return database.toUtf8();
    return QDir::toNativeSeparators(database).toUtf8();
}

} // namespace

// Each slot pair is a QtTest data-driven test: the _data slot adds named rows, and the test slot
// runs once per row, reading the columns with QFETCH.
class tst_AdminCli : public QObject
{
    Q_OBJECT

private slots:
    void usageErrors_data();
    void usageErrors();
    void help_data();
    void help();
    void configRoundTrip_data();
    void configRoundTrip();
    void configRefusals_data();
    void configRefusals();
    void configClockSettings_data();
    void configClockSettings();
    void relativePathInConfigurationFile();
    void configOnAFullDisk_data();
    void configOnAFullDisk();
    void configKeepsOwnerGroupAndMode();
    void configCannotKeepTheOwner();
    void configStoresAbsolutePaths_data();
    void configStoresAbsolutePaths();
    void failuresBeforeConnecting_data();
    void failuresBeforeConnecting();
};

// Each row gives a command line and a fragment that the one-line message on standard error must
// contain.
void tst_AdminCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("no command") << QStringList {} << "kein Befehl angegeben";
    QTest::newRow("unknown command")
        << QStringList {"frobnicate"} << "unbekannter Befehl 'frobnicate'";
    QTest::newRow("group without sub-command")
        << QStringList {"employee"}
        << "Unterbefehl fehlt (add, list, rename, logon, number, leave, history, pin, hours, "
           "vacation, balance, "
           "breaks)";
    QTest::newRow("unknown sub-command")
        << QStringList {"employee", "fire"} << "unbekannter Unterbefehl 'fire'";
    QTest::newRow("unknown option")
        << QStringList {"init", "--db", "a.db", "--force"} << "unbekannte Option 'force'";
    // Two unknown options give a single message that lists both, not one message each.
    QTest::newRow("unknown options") << QStringList {"init", "--db", "a.db", "--force", "--all"}
                                     << "unbekannte Optionen: force, all";
    // --changes takes no value, so the "--changes=ja" form is refused.
    QTest::newRow("value for a switch")
        << QStringList {"report", "--db", "a.db", "--month", "3.2026", "--changes=ja"}
        << "unerwarteter Wert nach '--changes'";
    QTest::newRow("missing --db") << QStringList {"init"} << "Option --db fehlt";
    QTest::newRow("option without value")
        << QStringList {"init", "--db"} << "Wert nach '--db' fehlt";
    // An empty string after an option counts as no value and gets its own message, unlike the
    // missing value after "--db" below.
    QTest::newRow("empty logon") << QStringList {"employee", "add",     "--db", "a.db",   "--logon",
                                                 "",         "--first", "A",    "--last", "B"}
                                 << "Option --logon braucht einen Wert";
    QTest::newRow("missing name") << QStringList {"employee", "add",  "--db",    "a.db",
                                                  "--logon",  "anna", "--first", "A"}
                                  << "Option --last fehlt";
    QTest::newRow("repeated option")
        << QStringList {"init", "--db", "a.db", "--db", "b.db"} << "Option --db mehrfach angegeben";
    QTest::newRow("stray argument")
        << QStringList {"init", "--db", "a.db", "extra"} << "unerwartetes Argument 'extra'";
    QTest::newRow("--ini beside --db")
        << QStringList {"employee", "list", "--ini", "x.ini", "--db", "a.db"}
        << "--ini schließt --db und --password aus";
    QTest::newRow("config without --ini")
        << QStringList {"config", "--db", "a.db"} << "Option --ini fehlt";
}

// Each command line runs in a fresh, empty temporary folder, so any file it wrongly creates shows
// up in the check at the end.
void tst_AdminCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    QTemporaryDir directory;
    const AdminRun run = admin(arguments, directory.path());
    // A refused command line exits with 2; refused values in configRefusals and failures in
    // failuresBeforeConnecting exit with 1.
    ZE_COMPARE_EXIT(run, 2);
    // The message begins with the program's name.
    QVERIFY2(run.err.startsWith("zeiterfassung-admin"), qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY2(run.oneErrorLine(), qPrintable(run.err));
    // Nothing at all may go to standard output.
    QCOMPARE(run.out, QString());
    // A refused command line does nothing: no database or file appears.
    QCOMPARE(QDir(directory.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void tst_AdminCli::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("mentions");

    QTest::newRow("overview") << QStringList {"--help"}
                              << QStringList {"init", "employee add", "employee list", "config",
                                              "ZEITERFASSUNG_PASSWORD"};
    QTest::newRow("group") << QStringList {"employee", "--help"}
                           << QStringList {"employee add", "employee list"};
    QTest::newRow("employee add") << QStringList {"employee", "add", "--help"}
                                  << QStringList {"Aufruf: zeiterfassung-admin employee add",
                                                  "--logon", "--first", "--last", "--ini"};
    // The short option -h gives the same help as --help.
    QTest::newRow("config, short option")
        << QStringList {"config", "-h"} << QStringList {"--ini", "--db", "--password"};
}

// Help goes to standard output with exit status 0 and an empty standard error; every string listed
// in the row must appear in it.
void tst_AdminCli::help()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, mentions);

    const AdminRun run = admin(arguments);
    ZE_COMPARE_EXIT(run, 0);
    QCOMPARE(run.err, QString());
    for (const QString &mention : mentions)
        QVERIFY2(run.out.contains(mention), qPrintable(mention + " missing in:\n" + run.out));
}

void tst_AdminCli::configRoundTrip_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("password");

    QTest::newRow("file path with blanks and umlauts")
        << absolute("/srv/Zeit Erfassung/Büro.db") << "geheim";
    // Both kinds of quote and a blank inside the password must survive being stored and read back.
    QTest::newRow("postgresql URL, password with quotes inside")
        << "postgresql://zeit@db.example:5432/zeiten?sslmode=require"
        << "a'b\"c d";
    // An empty password means no --password option is passed at all, and an empty password is
    // expected back.
    QTest::newRow("no password") << absolute("/srv/zeiten.db") << "";
    QTest::newRow("password with umlauts") << absolute("/srv/zeiten.db") << "Päßwört";
    // 255 bytes is the longest password accepted; configRefusals refuses 256.
    QTest::newRow("password of 255 bytes") << absolute("/srv/zeiten.db") << QString(255, 'p');
    // The length is chosen so the whole path has 2047 characters: prefix plus "/" plus 2046 minus
    // the prefix, i.e. 2046 'd's on Unix and 2044 after "C:" on Windows; configRefusals refuses
    // 2048.
    QTest::newRow("path of 2047 bytes")
        << absolute("/" + QString(2046 - absolute(QString()).size(), 'd')) << "x";
}

void tst_AdminCli::configRoundTrip()
{
    QFETCH(QString, database);
    QFETCH(QString, password);

    QTemporaryDir directory;
    // ReadConfiguration is handed this program path, while config writes the same path with ".ini"
    // added.
    const QString program = directory.filePath("Zeiterfassung");
    QStringList arguments {"config", "--ini", program + ".ini", "--db", database};
    if (!password.isEmpty())
        arguments << "--password" << password;
    const AdminRun run = admin(arguments);
    ZE_COMPARE_EXIT(run, 0);
    QCOMPARE(run.err, QString());

    const Configuration configuration = ReadConfiguration(program);
    QCOMPARE(configuration.databasePath, storedForm(database));
    QCOMPARE(configuration.password, password.toLocal8Bit()); // as the command line gives it
    // The password must not appear in the file as plain UTF-8.
    if (!password.isEmpty())
        QVERIFY(!readFile(program + ".ini").contains(password.toUtf8()));
}

void tst_AdminCli::configRefusals_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");

    // The stored form is each byte of the UTF-8 password combined with the key: the bytes
    // named are the ones that would come out as the character the file cannot hold.
    QTest::newRow("password of 256 bytes") << "Zeiterfassung.ini"
                                           << "z.db" << QString(256, 'p') << "länger als 255";
    QTest::newRow("zero byte once scrambled (byte A5 of ¥)") << "Zeiterfassung.ini"
                                                             << "z.db"
                                                             << "ab¥cd"
                                                             << "Nullbyte";
    QTest::newRow("line break once scrambled (byte AF of ¯)") << "Zeiterfassung.ini"
                                                              << "z.db"
                                                              << "ab¯cd"
                                                              << "Zeilenumbruch";
#ifndef Q_OS_WIN // Windows' 8-bit code page, which a password arrives in there, has no Ņ
    QTest::newRow("blank at the end once scrambled (byte 85 of Ņ)")
        << "Zeiterfassung.ini"
        << "z.db"
        << "abŅ"
        << "Leerraum oder einem Anführungszeichen";
#endif
    QTest::newRow("tab at the end once scrambled (byte AC of ¬)")
        << "Zeiterfassung.ini"
        << "z.db"
        << "ab¬"
        << "Leerraum oder einem Anführungszeichen";
    // A database path is checked for a trailing blank and for quotes, with the same message as the
    // password.
    QTest::newRow("database path ending in a blank") << "Zeiterfassung.ini"
                                                     << "z.db "
                                                     << "x"
                                                     << "Leerraum oder einem Anführungszeichen";
    QTest::newRow("database path in quotes") << "Zeiterfassung.ini"
                                             << "\"z.db\""
                                             << "x"
                                             << "Leerraum oder einem Anführungszeichen";
    // "/" plus 2047 'd's are 2048 bytes, one past the limit.
    QTest::newRow("database path of 2048 bytes") << "Zeiterfassung.ini"
                                                 << "/" + QString(2047, 'd') << "x"
                                                 << "länger als 2047";
    // A target whose name does not end in ".ini" is refused.
    QTest::newRow("file the clock never reads") << "Zeiterfassung.conf"
                                                << "z.db"
                                                << "x"
                                                << "endet auf \".ini\"";
}

// Every refusal exits with 1, gives one line on standard error and must leave the file that was
// there unchanged.
void tst_AdminCli::configRefusals()
{
    QFETCH(QString, ini);
    QFETCH(QString, database);
    QFETCH(QString, password);
    QFETCH(QString, message);

    QTemporaryDir directory;
    const QString path = directory.filePath(ini);
    // A working configuration is written first, so the check at the end can show that it survived.
    const QByteArray working = "[db]\nmain=working.db\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(working);
    }

    const AdminRun run = admin({"config", "--ini", path, "--db", database, "--password", password});
    ZE_COMPARE_EXIT(run, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY2(run.oneErrorLine(), qPrintable(run.err));
    // A refused value never costs the configuration that was there.
    QCOMPARE(readFile(path), working);
}

void tst_AdminCli::configClockSettings_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // what the clock reads, or what the refusal says
    // The night shift hours that the clock must read back.
    QTest::addColumn<int>("nachtschicht");

    QTest::newRow("contact people with umlauts")
        << QStringList {"--ansprechpartner", "Frau Weber im Büro"} << 0 << "Frau Weber im Büro"
        << 0;
    QTest::newRow("night shift of 10 hours")
        << QStringList {"--nachtschicht", "10"} << 0 << "" << 10;
    QTest::newRow("both, quotes inside")
        << QStringList {"--ansprechpartner", "Herr \"Jo\" O'Neill", "--nachtschicht", "16"} << 0
        << "Herr \"Jo\" O'Neill" << 16;
    // Zero hours and an empty contact count as not given, so no clock section is written.
    QTest::newRow("night shift 0 and no contact people: no section")
        << QStringList {"--nachtschicht", "0", "--ansprechpartner", ""} << 0 << "" << 0;
    // Each U+00FC takes two bytes in UTF-8: 1023 of them plus "x" are 2047 bytes, exactly the
    // limit.
    QTest::newRow("contact people of 2047 bytes")
        << QStringList {"--ansprechpartner", QString(1023, QChar(0xFC)) + "x"} << 0
        << QString(1023, QChar(0xFC)) + "x" << 0;

    // A value outside whole hours 0 to 16 is a usage error and exits with 2, as do the two rows
    // after it.
    QTest::newRow("night shift of 17 hours")
        << QStringList {"--nachtschicht", "17"} << 2 << "ganze Stunden von 0 bis 16" << 0;
    QTest::newRow("night shift of 7.5 hours")
        << QStringList {"--nachtschicht", "7.5"} << 2 << "ganze Stunden von 0 bis 16" << 0;
    QTest::newRow("negative night shift")
        << QStringList {"--nachtschicht", "-1"} << 2 << "ganze Stunden von 0 bis 16" << 0;
    // A value that the file cannot hold is refused with exit status 1, like the other refusals of
    // this command.
    QTest::newRow("contact people with a line break")
        << QStringList {"--ansprechpartner", "Frau Weber\nim Büro"} << 1 << "Zeilenumbruch" << 0;
    QTest::newRow("contact people ending in a blank")
        << QStringList {"--ansprechpartner", "Frau Weber "} << 1
        << "Leerraum oder einem Anführungszeichen" << 0;
    // 1024 times U+00FC are 2048 bytes, one past the limit.
    QTest::newRow("contact people of 2048 bytes")
        << QStringList {"--ansprechpartner", QString(1024, QChar(0xFC))} << 1 << "länger als 2047"
        << 0;
}

// The options of each row are added after a fixed --ini and --db; success is checked through
// ReadConfiguration, refusal through the message and the unchanged file.
void tst_AdminCli::configClockSettings()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QFETCH(int, nachtschicht);

    QTemporaryDir directory;
    const QString program = directory.filePath("Zeiterfassung");
    // The file starts with nachtschicht=8, so a row expecting 0 proves that the old value was
    // dropped and not kept.
    const QByteArray working = "[db]\nmain=working.db\n[uhr]\nnachtschicht=8\n";
    {
        QFile file(program + ".ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(working);
    }

    const AdminRun run = admin(QStringList {"config", "--ini", program + ".ini", "--db",
                                            absolute("/srv/zeiterfassung/z.db")}
                               + options);
    ZE_COMPARE_EXIT(run, exitCode);
    // Refused: the message, one line and the old file byte for byte are all that is checked.
    if (exitCode != 0) {
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        QVERIFY2(run.oneErrorLine(), qPrintable(run.err));
        QCOMPARE(readFile(program + ".ini"), working);
        return;
    }
    QCOMPARE(run.err, QString());
    const Configuration configuration = ReadConfiguration(program);
    QCOMPARE(configuration.databasePath, storedForm(absolute("/srv/zeiterfassung/z.db")));
    QCOMPARE(configuration.uhr.ansprechpartner, said);
    QCOMPARE(configuration.uhr.nachtschicht, nachtschicht);
    // The whole file is replaced: settings not given are gone, and without any the file
    // holds no section for them.
    QCOMPARE(readFile(program + ".ini").contains("[uhr]"), !said.isEmpty() || nachtschicht != 0);
}

void tst_AdminCli::relativePathInConfigurationFile()
{
    // Like the clock, a database file named without a folder in a configuration file
    // written by hand is found beside the configuration file, wherever the command is
    // started from.
    QTemporaryDir program;
    QTemporaryDir elsewhere;
    // init, started in the program folder, creates zeiten.db there.
    AdminRun run = admin({"init", "--db", "zeiten.db"}, program.path());
    ZE_COMPARE_EXIT(run, 0);
    const QString ini = program.filePath("Zeiterfassung.ini");
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The hand-written file uses CR LF line ends, which must be read as well.
        file.write("[db]\r\nmain=zeiten.db\r\n");
    }

    // Started from another folder: if the file name were taken relative to the working folder, a
    // new database would appear there, and the folder must stay empty.
    run = admin(
        {"employee", "add", "--ini", ini, "--logon", "anna", "--first", "Anna", "--last", "Berg"},
        elsewhere.path());
    ZE_COMPARE_EXIT(run, 0);
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void tst_AdminCli::configOnAFullDisk_data()
{
    // Whether a working configuration exists before the write that fails.
    QTest::addColumn<bool>("existing");
    QTest::newRow("replacing a working file") << true;
    QTest::newRow("new file") << false;
}

void tst_AdminCli::configOnAFullDisk()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no file size limit to stand in for a full disk");
#else
    QFETCH(bool, existing);

    QTemporaryDir directory;
    const QString path = directory.filePath("Zeiterfassung.ini");
    const QByteArray working = "[db]\r\nmain=/srv/zeiterfassung/zeiterfassung.db\r\n";
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(working);
    }

    // Every write beyond 16 bytes fails, as on a full disk.
    RunOptions full;
    // 16 bytes are fewer than the new configuration needs, so its write fails partway.
    full.fileSizeLimit = 16;
    const AdminRun run = admin({"config", "--ini", path, "--db", "/srv/neu.db"}, full);
    ZE_COMPARE_EXIT(run, 1);
    // The message quotes the system's words for EFBIG, which the write gets because the child
    // process ignores SIGXFSZ.
    QVERIFY2(run.err.contains(systemReason(EFBIG)), qPrintable(run.err));
    QVERIFY2(run.oneErrorLine(), qPrintable(run.err));
    // The clocks keep the configuration they had; nothing half-written is left beside it.
    const QStringList expected = existing ? QStringList {"Zeiterfassung.ini"} : QStringList();
    // Hidden entries are listed too, so a temporary file left beside the target would fail the
    // test.
    QCOMPARE(
        QDir(directory.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        expected);
    if (existing)
        QCOMPARE(readFile(path), working);
#endif
}

void tst_AdminCli::configKeepsOwnerGroupAndMode()
{
#ifdef Q_OS_WIN
    QSKIP("Windows files have no owner, group and mode of the POSIX kind");
#else
    // An administrator who gave the file to a group, or took it from everyone else, keeps
    // that when the file is written again.
    QTemporaryDir directory;
    const QString path = directory.filePath("Zeiterfassung.ini");
    // The first run creates the file that is then given a mode, owner and group.
    AdminRun run = admin({"config", "--ini", path, "--db", "/srv/alt.db"});
    ZE_COMPARE_EXIT(run, 0);
    QCOMPARE(chmod(QFile::encodeName(path).constData(), 0640), 0);
    // Root gives it to another owner and group; any other user keeps his own.
    const uid_t owner = geteuid() == 0 ? 65534 : geteuid();
    const gid_t group = geteuid() == 0 ? 65534 : getegid();
    QCOMPARE(chown(QFile::encodeName(path).constData(), owner, group), 0);

    run = admin({"config", "--ini", path, "--db", "/srv/neu.db"});
    ZE_COMPARE_EXIT(run, 0);
    struct stat after = {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_uid, owner);
    QCOMPARE(after.st_gid, group);
    // Only the permission bits are compared; the bits for the file type are masked off.
    QCOMPARE(after.st_mode & 07777, mode_t(0640));
    QVERIFY(readFile(path).contains("main=/srv/neu.db"));
#endif
}

// Runs only as root and with runuser on the system; the run as "nobody" must exit with 1, mention
// the owner, and leave both the contents and root's ownership as they were.
void tst_AdminCli::configCannotKeepTheOwner()
{
#ifdef Q_OS_WIN
    QSKIP("Windows files have no owner, group and mode of the POSIX kind");
#else
    if (geteuid() != 0)
        QSKIP("only root can give the file an owner the command cannot keep");
    const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    if (runuser.isEmpty())
        QSKIP("runuser is missing to run the command as another user");

    // Root's file, which "nobody" may write, in a folder "nobody" may write: replaced by
    // "nobody", it would become his. The command refuses and leaves it as it is.
    QTemporaryDir directory;
    // QFile::Permissions uses Qt's own flag layout: 0x7777 grants read, write and execute to
    // owner, user, group and others.
    QVERIFY(QFile::setPermissions(directory.path(), QFile::Permissions(0x7777)));
    const QString program = directory.filePath("zeiterfassung-admin");
    // The run as "nobody" starts this copy, in the folder opened to everyone above.
    QVERIFY(QFile::copy(QStringLiteral(ZE_ADMIN_BINARY), program));
    // 0x7755 in Qt's flags: read, write and execute for owner and user, read and execute for group
    // and others.
    QVERIFY(QFile::setPermissions(program, QFile::Permissions(0x7755)));
    const QString path = directory.filePath("Zeiterfassung.ini");
    const QByteArray working = "[db]\r\nmain=/srv/alt.db\r\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(working);
    }
    // 0666 lets "nobody" write the file itself as well.
    QCOMPARE(chmod(QFile::encodeName(path).constData(), 0666), 0);

    // The general runProgram is used because the program started is runuser, which runs the copied
    // command as "nobody".
    const AdminRun run = runProgram(
        runuser, {"-u", "nobody", "--", program, "config", "--ini", path, "--db", "/srv/neu.db"});
    ZE_COMPARE_EXIT(run, 1);
    QVERIFY2(run.err.contains("Besitzer"), qPrintable(run.err));
    QVERIFY2(run.oneErrorLine(), qPrintable(run.err));
    QCOMPARE(readFile(path), working);
    struct stat after = {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &after), 0);
    // The owner is still root, so the file was not replaced by one belonging to "nobody".
    QCOMPARE(after.st_uid, uid_t(0));
#endif
}

void tst_AdminCli::configStoresAbsolutePaths_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored"); // {cwd} is the folder the command runs in

    QTest::newRow("file name") << "zeiten.db"
                               << "{cwd}/zeiten.db";
    // "." and ".." are resolved: "daten/../daten/./zeiten.db" is stored as
    // "{cwd}/daten/zeiten.db".
    QTest::newRow("relative folder") << "daten/../daten/./zeiten.db"
                                     << "{cwd}/daten/zeiten.db";
    QTest::newRow("absolute path")
        << absolute("/srv/zeiterfassung/zeiten.db") << absolute("/srv/zeiterfassung/zeiten.db");
    QTest::newRow("PostgreSQL URL") << "postgresql://zeituhr@dbserver/zeiterfassung"
                                    << "postgresql://zeituhr@dbserver/zeiterfassung";
    // "*" passes through unchanged; in failuresBeforeConnecting a configuration with main=* names
    // no database.
    QTest::newRow("no database") << "*"
                                 << "*";
}

void tst_AdminCli::configStoresAbsolutePaths()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);

    // The clock starts in any folder; a path relative to the administrator's folder would
    // name another file there.
    QTemporaryDir directory;
    // The canonical folder is both the working folder and the expected prefix, so links in the
    // temporary path cannot make the two differ.
    const QString cwd = QDir(directory.path()).canonicalPath();
    const QString program = directory.filePath("Zeiterfassung");
    const AdminRun run = admin({"config", "--ini", program + ".ini", "--db", given}, cwd);
    ZE_COMPARE_EXIT(run, 0);
    // The expected value has {cwd} replaced by the folder, then goes through storedForm like every
    // other row.
    QCOMPARE(ReadConfiguration(program).databasePath,
             storedForm(QString(stored).replace("{cwd}", cwd)));
}

void tst_AdminCli::failuresBeforeConnecting_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QString>("message");

    // The data layer's message has two lines; a caller reading standard error line by line
    // still gets it whole.
    QTest::newRow("missing database file")
        << "" << QByteArray() << QStringList {"--db", "missing/zeiten.db"}
        << "Cannot find Database: ";
    // The named configuration file does not exist in the folder.
    QTest::newRow("missing configuration file")
        << "" << QByteArray() << QStringList {"--ini", "Zeiterfassung.ini"}
        << "die Datei gibt es nicht";
    QTest::newRow("configuration file naming no database")
        << "Zeiterfassung.ini" << QByteArray("[db]\r\nmain=*\r\n")
        << QStringList {"--ini", "Zeiterfassung.ini"} << "nennt keine Datenbank";
    // The same check on the file name as the config command makes, here when the file is only
    // read.
    QTest::newRow("configuration file the clock never reads")
        << "Zeiterfassung.conf" << QByteArray("[db]\r\nmain=zeiten.db\r\n")
        << QStringList {"--ini", "Zeiterfassung.conf"} << "endet auf \".ini\"";
}

// Each row writes the named file, if any, then runs "employee list" in that folder; it must exit
// with 1, give one line on standard error and nothing on standard output.
void tst_AdminCli::failuresBeforeConnecting()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, source);
    QFETCH(QString, message);

    QTemporaryDir directory;
    // An empty file name means no file is written, for the rows where something is missing.
    if (!file.isEmpty()) {
        QFile ini(directory.filePath(file));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(contents);
    }
    const AdminRun run = admin(QStringList {"employee", "list"} + source, directory.path());
    ZE_COMPARE_EXIT(run, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY2(run.oneErrorLine(), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

// QTEST_GUILESS_MAIN gives the test a main with a QCoreApplication, no GUI application.
QTEST_GUILESS_MAIN(tst_AdminCli)
#include "tst_admin_cli.moc"

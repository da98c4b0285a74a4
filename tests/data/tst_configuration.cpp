/*
 * Tests how the INI file next to the executable is read: the [db] path and password, the [uhr]
 * contact and night-shift hours, defaults when no file can be read, large or binary content, how
 * the INI path is derived, and password scrambling. executableWith writes each row's content into
 * tools.new/clock.ini inside one shared temporary folder, truncating the previous row's file.
 * ReadConfiguration then reads it through the matching clock path. The expected values spell out
 * the reader's rules: first section and first key win, names ignore case, one pair of matching
 * quotes is dropped, and values are cut at 2047 bytes.
 */
#include "data/Configuration.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

class TestConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void readsSectionDb_data();
    void readsSectionDb();
    void readsSectionUhr_data();
    void readsSectionUhr();
    void missingFileGivesDefaults_data();
    void missingFileGivesDefaults();
    void survivesHostileFiles_data();
    void survivesHostileFiles();
    void configurationPath_data();
    void configurationPath();
    void unscrambleTwiceGivesTextBack();
    void storedPasswordReadBackCompletely_data();
    void storedPasswordReadBackCompletely();

private:
    // Writes content as the configuration file of an executable in a dotted folder and
    // returns that executable's path.
    QString executableWith(const QByteArray &content);

    // Lives as long as the test object, so every row of every test shares this folder, which is
    // deleted when the object goes.
    QTemporaryDir m_dir;
};

QString TestConfiguration::executableWith(const QByteArray &content)
{
    // Per the configurationPath rows, clock in tools.new maps to tools.new/clock.ini, not to a
    // name cut at the folder's dot.
    const QString folder = m_dir.filePath(QStringLiteral("tools.new"));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/clock.ini"));
    // A short or failed write aborts the run at once, instead of letting later comparisons fail on
    // a wrong fixture.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the configuration fixture");
    // The executable file itself is never created; only its name is passed to the reader.
    return folder + QStringLiteral("/clock");
}

void TestConfiguration::readsSectionDb_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("password");

    // Unscramble is its own inverse (see unscrambleTwiceGivesTextBack). The scrambled bytes go
    // into the file, and the reader is expected to return geheim.
    const QByteArray stored = Unscramble("geheim");
    QTest::newRow("plain") << "[db]\nmain=C:\\daten\\zeit.mdb\npw=" + stored + "\n"
                           << QByteArray("C:\\daten\\zeit.mdb") << QByteArray("geheim");
    QTest::newRow("section and keys in capitals")
        << "[DB]\nMAIN=x.mdb\nPw=" + stored << QByteArray("x.mdb") << QByteArray("geheim");
    QTest::newRow("blanks around names and values")
        << "  [db]  \n \t main \t=  \t C:\\a b\\x.mdb \t \n  pw =  " + stored + "  "
        << QByteArray("C:\\a b\\x.mdb") << QByteArray("geheim");
    // Rows without a pw key expect an empty password. Matching quotes are removed, so "C:\a
    // b\x.mdb" becomes C:\a b\x.mdb.
    QTest::newRow("double quotes") << QByteArray("[db]\nmain=\"C:\\a b\\x.mdb\"")
                                   << QByteArray("C:\\a b\\x.mdb") << QByteArray();
    QTest::newRow("single quotes")
        << QByteArray("[db]\nmain='x.mdb'") << QByteArray("x.mdb") << QByteArray();
    QTest::newRow("blanks inside quotes kept")
        << QByteArray("[db]\nmain= \"  x  \" ") << QByteArray("  x  ") << QByteArray();
    // Only the outer pair goes: ""x"" becomes "x".
    QTest::newRow("only one pair of quotes dropped")
        << QByteArray("[db]\nmain=\"\"x\"\"") << QByteArray("\"x\"") << QByteArray();
    QTest::newRow("empty quotes") << QByteArray("[db]\nmain=\"\"") << QByteArray() << QByteArray();
    // An unmatched or mixed quote is not a pair, so the value stays exactly as written.
    QTest::newRow("opening quote only")
        << QByteArray("[db]\nmain=\"x.mdb") << QByteArray("\"x.mdb") << QByteArray();
    QTest::newRow("mixed quotes") << QByteArray("[db]\nmain=\"x.mdb'") << QByteArray("\"x.mdb'")
                                  << QByteArray();
    QTest::newRow("lone quote") << QByteArray("[db]\nmain=\"") << QByteArray("\"") << QByteArray();
    QTest::newRow("equals sign in value")
        << QByteArray("[db]\nmain=a=b.mdb") << QByteArray("a=b.mdb") << QByteArray();
    QTest::newRow("star written explicitly")
        << "[db]\nmain=*\npw=" + stored << QByteArray("*") << QByteArray("geheim");
    // An empty main gives an empty path. Only a missing key, section or file gives the * default.
    QTest::newRow("empty value is no default")
        << QByteArray("[db]\nmain=\npw=") << QByteArray() << QByteArray();
    // [dbx] does not match db, so both values keep their defaults: * and empty.
    QTest::newRow("missing section")
        << QByteArray("[dbx]\nmain=x.mdb\npw=x") << QByteArray("*") << QByteArray();
    // mains and p w do not match main and pw: names must be equal apart from case and surrounding
    // blanks.
    QTest::newRow("missing keys") << QByteArray("[db]\nmains=x.mdb\np w=x") << QByteArray("*")
                                  << QByteArray();
    QTest::newRow("keys before any section")
        << QByteArray("main=x.mdb\n[db]\n") << QByteArray("*") << QByteArray();
    QTest::newRow("commented out")
        << QByteArray("[db]\n;main=x.mdb") << QByteArray("*") << QByteArray();
    QTest::newRow("line without equals sign skipped")
        << QByteArray("[db]\nmain\nmain=x.mdb") << QByteArray("x.mdb") << QByteArray();
    QTest::newRow("text after the section's bracket")
        << QByteArray("[db] ; Datenbank\nmain=x.mdb") << QByteArray("x.mdb") << QByteArray();
    QTest::newRow("other sections ignored")
        << QByteArray("[a]\nmain=a.mdb\n[db]\nmain=x.mdb\n[b]\nmain=b.mdb\npw=x")
        << QByteArray("x.mdb") << QByteArray();
    QTest::newRow("first key wins")
        << QByteArray("[db]\nmain=a.mdb\nMAIN=b.mdb") << QByteArray("a.mdb") << QByteArray();
    QTest::newRow("first section wins")
        << QByteArray("[db]\nmain=a.mdb\n[DB]\nmain=b.mdb") << QByteArray("a.mdb") << QByteArray();
    // A second [db] is never read. Its main is ignored and the path stays *, although pw was found
    // in the first section.
    QTest::newRow("second section not read")
        << "[db]\npw=" + stored + "\n[db]\nmain=b.mdb" << QByteArray("*") << QByteArray("geheim");
    QTest::newRow("CR LF line ends") << "[db]\r\nmain=x.mdb\r\npw=" + stored + "\r\n"
                                     << QByteArray("x.mdb") << QByteArray("geheim");
    QTest::newRow("CR line ends") << "[db]\rmain=x.mdb\rpw=" + stored + "\r" << QByteArray("x.mdb")
                                  << QByteArray("geheim");
    QTest::newRow("mixed line ends and blank lines") << "\r\n\n[db]\r\r\n\nmain=x.mdb\n\r\rpw="
            + stored << QByteArray("x.mdb") << QByteArray("geheim");
    // The three byte-order-mark bytes before [db] are skipped, so the section is still found on
    // the first line.
    QTest::newRow("UTF-8 byte order mark")
        << QByteArray("\xEF\xBB\xBF[db]\nmain=x.mdb") << QByteArray("x.mdb") << QByteArray();
    // The path is a byte array, so the non-ASCII byte is kept as that single raw byte, without any
    // text decoding.
    QTest::newRow("8-bit path kept as bytes") << QByteArray("[db]\nmain=C:\\B\xFC"
                                                            "ro\\zeit.mdb")
                                              << QByteArray("C:\\B\xFC"
                                                            "ro\\zeit.mdb")
                                              << QByteArray();

    // At most 2047 bytes are kept, so a 2048th byte is dropped. With quotes, 3000 x's give 2047
    // x's, which shows that the quotes are removed before the cut; cutting first would keep a
    // leading quote.
    const QByteArray long2047(2047, 'x');
    QTest::newRow("2047 characters kept") << "[db]\nmain=" + long2047 << long2047 << QByteArray();
    QTest::newRow("2048 characters cut")
        << "[db]\nmain=" + long2047 + "y" << long2047 << QByteArray();
    QTest::newRow("quoted long value cut after the quotes")
        << "[db]\nmain=\"" + QByteArray(3000, 'x') + "\"" << long2047 << QByteArray();
}

void TestConfiguration::readsSectionDb()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, password);

    const Configuration configuration = ReadConfiguration(executableWith(content));
    QCOMPARE(configuration.databasePath, path);
    QCOMPARE(configuration.password, password);
}

void TestConfiguration::readsSectionUhr_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("ansprechpartner");
    QTest::addColumn<int>("nachtschicht");

    const QString weber = QStringLiteral("Frau Weber im Büro");
    QTest::newRow("no section uhr") << QByteArray("[db]\nmain=x.db") << QString() << 0;
    QTest::newRow("keys absent") << QByteArray("[uhr]\nansprechpartnerin=x\nnacht=5") << QString()
                                 << 0;
    // The file holds the UTF-8 bytes of an umlaut, and the expected QString holds the decoded
    // text, so valid UTF-8 is read as UTF-8.
    QTest::newRow("both keys") << QByteArray(
        "[db]\nmain=x.db\n[uhr]\nansprechpartner=Frau Weber im "
        "B\xC3\xBCro\nnachtschicht=10\n")
                               << weber << 10;
    QTest::newRow("empty values") << QByteArray("[uhr]\nansprechpartner=\nnachtschicht=")
                                  << QString() << 0;
    QTest::newRow("only blanks") << QByteArray("[uhr]\nansprechpartner= \t \nnachtschicht=  ")
                                 << QString() << 0;
    // The section name ignores case. Blanks outside the quotes are trimmed, and blanks inside are
    // kept. A quoted '8' still reads as the number 8.
    QTest::newRow("quoted, blanks around, capitals")
        << QByteArray("[UHR]\n Ansprechpartner = \" Frau Weber \" \nNACHTSCHICHT = '8' ")
        << QStringLiteral(" Frau Weber ") << 8;
    QTest::newRow("byte order mark before the section")
        << QByteArray("\xEF\xBB\xBF[uhr]\nnachtschicht=5") << QString() << 5;
    // Nachtschicht=9 repeats the first key in different case and is ignored. The second [uhr] is
    // never read, so its contact stays empty.
    QTest::newRow("first key and first section win")
        << QByteArray("[uhr]\nnachtschicht=4\nNachtschicht=9\n[uhr]\nansprechpartner=x")
        << QString() << 4;
    QTest::newRow("nachtschicht 0: off") << QByteArray("[uhr]\nnachtschicht=0") << QString() << 0;
    QTest::newRow("nachtschicht 1") << QByteArray("[uhr]\nnachtschicht=1") << QString() << 1;
    QTest::newRow("nachtschicht 16") << QByteArray("[uhr]\nnachtschicht=16") << QString() << 16;
    // 016 reads as 16, so a leading zero does not make the value octal.
    QTest::newRow("leading zero") << QByteArray("[uhr]\nnachtschicht=016") << QString() << 16;

    // Whatever is not a whole number of hours from 0 to 16 switches the night shift off.
    const char *unusable[]
        = {"17", "-5", "+5", "7.5", "7,5", "10h", "1 0", "zehn", "99999999999999999999"};
    // addRow puts each value into the row name. The 20-digit value exceeds even a 64-bit integer
    // and must still give 0.
    for (const char *value : unusable)
        QTest::addRow("nachtschicht %s: off", value)
            << QByteArray("[uhr]\nnachtschicht=") + value << QString() << 0;

    // A value that is not UTF-8 is read in the system's 8-bit code page, never shortened,
    // even where its last byte looks like the start of a UTF-8 character.
    const QByteArray andre("Herr Andr\xE9");
    // The expected text comes from fromLocal8Bit of the same bytes, so the check follows the test
    // machine's 8-bit encoding.
    QTest::newRow("8-bit contact people")
        << QByteArray("[uhr]\nansprechpartner=") + andre << QString::fromLocal8Bit(andre) << 0;

    // The reader keeps 2047 bytes; an umlaut cut in half there is left out, and the rest
    // still reads as UTF-8.
    QTest::newRow("UTF-8 cut inside a character at the limit")
        << QByteArray("[uhr]\nansprechpartner=") + QByteArray(2046, 'x') + "\xC3\xBC"
        << QString(2046, QLatin1Char('x')) << 0;
}

void TestConfiguration::readsSectionUhr()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, ansprechpartner);
    QFETCH(int, nachtschicht);

    const Configuration configuration = ReadConfiguration(executableWith(content));
    QCOMPARE(configuration.uhr.ansprechpartner, ansprechpartner);
    QCOMPARE(configuration.uhr.nachtschicht, nachtschicht);
}

void TestConfiguration::missingFileGivesDefaults_data()
{
    QTest::addColumn<QString>("kind");
    // The INI name is either absent, taken by a folder, or (on Unix) a FIFO. Opening a FIFO for
    // reading waits for a writer, hence the row name.
    QTest::newRow("no file") << "none";
    QTest::newRow("folder named like the file") << "folder";
#ifdef Q_OS_UNIX // Windows' named pipes live apart from the files
    QTest::newRow("named pipe, never opened") << "pipe";
#endif
}

void TestConfiguration::missingFileGivesDefaults()
{
    QFETCH(QString, kind);
    // The executable name has no extension, so the reader looks for m_dir/kind.ini.
    const QString executable = m_dir.filePath(kind);
    const QString ini = executable + QStringLiteral(".ini");
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(ini));
#ifdef Q_OS_UNIX
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
#endif

    const Configuration configuration = ReadConfiguration(executable);
    // Defaults when nothing can be read: path * and an empty password.
    QCOMPARE(configuration.databasePath, QByteArray("*"));
    QCOMPARE(configuration.password, QByteArray());
}

void TestConfiguration::survivesHostileFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("path");

    // A fixed seed makes the megabyte of random bytes identical on every run, so a failure can be
    // repeated.
    QRandomGenerator random(20261211);
    QByteArray garbage(1024 * 1024, Qt::Uninitialized);
    // 1 MiB is divisible by 4, so filling size/4 32-bit words covers every byte.
    random.fillRange(reinterpret_cast<quint32 *>(garbage.data()), garbage.size() / 4);

    QTest::newRow("binary garbage only") << garbage << QByteArray("*");
    QTest::newRow("binary garbage before the section")
        << garbage + "\n[db]\nmain=x.mdb" << QByteArray("x.mdb");

    QByteArray manySections;
    // Appends numbered sections, each with an unrelated key, until the text reaches 5 MiB.
    for (int i = 0; manySections.size() < 5 * 1024 * 1024; ++i)
        manySections += "[s" + QByteArray::number(i) + "]\r\nkey=value\r\n";
    QTest::newRow("several megabytes before the section")
        << manySections + "[db]\r\nmain=x.mdb" << QByteArray("x.mdb");
    QTest::newRow("several megabytes after the section")
        << "[db]\r\nmain=x.mdb\r\n" + manySections << QByteArray("x.mdb");

    const QByteArray longLine(3 * 1024 * 1024, 'x');
    QTest::newRow("very long line before the section")
        << longLine + "\n[db]\nmain=x.mdb" << QByteArray("x.mdb");
    // A 3 MiB value still comes back as its first 2047 bytes.
    QTest::newRow("very long value") << "[db]\nmain=" + longLine << QByteArray(2047, 'x');
    QTest::newRow("very long section name")
        << "[" + longLine + "]\nmain=a.mdb\n[db]\nmain=x.mdb" << QByteArray("x.mdb");
    // 2 MiB of CR and 1 MiB of LF only act as line ends and blank lines, so [db] and main still
    // pair up.
    QTest::newRow("megabytes of one line end")
        << QByteArray(2 * 1024 * 1024, '\r') + "[db]" + QByteArray(1024 * 1024, '\n') + "main=x.mdb"
        << QByteArray("x.mdb");

    // QByteArrayLiteral keeps embedded zero bytes, whereas building a QByteArray from a plain char
    // pointer would stop at the first one.
    QTest::newRow("zero bytes around the section")
        << QByteArrayLiteral("\0\0\n[db]\n\0\nmain=x.mdb\n\0") << QByteArray("x.mdb");
    // The zero byte ends the value, so x.mdb\0tail reads as x.mdb.
    QTest::newRow("zero byte ends the value")
        << QByteArrayLiteral("[db]\nmain=x.mdb\0tail\n") << QByteArray("x.mdb");
    // main\0x counts as the key main, so a.mdb is taken; because the first key wins, the later
    // main=x.mdb is ignored.
    QTest::newRow("zero byte ends the key name")
        << QByteArrayLiteral("[db]\nmain\0x=a.mdb\nmain=x.mdb") << QByteArray("a.mdb");
    QTest::newRow("only zero bytes") << QByteArray(4096, '\0') << QByteArray("*");
}

void TestConfiguration::survivesHostileFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, path);

    QCOMPARE(ReadConfiguration(executableWith(content)).databasePath, path);
}

void TestConfiguration::configurationPath_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("ini");

    QTest::newRow("extension replaced") << "/opt/zeit/clock.exe"
                                        << "/opt/zeit/clock.ini";
    QTest::newRow("no extension") << "/opt/zeit/Zeiterfassung"
                                  << "/opt/zeit/Zeiterfassung.ini";
    QTest::newRow("dotted folder, no extension") << "/opt/tools.new/clock"
                                                 << "/opt/tools.new/clock.ini";
    QTest::newRow("dotted folder with extension") << "/opt/tools.new/clock.bin"
                                                  << "/opt/tools.new/clock.ini";
    QTest::newRow("several dots, last one counts") << "/opt/clock.v2.exe"
                                                   << "/opt/clock.v2.ini";
    // clock. has an empty extension, which is replaced, so the result is clock.ini rather than
    // clock..ini.
    QTest::newRow("trailing dot") << "/opt/clock."
                                  << "/opt/clock.ini";
    QTest::newRow("Windows path") << "X:\\tools\\clock.exe"
                                  << "X:\\tools\\clock.ini";
    QTest::newRow("Windows dotted folder, no extension") << "X:\\tools.new\\clock"
                                                         << "X:\\tools.new\\clock.ini";
    // X:clock has no slash; the colon alone ends the drive part, as the a.b:clock row also shows.
    QTest::newRow("drive-relative name") << "X:clock"
                                         << "X:clock.ini";
    QTest::newRow("dot before the drive colon") << "a.b:clock"
                                                << "a.b:clock.ini";
}

void TestConfiguration::configurationPath()
{
    QFETCH(QString, executable);
    QFETCH(QString, ini);

    QCOMPARE(configurationPathFor(executable), ini);
}

void TestConfiguration::unscrambleTwiceGivesTextBack()
{
    // Covers lengths 0 to 255. Each byte is i*37+length wrapped to char; for length 2 the text is
    // the bytes 2 and 39.
    for (int length = 0; length <= 255; ++length) {
        QByteArray text(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            text[i] = char(i * 37 + length);
        const QByteArray stored = Unscramble(text);
        // Scrambling keeps the length, which the password row of exactly 255 characters relies on.
        QCOMPARE(stored.size(), length);
        // An empty text cannot change, so the check starts at length 1.
        if (length > 0)
            QVERIFY2(stored != text, "the key must change the text");
        // Applying Unscramble a second time must give the original text back exactly.
        QCOMPARE(Unscramble(stored), text);
    }
}

void TestConfiguration::storedPasswordReadBackCompletely_data()
{
    QTest::addColumn<QByteArray>("password");

    // Every printable ASCII character, blanks and quotes at both ends included: stored, none
    // of them may turn into something the INI layout drops or breaks at.
    QByteArray printable;
    // Appends every character from blank to tilde, 95 in all.
    for (char c = ' '; c <= '~'; ++c)
        printable += c;
    // A leading blank plus three copies gives 286 characters. Truncating to 254 and adding a quote
    // gives 255, starting with two blanks and ending with a quote.
    QByteArray full255 = " " + printable.repeated(3);
    full255.truncate(254);
    full255 += '"';

    QTest::newRow("255 characters, blanks and quotes at the ends") << full255;
    // 1000 characters, well above the 255 of the other row, yet still below the 2047-byte cut, so
    // all of them must come back.
    QTest::newRow("longer than stored passwords may be") << printable.repeated(10).left(1000);
}

void TestConfiguration::storedPasswordReadBackCompletely()
{
    QFETCH(QByteArray, password);

    // The file uses CR LF line ends and holds the scrambled form; reading must return exactly the
    // original bytes.
    const Configuration configuration
        = ReadConfiguration(executableWith("[db]\r\npw=" + Unscramble(password) + "\r\n"));
    QCOMPARE(configuration.password, password);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, since these tests use no widgets.
QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"

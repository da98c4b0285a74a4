/*
 * Builds, checks and reads the clock's INI configuration and ties each .ini file to the program
 * that reads it. Each *Problem function checks one value against the reader's limits (byte length,
 * line breaks or nul bytes, ends the reader trims) and returns an empty string when the value
 * fits. write runs all of these checks, renders the text with contents, parses that text back
 * through configurationFrom, and replaces the file only when every value survives unchanged. write
 * and read both start with executablePathFor, so a name that no program would read is refused
 * before any file is touched.
 */
#include "data/ConfigurationFile.h"

#include "data/Failure.h"
#include "data/IniFile.h"
#include "data/OutputFile.h"

#include <QFileInfo>

namespace {

// A CR, LF or nul byte would end the line early or start another key, so such a value cannot
// travel as one INI value.
bool breaksLine(const QByteArray &value)
{
    return value.contains('\n') || value.contains('\r') || value.contains('\0');
}

// The reader trims blanks around a value and strips a pair of enclosing quotes.
bool trimmedByReader(char c)
{
    return c == ' ' || c == '\t' || c == '"' || c == '\'';
}

// An empty value has no ends to lose; " db.sqlite" or "pw'" fails, because the reader would drop
// the leading blank or the trailing quote.
bool losesEnds(const QByteArray &value)
{
    return !value.isEmpty() && (trimmedByReader(value.front()) || trimmedByReader(value.back()));
}

// Lines end in CRLF and [db] is always written. [uhr] appears only when a clock setting differs
// from its default (an empty ansprechpartner, a nachtschicht of 0), and each of its keys likewise
// only when set. The password is written as Unscramble returns it.
QByteArray contents(const QByteArray &databasePath, const QByteArray &password,
                    const ClockSettings &uhr)
{
    QByteArray text = QByteArrayLiteral("[db]\r\nmain=") + databasePath
        + QByteArrayLiteral("\r\npw=") + Unscramble(password) + QByteArrayLiteral("\r\n");
    if (uhr.ansprechpartner.isEmpty() && uhr.nachtschicht == 0)
        return text;
    text += QByteArrayLiteral("[uhr]\r\n");
    if (!uhr.ansprechpartner.isEmpty())
        text += QByteArrayLiteral("ansprechpartner=") + uhr.ansprechpartner.toUtf8()
            + QByteArrayLiteral("\r\n");
    if (uhr.nachtschicht != 0)
        text += QByteArrayLiteral("nachtschicht=") + QByteArray::number(uhr.nachtschicht)
            + QByteArrayLiteral("\r\n");
    return text;
}

} // namespace

namespace ConfigurationFile {

// The checks run in order and the first one that fails is reported; the length is counted in bytes
// of the path as given.
QString databasePathProblem(const QByteArray &databasePath)
{
    if (databasePath.size() > IniFile::MaxValueLength)
        return QStringLiteral(
                   "Der Datenbankpfad ist länger als %1 Bytes, mehr als die Stempeluhr liest")
            .arg(IniFile::MaxValueLength);
    if (breaksLine(databasePath))
        return QStringLiteral("Der Datenbankpfad enthält einen Zeilenumbruch oder ein Nullbyte");
    if (losesEnds(databasePath))
        return QStringLiteral("Der Datenbankpfad beginnt oder endet mit Leerraum oder einem "
                              "Anführungszeichen, die die Konfigurationsdatei verliert");
    return {};
}

// The length is judged on the password as given, and the line and end checks on what Unscramble
// returns, since that is the text the file carries.
QString passwordProblem(const QByteArray &password)
{
    if (password.size() > ConfigurationFile::longestPassword)
        return QStringLiteral("Das Kennwort ist länger als %1 Bytes, mehr als die "
                              "Konfigurationsdatei aufnimmt")
            .arg(ConfigurationFile::longestPassword);
    const QByteArray stored = Unscramble(password);
    if (breaksLine(stored))
        return QStringLiteral("Die Konfigurationsdatei kann dieses Kennwort nicht aufnehmen: "
                              "verschleiert enthält es einen Zeilenumbruch oder ein Nullbyte; "
                              "bitte ein anderes Kennwort wählen");
    if (losesEnds(stored))
        return QStringLiteral("Die Konfigurationsdatei kann dieses Kennwort nicht aufnehmen: "
                              "verschleiert beginnt oder endet es mit Leerraum oder einem "
                              "Anführungszeichen; bitte ein anderes Kennwort wählen");
    return {};
}

// The name is checked as UTF-8, the bytes contents writes, so each umlaut counts as two bytes
// towards the limit.
QString ansprechpartnerProblem(const QString &ansprechpartner)
{
    const QByteArray value = ansprechpartner.toUtf8();
    if (value.size() > IniFile::MaxValueLength)
        return QStringLiteral("Die Ansprechpartner sind länger als %1 Bytes, mehr als die "
                              "Stempeluhr liest")
            .arg(IniFile::MaxValueLength);
    if (breaksLine(value))
        return QStringLiteral(
            "Die Ansprechpartner enthalten einen Zeilenumbruch oder ein Nullbyte");
    if (losesEnds(value))
        return QStringLiteral("Die Ansprechpartner beginnen oder enden mit Leerraum oder einem "
                              "Anführungszeichen, die die Konfigurationsdatei verliert");
    return {};
}

// For example "C:/uhr/Stempel.ini" gives "C:/uhr/Stempel.exe", which is accepted only if
// configurationPathFor leads back to the same file.
QString executablePathFor(const QString &iniPath)
{
    if (!iniPath.endsWith(QLatin1String(".ini")))
        throw Failure(QStringLiteral("%1: der Name einer Konfigurationsdatei endet auf \".ini\"")
                          .arg(iniPath));
    // Any extension of the program is replaced by ".ini"; one is added so that a dot
    // earlier in the name is not taken for the extension.
    const QString executable = iniPath.chopped(4) + QStringLiteral(".exe");
    // Comparing absolute paths lets a relative and an absolute spelling of the same file agree.
    if (QFileInfo(configurationPathFor(executable)).absoluteFilePath()
        != QFileInfo(iniPath).absoluteFilePath())
        throw Failure(
            QStringLiteral("%1 ist die Konfigurationsdatei keines Programms").arg(iniPath));
    return executable;
}

void write(const QString &iniPath, const QByteArray &databasePath, const QByteArray &password,
           const ClockSettings &uhr)
{
    // Called only for its check: the program path itself is not needed here.
    executablePathFor(iniPath);
    for (const QString &problem : {databasePathProblem(databasePath), passwordProblem(password),
                                   ansprechpartnerProblem(uhr.ansprechpartner)}) {
        if (!problem.isEmpty())
            throw Failure(problem);
    }
    // nachtschicht must lie in 0..longestNightShift; 0 means off and leaves the key out of the
    // file.
    if (uhr.nachtschicht < 0 || uhr.nachtschicht > ClockSettings::longestNightShift)
        throw Failure(QStringLiteral("Die Nachtschicht dauert 0 (aus) bis %1 Stunden")
                          .arg(ClockSettings::longestNightShift));

    // Read the new content back the way the clock will before the real file is replaced, so
    // a value the format cannot carry never costs a working configuration.
    const QByteArray data = contents(databasePath, password, uhr);
    // The comparison covers every value written, so anything else the reader would alter also
    // stops the write, not only what the Problem checks catch.
    const Configuration readBack = configurationFrom(IniFile(data));
    if (readBack.databasePath != databasePath || readBack.password != password)
        throw Failure(QStringLiteral("Die Konfigurationsdatei kann diesen Datenbankpfad und dieses "
                                     "Kennwort nicht unverändert aufnehmen"));
    if (readBack.uhr.ansprechpartner != uhr.ansprechpartner
        || readBack.uhr.nachtschicht != uhr.nachtschicht)
        throw Failure(QStringLiteral("Die Konfigurationsdatei kann diese Einstellungen der "
                                     "Stempeluhr nicht unverändert aufnehmen"));

    // Whole or not at all, with the owner, group and mode that the administrator gave it:
    // a full disk or a refused owner leaves every clock with the configuration it had.
    OutputFile::replace(iniPath, data, OutputFile::Ownership::Keep);
}

// The file must exist before it is read, and ReadConfiguration is given the program path from
// executablePathFor rather than iniPath.
Configuration read(const QString &iniPath)
{
    const QString executable = executablePathFor(iniPath);
    if (!QFileInfo(iniPath).isFile())
        throw Failure(
            QStringLiteral("%1 kann nicht gelesen werden: die Datei gibt es nicht").arg(iniPath));
    return ReadConfiguration(executable);
}

} // namespace ConfigurationFile

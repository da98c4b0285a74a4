#include "ConfigurationFile.h"

#include "Failure.h"
#include "IniFile.h"
#include "OutputFile.h"

#include <QFileInfo>

namespace {

bool breaksLine(const QByteArray &value)
{
    return value.contains('\n') || value.contains('\r') || value.contains('\0');
}

// The reader trims blanks around a value and strips a pair of enclosing quotes.
bool trimmedByReader(char c)
{
    return c == ' ' || c == '\t' || c == '"' || c == '\'';
}

bool losesEnds(const QByteArray &value)
{
    return !value.isEmpty() && (trimmedByReader(value.front()) || trimmedByReader(value.back()));
}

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

QString databasePathProblem(const QByteArray &databasePath)
{
    if (databasePath.size() > IniFile::MaxValueLength)
        return QStringLiteral(
                   "the database path is longer than %1 bytes, more than the clock reads")
            .arg(IniFile::MaxValueLength);
    if (breaksLine(databasePath))
        return QStringLiteral("the database path holds a line break or a zero byte");
    if (losesEnds(databasePath))
        return QStringLiteral("the database path begins or ends with a blank or a quote, which the "
                              "configuration file loses");
    return {};
}

QString passwordProblem(const QByteArray &password)
{
    if (password.size() > ConfigurationFile::longestPassword)
        return QStringLiteral("the password is longer than %1 bytes, more than the configuration "
                              "file holds")
            .arg(ConfigurationFile::longestPassword);
    const QByteArray stored = Unscramble(password);
    if (breaksLine(stored))
        return QStringLiteral("the configuration file cannot hold this password: scrambled, it "
                              "contains a line break or a zero byte; choose another password");
    if (losesEnds(stored))
        return QStringLiteral("the configuration file cannot hold this password: scrambled, it "
                              "begins or ends with a blank or a quote; choose another password");
    return {};
}

QString ansprechpartnerProblem(const QString &ansprechpartner)
{
    const QByteArray value = ansprechpartner.toUtf8();
    if (value.size() > IniFile::MaxValueLength)
        return QStringLiteral("the contact people are longer than %1 bytes, more than the clock "
                              "reads")
            .arg(IniFile::MaxValueLength);
    if (breaksLine(value))
        return QStringLiteral("the contact people hold a line break or a zero byte");
    if (losesEnds(value))
        return QStringLiteral("the contact people begin or end with a blank or a quote, which "
                              "the configuration file loses");
    return {};
}

QString executablePathFor(const QString &iniPath)
{
    if (!iniPath.endsWith(QLatin1String(".ini")))
        throw Failure(
            QStringLiteral("%1: a configuration file's name must end in \".ini\"").arg(iniPath));
    // Any extension of the program is replaced by ".ini"; one is added so that a dot
    // earlier in the name is not taken for the extension.
    const QString executable = iniPath.chopped(4) + QStringLiteral(".exe");
    if (QFileInfo(configurationPathFor(executable)).absoluteFilePath()
        != QFileInfo(iniPath).absoluteFilePath())
        throw Failure(
            QStringLiteral("%1 is not the configuration file of any program").arg(iniPath));
    return executable;
}

void write(const QString &iniPath, const QByteArray &databasePath, const QByteArray &password,
           const ClockSettings &uhr)
{
    executablePathFor(iniPath);
    for (const QString &problem : {databasePathProblem(databasePath), passwordProblem(password),
                                   ansprechpartnerProblem(uhr.ansprechpartner)}) {
        if (!problem.isEmpty())
            throw Failure(problem);
    }
    if (uhr.nachtschicht < 0 || uhr.nachtschicht > ClockSettings::longestNightShift)
        throw Failure(QStringLiteral("the night shift takes 0 (off) to %1 hours")
                          .arg(ClockSettings::longestNightShift));

    // Read the new content back the way the clock will before the real file is replaced, so
    // a value the format cannot carry never costs a working configuration.
    const QByteArray data = contents(databasePath, password, uhr);
    const Configuration readBack = configurationFrom(IniFile(data));
    if (readBack.databasePath != databasePath || readBack.password != password)
        throw Failure(QStringLiteral("the configuration file cannot hold this database path and "
                                     "password unchanged"));
    if (readBack.uhr.ansprechpartner != uhr.ansprechpartner
        || readBack.uhr.nachtschicht != uhr.nachtschicht)
        throw Failure(QStringLiteral("the configuration file cannot hold these clock settings "
                                     "unchanged"));

    // Whole or not at all, with the owner, group and mode that the administrator gave it:
    // a full disk or a refused owner leaves every clock with the configuration it had.
    OutputFile::replace(iniPath, data, OutputFile::Ownership::Keep);
}

Configuration read(const QString &iniPath)
{
    const QString executable = executablePathFor(iniPath);
    if (!QFileInfo(iniPath).isFile())
        throw Failure(QStringLiteral("cannot read %1: no such file").arg(iniPath));
    return ReadConfiguration(executable);
}

} // namespace ConfigurationFile

#include "data/Configuration.h"

#include "data/IniFile.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// The one-byte key of stored passwords; the admin command scrambles with the same routine.
// With its high bit set, every password of printable ASCII characters is stored as bytes
// from 0x80 up, so no stored password holds a line break, a zero byte, a blank or a quote,
// which the INI layout could not carry.
constexpr char ScrambleKey = char(0xA5);

} // namespace

QString ClockSettings::contact() const
{
    return ansprechpartner.isEmpty() ? QStringLiteral("Ilka Torwegge oder Jost Brandl")
                                     : ansprechpartner;
}

QString configurationPathFor(const QString &executablePath)
{
    // As on Windows, ":" and "\" end a folder or drive name as well as "/", so a "." in a
    // folder name is never taken for the start of an extension.
    qsizetype nameStart = 0;
    for (const QChar separator : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        nameStart = qMax(nameStart, executablePath.lastIndexOf(separator) + 1);
    const qsizetype dot = executablePath.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= nameStart ? executablePath.first(dot) : executablePath;
    return stem + QStringLiteral(".ini");
}

Configuration ReadConfiguration(const QString &executablePath)
{
    return configurationFrom(IniFile::load(configurationPathFor(executablePath)));
}

Configuration configurationFrom(const IniFile &file)
{
    Configuration configuration;
    configuration.databasePath = file.readString("db", "main", QByteArrayLiteral("*"));
    // Unscrambled even when no database is configured; it is then simply not used.
    configuration.password = Unscramble(file.readString("db", "pw", QByteArray()));
    configuration.uhr.ansprechpartner = textValue(file.readString("uhr", "ansprechpartner", {}));
    configuration.uhr.nachtschicht
        = nightShiftHours(file.readString("uhr", "nachtschicht", {})).value_or(0);
    return configuration;
}

std::optional<int> nightShiftHours(const QByteArray &value)
{
    if (value.isEmpty())
        return std::nullopt;
    int hours = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        hours = hours * 10 + (c - '0');
        if (hours > ClockSettings::longestNightShift)
            return std::nullopt;
    }
    return hours;
}

QString textValue(const QByteArray &value)
{
    // Only a value that the reader cut at its limit may end inside a character; there a
    // stateful decoder keeps the incomplete piece back instead of calling it an error.
    // Anywhere else an incomplete character at the end is a byte of an 8-bit code page, as
    // the "é" of "Herr André" is.
    QStringDecoder::Flags flags = QStringDecoder::Flag::ConvertInitialBom;
    if (value.size() < IniFile::MaxValueLength)
        flags |= QStringDecoder::Flag::Stateless;
    QStringDecoder utf8(QStringDecoder::Utf8, flags);
    const QString text = utf8.decode(value);
    return utf8.hasError() ? QString::fromLocal8Bit(value) : text;
}

QString databasePathText(const QByteArray &databasePath)
{
#ifdef Q_OS_WIN
    return textValue(databasePath);
#else
    return QFile::decodeName(databasePath);
#endif
}

QByteArray Unscramble(const QByteArray &text)
{
    // The file stores passwords of at most ConfigurationFile::longestPassword characters, but a
    // longer value is combined to its end as well, so the routine stays its own inverse and
    // never loses a character.
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = char(text[i] ^ ScrambleKey);
    return result;
}

#include "ConfigCommand.h"

#include "AdminConnection.h"
#include "ConfigurationFile.h"
#include "Database.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>

namespace {

constexpr auto sources = DatabaseOptions::Sources::DbOnly;

// A file path as the clock needs it: absolute. The clock starts in whatever folder its
// menu entry gives it, where a path relative to the administrator's folder would name
// another file. A URL and "*" (no database) stay as given.
QString storedPath(const QString &path)
{
    if (path == QLatin1String("*") || Database::engineOf(path) != Database::Engine::SQLite)
        return path;
    // With the system's separators: on Windows, IT reads and writes C:\... and \\server\...
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
}

} // namespace

QStringList ConfigCommand::words() const
{
    return {QStringLiteral("config")};
}

QString ConfigCommand::synopsis() const
{
    return QStringLiteral("--ini DATEI ") + DatabaseOptions::synopsis(sources)
        + QStringLiteral(" [--ansprechpartner TEXT] [--nachtschicht STUNDEN]");
}

QString ConfigCommand::summary() const
{
    return QStringLiteral("Schreibt die Konfigurationsdatei, die der Stempeluhr ihre Datenbank "
                          "nennt (die Uhr liest die Datei neben sich, die wie das Programm heißt, "
                          "mit \".ini\"). Eine vorhandene Datei wird ersetzt.");
}

void ConfigCommand::addOptions(QCommandLineParser &parser) const
{
    parser.addOption(QCommandLineOption(
        QStringLiteral("ini"), QStringLiteral("Die Konfigurationsdatei, die geschrieben wird."),
        QStringLiteral("DATEI")));
    DatabaseOptions::add(parser, sources);
    parser.addOption(QCommandLineOption(
        QStringLiteral("ansprechpartner"),
        QStringLiteral("Bei wem sich Mitarbeiter melden sollen, wenn ein Datensatz seit einem "
                       "früheren Tag offen ist (Vorgabe: \"Ilka Torwegge oder Jost Brandl\")."),
        QStringLiteral("TEXT")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("nachtschicht"),
        QStringLiteral("Stunden, 1 bis 16: ein seit dem Vortag offener Datensatz gilt noch als "
                       "anwesend, solange sein Kommen weniger lange vor dem Start der Uhr liegt, "
                       "so dass eine Nachtschicht ihr Gehen bucht (Vorgabe 0: aus)."),
        QStringLiteral("STUNDEN")));
}

void ConfigCommand::run(const QCommandLineParser &parser, QTextStream &) const
{
    const QString iniPath = requiredValue(parser, QStringLiteral("ini"));
    const DatabaseTarget target = DatabaseOptions::target(parser, sources);
    ClockSettings uhr;
    uhr.ansprechpartner = parser.value(QStringLiteral("ansprechpartner"));
    if (parser.isSet(QStringLiteral("nachtschicht"))) {
        const QString hours = parser.value(QStringLiteral("nachtschicht"));
        const std::optional<int> read = nightShiftHours(hours.toUtf8());
        if (!read)
            throw UsageError(
                QStringLiteral("--nachtschicht nimmt ganze Stunden von 0 bis %1, nicht '%2'")
                    .arg(QString::number(ClockSettings::longestNightShift), hours));
        uhr.nachtschicht = *read;
    }
    // Encoded the way the clock decodes it again.
    ConfigurationFile::write(iniPath, storedPath(target.path).toUtf8(), target.password, uhr);
}

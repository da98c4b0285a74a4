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
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace

QStringList ConfigCommand::words() const
{
    return {QStringLiteral("config")};
}

QString ConfigCommand::synopsis() const
{
    return QStringLiteral("--ini PATH ") + DatabaseOptions::synopsis(sources)
        + QStringLiteral(" [--ansprechpartner TEXT] [--nachtschicht HOURS]");
}

QString ConfigCommand::summary() const
{
    return QStringLiteral("Writes the configuration file that points the clock at the database "
                          "(the clock reads the file beside it named like the program, with "
                          "\".ini\"). An existing file is replaced.");
}

void ConfigCommand::addOptions(QCommandLineParser &parser) const
{
    parser.addOption(QCommandLineOption(QStringLiteral("ini"),
                                        QStringLiteral("The configuration file to write."),
                                        QStringLiteral("PATH")));
    DatabaseOptions::add(parser, sources);
    parser.addOption(QCommandLineOption(
        QStringLiteral("ansprechpartner"),
        QStringLiteral("Who the clock asks employees to report to when a record has been left "
                       "open since an earlier day (default: \"Ilka Torwegge oder Jost Brandl\")."),
        QStringLiteral("TEXT")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("nachtschicht"),
        QStringLiteral("Hours, 1 to 16: a record left open since the day before still counts as "
                       "present when its arrival lies less than that long before the clock is "
                       "started, so a night shift can book its departure (default 0: off)."),
        QStringLiteral("HOURS")));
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
                QStringLiteral("--nachtschicht takes whole hours from 0 to %1, not '%2'")
                    .arg(QString::number(ClockSettings::longestNightShift), hours));
        uhr.nachtschicht = *read;
    }
    // Encoded the way the clock decodes it again.
    ConfigurationFile::write(iniPath, QFile::encodeName(storedPath(target.path)), target.password,
                             uhr);
}

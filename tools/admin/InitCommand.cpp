/*
 * Sets up the `init` command. It takes its database target from the database options alone and
 * refuses a password that the configuration file could not carry. It then has
 * `Database::initialise` create the tables, passing the company time zone from `--timezone`.
 */
#include "admin/InitCommand.h"

#include "admin/AdminConnection.h"
#include "admin/SchemaCommands.h"
#include "data/ConfigurationFile.h"
#include "data/Database.h"
#include "data/Failure.h"

namespace {

// The same value feeds `synopsis`, `addOptions` and `run`, so the help shown and the options
// parsed always name the same database options.
constexpr auto sources = DatabaseOptions::Sources::DbOnly;

} // namespace

QStringList InitCommand::words() const
{
    return {QStringLiteral("init")};
}

QString InitCommand::synopsis() const
{
    return DatabaseOptions::synopsis(sources) + QStringLiteral(" [--timezone ZEITZONE]");
}

QString InitCommand::summary() const
{
    return QStringLiteral("Legt die Tabellen der Stempeluhr in einer leeren Datenbank an (eine "
                          "SQLite-Datei wird dabei erzeugt) und trägt die Zeitzone der Firma ein.");
}

void InitCommand::addOptions(QCommandLineParser &parser) const
{
    DatabaseOptions::add(parser, sources);
    TimeZoneOption::add(parser,
                        QStringLiteral("Zeitzone der Firma (Vorgabe: die dieses Rechners)."));
}

void InitCommand::run(const QCommandLineParser &parser, QTextStream &) const
{
    const DatabaseTarget target = DatabaseOptions::target(parser, sources);
    // The clock only ever learns the password from its configuration file; a database
    // whose password that file cannot carry could never be used.
    const QString problem = ConfigurationFile::passwordProblem(target.password);
    // The check runs before `Database::initialise`, so a refused password leaves the database
    // untouched.
    if (!problem.isEmpty())
        throw Failure(problem);
    // The first argument is a fixed name handed to `Database::initialise`. The zone is whatever
    // `TimeZoneOption::value` yields; the option's help says that is this machine's zone when left
    // out.
    Database::initialise(QStringLiteral("zeiterfassung-admin-init"), target.path, target.password,
                         TimeZoneOption::value(parser));
}

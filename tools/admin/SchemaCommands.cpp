/*
 * Implements the upgrade and settings admin commands and the --timezone option helpers they share.
 * Both commands accept a database named directly or through the clock's configuration file
 * (DbOrIni). upgrade resolves its target and zone first, then opens a connection that accepts any
 * schema version and runs Schema::upgrade, wrapping any Failure. settings either prints every
 * stored setting when no change option is given, or checks all given values up front and then
 * applies zone, state and name in that order through one CompanyChanges object, printing the old
 * and new value of each.
 */
#include "admin/SchemaCommands.h"

#include "admin/AdminConnection.h"
#include "data/Database.h"
#include "data/Failure.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "office/accountdb/CompanySettings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

namespace {

// Shared by both commands for their synopsis, options and target, so upgrade and settings always
// accept the same ways of naming the database.
constexpr auto sources = DatabaseOptions::Sources::DbOrIni;
// The option name is spelt once here and used by add, value and SettingsCommand::run, so the check
// whether it was given and the value it carries always refer to the same option.
const QString timeZoneName = QStringLiteral("timezone");

} // namespace

namespace TimeZoneOption {

void add(QCommandLineParser &parser, const QString &help)
{
    parser.addOption(QCommandLineOption(timeZoneName, help, QStringLiteral("ZEITZONE")));
}

QString value(const QCommandLineParser &parser)
{
    // An explicit --timezone takes priority; otherwise this machine's zone is used. Either way the
    // name passes through requireKnownTimeZone, so an unusable machine zone is refused just like a
    // mistyped option.
    const QString zone = parser.isSet(timeZoneName) ? requiredValue(parser, timeZoneName)
                                                    : Settings::machineTimeZone();
    Settings::requireKnownTimeZone(zone);
    return zone;
}

} // namespace TimeZoneOption

QStringList UpgradeCommand::words() const
{
    return {QStringLiteral("upgrade")};
}

QString UpgradeCommand::synopsis() const
{
    return DatabaseOptions::synopsis(sources) + QStringLiteral(" [--timezone ZEITZONE]");
}

QString UpgradeCommand::summary() const
{
    return QStringLiteral("Bringt eine bestehende Datenbank (auch eine mit nur den beiden "
                          "Tabellen der Stempeluhr) in einer Transaktion auf die Schemaversion "
                          "%1 und zählt auf, was dabei geändert wurde.")
        .arg(Schema::currentVersion);
}

void UpgradeCommand::addOptions(QCommandLineParser &parser) const
{
    DatabaseOptions::add(parser, sources);
    TimeZoneOption::add(parser,
                        QStringLiteral("Zeitzone der Firma, wenn die Datenbank noch keine hat "
                                       "(Vorgabe: die dieses Rechners)."));
}

void UpgradeCommand::run(const QCommandLineParser &parser, QTextStream &out) const
{
    const DatabaseTarget target = DatabaseOptions::target(parser, sources);
    // The zone is checked before the connection opens, so a bad --timezone fails without the
    // database ever being touched.
    const QString zone = TimeZoneOption::value(parser);
    // AnyVersion because a database awaiting an upgrade is normally on an older schema, which a
    // connection requiring the current version would turn away.
    const AdminConnection connection(target, AdminConnection::SchemaNeed::AnyVersion);
    Schema::UpgradeReport report;
    try {
        report = Schema::upgrade(connection.database(), zone);
    } catch (const Failure &failure) {
        // Only Failure is wrapped; the prefix tells the user that nothing changed, in line with
        // the single transaction the summary promises. Exceptions of other types pass through
        // unwrapped.
        throw Failure(QStringLiteral("Upgrade abgebrochen, die Datenbank ist unverändert: ")
                      + failure.message());
    }
    // Both conditions must hold: from 5 to 5 with an empty done list prints "nothing to do", while
    // from 5 to 5 with entries in done still lists those steps under the version header.
    if (report.done.isEmpty() && report.from == report.to) {
        out << QStringLiteral("Die Datenbank hat schon die Schemaversion %1; nichts zu tun\n")
                   .arg(report.to);
        return;
    }
    out << QStringLiteral("Schemaversion %1 auf %2 gebracht:\n").arg(report.from).arg(report.to);
    // std::as_const keeps the range loop from calling the non-const begin of the QStringList.
    for (const QString &line : std::as_const(report.done))
        out << "  - " << line << '\n';
}

SettingsCommand::SettingsCommand(const ChangeContext &context)
    : m_context(context)
{
}

QStringList SettingsCommand::words() const
{
    return {QStringLiteral("settings")};
}

QString SettingsCommand::synopsis() const
{
    return DatabaseOptions::synopsis(sources)
        + QStringLiteral(" [--timezone ZEITZONE] [--state XX] [--company NAME] [--reason TEXT]");
}

QString SettingsCommand::summary() const
{
    return QStringLiteral("Zeigt die Einstellungen der Firma in der Datenbank (Name und Wert, "
                          "durch Tabulator getrennt) oder ändert ihre Zeitzone, ihr Bundesland "
                          "(für die gesetzlichen Feiertage) oder ihren Namen (für die "
                          "Stundenzettel); jede Änderung kommt mit ihrem Grund ins "
                          "Änderungsprotokoll.");
}

void SettingsCommand::addOptions(QCommandLineParser &parser) const
{
    DatabaseOptions::add(parser, sources);
    TimeZoneOption::add(parser,
                        QStringLiteral("Neue Zeitzone der Firma, z. B. Europe/Berlin "
                                       "(nur der Eigentümer der Datenbank)."));
    QStringList codes;
    for (const FederalState state : allFederalStates())
        codes << federalStateCode(state);
    parser.addOption(QCommandLineOption(
        QStringLiteral("state"),
        QStringLiteral("Das Bundesland der Firma, dessen Feiertage gelten: %1. Abgelehnt, "
                       "sobald ein Monat abgerechnet ist.")
            .arg(codes.join(QStringLiteral(", "))),
        QStringLiteral("XX")));
    parser.addOption(QCommandLineOption(QStringLiteral("company"),
                                        QStringLiteral("Der Name der Firma auf den "
                                                       "Stundenzetteln."),
                                        QStringLiteral("NAME")));
    parser.addOption(QCommandLineOption(QStringLiteral("reason"),
                                        QStringLiteral("Warum die Einstellung geändert wird "
                                                       "(ohne: \"Einstellung geändert\")."),
                                        QStringLiteral("TEXT")));
}

void SettingsCommand::run(const QCommandLineParser &parser, QTextStream &out) const
{
    const DatabaseTarget target = DatabaseOptions::target(parser, sources);
    // Here zone, state and company are flags for whether each option was given; the values are
    // read further down.
    const bool zone = parser.isSet(timeZoneName);
    const bool state = parser.isSet(QStringLiteral("state"));
    const bool company = parser.isSet(QStringLiteral("company"));
    // No change option means show mode: every setting is printed as a name and value separated by
    // a tab.
    if (!zone && !state && !company) {
        // A --reason with nothing to change is refused rather than ignored, so the user does not
        // believe a change was recorded.
        if (parser.isSet(QStringLiteral("reason")))
            throw UsageError(QStringLiteral("--reason gehört zu einer Änderung (--timezone, "
                                            "--state, --company)"));
        const AdminConnection connection(target);
        const auto settings = Settings::all(connection.database());
        for (const auto &setting : settings)
            out << setting.first << '\t' << setting.second << '\n';
        return;
    }
    // Every value is read before anything changes.
    const QString newZone = zone ? TimeZoneOption::value(parser) : QString();
    std::optional<FederalState> newState;
    if (state) {
        const QString code = requiredValue(parser, QStringLiteral("state"));
        // An unknown code leaves newState empty; the message below then lists every valid code.
        newState = federalStateFromCode(code);
        if (!newState) {
            QStringList codes;
            for (const FederalState known : allFederalStates())
                codes << federalStateCode(known);
            throw UsageError(QStringLiteral("--state '%1' ist kein Bundesland (%2)")
                                 .arg(code, codes.join(QStringLiteral(", "))));
        }
    }
    const QString newName = company ? requiredValue(parser, QStringLiteral("company")) : QString();
    // A change without --reason is still audited, with the fixed text "Einstellung geändert".
    const QString why = parser.isSet(QStringLiteral("reason"))
        ? requiredValue(parser, QStringLiteral("reason"))
        : QStringLiteral("Einstellung geändert");

    // Opened only after every option has passed its checks, so a usage error never leaves a
    // connection behind or changes only part of the settings.
    const AdminConnection connection(target);
    // One CompanyChanges object carries all three changes, each recorded with the same reason and
    // with the login from m_context.
    CompanyChanges changes(connection.database(), m_context);
    if (zone) {
        // setTimeZone returns the previous zone, which the output line shows as "before -> new".
        const QString before = changes.setTimeZone(newZone, why);
        out << QStringLiteral("Zeitzone: %1 -> %2\n").arg(before, newZone);
    }
    if (newState) {
        // before is empty when the database had no state yet; the output line then shows "(keins)"
        // in its place.
        const std::optional<FederalState> before = changes.setState(*newState, why);
        out << QStringLiteral("Bundesland: %1 -> %2 (%3)\n")
                   .arg(before ? federalStateCode(*before) : QStringLiteral("(keins)"),
                        federalStateCode(*newState), federalStateName(*newState));
    }
    if (company) {
        const QString before = changes.setCompanyName(newName, why);
        // An empty previous name prints as "(keiner)".
        out << QStringLiteral("Firmenname: %1 -> %2\n")
                   .arg(before.isEmpty() ? QStringLiteral("(keiner)") : before, newName);
    }
}

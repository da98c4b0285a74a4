#include "SchemaCommands.h"

#include "AdminConnection.h"
#include "Database.h"
#include "Failure.h"
#include "Schema.h"
#include "Settings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

namespace {

constexpr auto sources = DatabaseOptions::Sources::DbOrIni;
const QString timeZoneName = QStringLiteral("timezone");

} // namespace

namespace TimeZoneOption {

void add(QCommandLineParser &parser, const QString &help)
{
    parser.addOption(QCommandLineOption(timeZoneName, help, QStringLiteral("ZEITZONE")));
}

QString value(const QCommandLineParser &parser)
{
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
    const QString zone = TimeZoneOption::value(parser);
    const AdminConnection connection(target, AdminConnection::SchemaNeed::AnyVersion);
    Schema::UpgradeReport report;
    try {
        report = Schema::upgrade(connection.database(), zone);
    } catch (const Failure &failure) {
        throw Failure(QStringLiteral("Upgrade abgebrochen, die Datenbank ist unverändert: ")
                      + failure.message());
    }
    if (report.done.isEmpty() && report.from == report.to) {
        out << QStringLiteral("Die Datenbank hat schon die Schemaversion %1; nichts zu tun\n")
                   .arg(report.to);
        return;
    }
    out << QStringLiteral("Schemaversion %1 auf %2 gebracht:\n").arg(report.from).arg(report.to);
    for (const QString &line : std::as_const(report.done))
        out << "  - " << line << '\n';
}

QStringList SettingsCommand::words() const
{
    return {QStringLiteral("settings")};
}

QString SettingsCommand::synopsis() const
{
    return DatabaseOptions::synopsis(sources) + QStringLiteral(" [--timezone ZEITZONE]");
}

QString SettingsCommand::summary() const
{
    return QStringLiteral("Zeigt die Einstellungen der Firma in der Datenbank (Name und Wert, "
                          "durch Tabulator getrennt) oder ändert mit --timezone ihre Zeitzone.");
}

void SettingsCommand::addOptions(QCommandLineParser &parser) const
{
    DatabaseOptions::add(parser, sources);
    TimeZoneOption::add(parser, QStringLiteral("Neue Zeitzone der Firma, z. B. Europe/Berlin."));
}

void SettingsCommand::run(const QCommandLineParser &parser, QTextStream &out) const
{
    const DatabaseTarget target = DatabaseOptions::target(parser, sources);
    if (parser.isSet(timeZoneName)) {
        const QString zone = TimeZoneOption::value(parser);
        const AdminConnection connection(target);
        const QString key = QLatin1String(Schema::timeZoneKey);
        QString before;
        Database::inTransaction(connection.database(), [&] {
            before = Settings::value(connection.database(), key);
            Settings::setValue(connection.database(), key, zone);
        });
        out << QStringLiteral("Zeitzone: %1 -> %2\n").arg(before, zone);
        return;
    }
    const AdminConnection connection(target);
    const auto settings = Settings::all(connection.database());
    for (const auto &setting : settings)
        out << setting.first << '\t' << setting.second << '\n';
}

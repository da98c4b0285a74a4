#include "AdminConnection.h"

#include "AdminCommand.h"
#include "Failure.h"
#include "PasswordPrompt.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

const QString dbOption = QStringLiteral("db");
const QString passwordOption = QStringLiteral("password");
const QString iniOption = QStringLiteral("ini");

// The password for a database whose password is being set or stored: asked twice, so that a
// slip of the finger cannot lock everyone out.
QByteArray askNewPassword(const DatabaseTarget &target)
{
    const QByteArray first = PasswordPrompt::ask(
        QStringLiteral("Kennwort für %1 (leer: ohne Kennwort): ").arg(target.shown()));
    const QByteArray second = PasswordPrompt::ask(QStringLiteral("Kennwort wiederholen: "));
    if (first != second)
        throw Failure(
            QStringLiteral("Die beiden Kennwörter stimmen nicht überein; nichts wurde geändert"));
    return first;
}

} // namespace

namespace DatabaseOptions {

void add(QCommandLineParser &parser, Sources sources)
{
    parser.addOption(QCommandLineOption(dbOption, QStringLiteral("The database: file path or URL."),
                                        QStringLiteral("DB")));
    parser.addOption(QCommandLineOption(
        passwordOption,
        QStringLiteral("Das Kennwort der Datenbank, für Skripte. Jeder Benutzer des Rechners "
                       "sieht es in der Prozessliste: besser %1=..., --ini oder die Frage am "
                       "Terminal, die ohne --password kommt.")
            .arg(QLatin1String(DatabaseTarget::passwordVariable)),
        QStringLiteral("PW")));
    if (sources == Sources::DbOrIni)
        parser.addOption(QCommandLineOption(
            iniOption, QStringLiteral("Take database and password from this configuration file."),
            QStringLiteral("PATH")));
}

QString synopsis(Sources sources)
{
    return sources == Sources::DbOrIni ? QStringLiteral("(--db DB [--password PW] | --ini PATH)")
                                       : QStringLiteral("--db DB [--password PW]");
}

DatabaseTarget target(const QCommandLineParser &parser, Sources sources)
{
    if (sources == Sources::DbOrIni && parser.isSet(iniOption)) {
        if (parser.isSet(dbOption) || parser.isSet(passwordOption))
            throw UsageError(QStringLiteral("--ini excludes --db and --password"));
        return DatabaseTarget::fromConfiguration(requiredValue(parser, iniOption));
    }
    if (sources == Sources::DbOrIni && !parser.isSet(dbOption))
        throw UsageError(QStringLiteral("missing option --db or --ini"));
    const QString path = requiredValue(parser, dbOption);
    DatabaseTarget target = DatabaseTarget::named(
        path,
        parser.isSet(passwordOption)
            ? std::optional<QByteArray>(parser.value(passwordOption).toLocal8Bit())
            : std::nullopt);
    if (!target.passwordGiven && sources == Sources::DbOnly && PasswordPrompt::available()) {
        target.password = askNewPassword(target);
        target.passwordGiven = true;
    }
    return target;
}

PasswordQuestion terminalQuestion()
{
    return [](const QString &database) -> std::optional<QByteArray> {
        if (!PasswordPrompt::available())
            return std::nullopt;
        return PasswordPrompt::ask(QStringLiteral("Kennwort für %1: ").arg(database));
    };
}

} // namespace DatabaseOptions

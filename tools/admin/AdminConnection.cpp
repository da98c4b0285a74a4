/*
 * Implements the database options that commands share: add registers --db, --password and, for
 * Sources::DbOrIni, --ini on a command's parser; synopsis gives the matching usage text; and
 * target turns the parsed options into a DatabaseTarget after the parser has run. With
 * Sources::DbOnly and no password given, the new password is asked twice on a terminal before the
 * target is returned. terminalQuestion supplies the single password question that AdminConnection
 * hands to its DatabaseConnection.
 */
#include "admin/AdminConnection.h"

#include "admin/AdminCommand.h"
#include "admin/PasswordPrompt.h"
#include "data/Failure.h"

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
    // A mismatch throws Failure, not UsageError, so the tool exits with 1, and it does so before
    // the target is returned.
    if (first != second)
        throw Failure(
            QStringLiteral("Die beiden Kennwörter stimmen nicht überein; nichts wurde geändert"));
    return first;
}

} // namespace

namespace DatabaseOptions {

void add(QCommandLineParser &parser, Sources sources)
{
    parser.addOption(QCommandLineOption(
        dbOption, QStringLiteral("Die Datenbank: Pfad einer SQLite-Datei oder postgresql://-URL."),
        QStringLiteral("DB")));
    parser.addOption(QCommandLineOption(
        passwordOption,
        QStringLiteral("Das Kennwort der Datenbank, für Skripte. Jeder Benutzer des Rechners "
                       "sieht es in der Prozessliste: besser %1=..., --ini oder die Frage am "
                       "Terminal, die ohne --password kommt.")
            .arg(QLatin1String(DatabaseTarget::passwordVariable)),
        QStringLiteral("KENNWORT")));
    // --ini is registered only for DbOrIni, so a DbOnly command's parser refuses --ini as an
    // unknown option.
    if (sources == Sources::DbOrIni)
        parser.addOption(QCommandLineOption(
            iniOption,
            QStringLiteral("Datenbank und Kennwort aus dieser Konfigurationsdatei der Stempeluhr "
                           "nehmen."),
            QStringLiteral("DATEI")));
}

QString synopsis(Sources sources)
{
    return sources == Sources::DbOrIni
        ? QStringLiteral("(--db DB [--password KENNWORT] | --ini DATEI)")
        : QStringLiteral("--db DB [--password KENNWORT]");
}

DatabaseTarget target(const QCommandLineParser &parser, Sources sources)
{
    // The DbOrIni check comes first so that the parser is never asked about --ini when it never
    // registered that option.
    if (sources == Sources::DbOrIni && parser.isSet(iniOption)) {
        // --password alone beside --ini is refused too, since the file already supplies the
        // password.
        if (parser.isSet(dbOption) || parser.isSet(passwordOption))
            throw UsageError(QStringLiteral("--ini schließt --db und --password aus"));
        return DatabaseTarget::fromConfiguration(requiredValue(parser, iniOption));
    }
    // For DbOnly a missing --db falls through to requiredValue, which reports "Option --db fehlt";
    // for DbOrIni the message names both alternatives.
    if (sources == Sources::DbOrIni && !parser.isSet(dbOption))
        throw UsageError(QStringLiteral("Option --db oder --ini fehlt"));
    const QString path = requiredValue(parser, dbOption);
    DatabaseTarget target = DatabaseTarget::named(
        path,
        parser.isSet(passwordOption)
            ? std::optional<QByteArray>(parser.value(passwordOption).toLocal8Bit())
            : std::nullopt);
    // DbOrIni commands are not asked here; their connection asks once, through terminalQuestion,
    // if the database wants a password. Without a terminal, passwordGiven stays false.
    if (!target.passwordGiven && sources == Sources::DbOnly && PasswordPrompt::available()) {
        target.password = askNewPassword(target);
        target.passwordGiven = true;
    }
    return target;
}

PasswordQuestion terminalQuestion()
{
    return [](const QString &database) -> std::optional<QByteArray> {
        // With no terminal it answers nullopt instead of blocking on a read.
        if (!PasswordPrompt::available())
            return std::nullopt;
        return PasswordPrompt::ask(QStringLiteral("Kennwort für %1: ").arg(database));
    };
}

} // namespace DatabaseOptions

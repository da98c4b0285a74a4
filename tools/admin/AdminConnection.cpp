#include "AdminConnection.h"

#include "AdminCommand.h"
#include "ConfigurationFile.h"
#include "Database.h"
#include "Failure.h"
#include "PasswordPrompt.h"
#include "Schema.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {

const QString dbOption = QStringLiteral("db");
const QString passwordOption = QStringLiteral("password");
const QString iniOption = QStringLiteral("ini");

// The database as the prompt names it: a URL without a password that may stand in it.
QString shownDatabase(const QString &path)
{
    if (Database::engineOf(path) == Database::Engine::SQLite)
        return path;
    return QUrl(path).toDisplayString(QUrl::RemovePassword);
}

// The password for a database whose password is being set or stored: asked twice, so that a
// slip of the finger cannot lock everyone out.
QByteArray askNewPassword(const QString &path)
{
    const QByteArray first = PasswordPrompt::ask(
        QStringLiteral("Kennwort für %1 (leer: ohne Kennwort): ").arg(shownDatabase(path)));
    const QByteArray second = PasswordPrompt::ask(QStringLiteral("Kennwort wiederholen: "));
    if (first != second)
        throw Failure(
            QStringLiteral("Die beiden Kennwörter stimmen nicht überein; nichts wurde geändert"));
    return first;
}

// Whether opening failed because a password is missing or wrong, so that asking for one
// may help: the file's own check, or PostgreSQL's client library finding none to send.
bool wantsPassword(const QString &message)
{
    return message == QLatin1String("Not a valid password")
        || message.contains(QLatin1String("fe_sendauth"))
        || message.contains(QLatin1String("password authentication failed"));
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
            .arg(QLatin1String(passwordVariable)),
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
        const QString iniPath = requiredValue(parser, iniOption);
        const Configuration configuration = ConfigurationFile::read(iniPath);
        if (configuration.databasePath == "*")
            throw Failure(QStringLiteral("%1 names no database").arg(iniPath));
        return {QFile::decodeName(configuration.databasePath), configuration.password, true,
                QFileInfo(iniPath).absolutePath()};
    }
    if (sources == Sources::DbOrIni && !parser.isSet(dbOption))
        throw UsageError(QStringLiteral("missing option --db or --ini"));
    const QString path = requiredValue(parser, dbOption);
    DatabaseTarget target {path, {}, true, QFileInfo(path).absolutePath()};
    if (parser.isSet(passwordOption))
        target.password = parser.value(passwordOption).toLocal8Bit();
    else if (qEnvironmentVariableIsSet(passwordVariable))
        target.password = qgetenv(passwordVariable);
    else if (sources == Sources::DbOnly && PasswordPrompt::available())
        target.password = askNewPassword(path);
    else
        target.passwordGiven = false;
    return target;
}

} // namespace DatabaseOptions

AdminConnection::AdminConnection(const DatabaseTarget &target, SchemaNeed need)
    : m_name(QStringLiteral("zeiterfassung-admin"))
    , m_target(target)
{
    try {
        open();
    } catch (const Failure &failure) {
        if (m_target.passwordGiven || !PasswordPrompt::available()
            || !wantsPassword(failure.message()))
            throw;
        m_target.password = PasswordPrompt::ask(
            QStringLiteral("Kennwort für %1: ").arg(shownDatabase(m_target.path)));
        m_target.passwordGiven = true;
        open();
    }
    try {
        if (need == SchemaNeed::Current)
            Schema::requireCurrent(database());
    } catch (...) {
        close();
        throw;
    }
}

void AdminConnection::open() const
{
    Database::open(m_name, m_target.path, m_target.password, m_target.programDirectory);
}

void AdminConnection::run(const std::function<void(const QSqlDatabase &db)> &work) const
{
    try {
        work(database());
        return;
    } catch (const UncertainCommit &) {
        throw;
    } catch (const Failure &) {
        // Still open: the database refused, and trying again would change nothing.
        if (database().isOpen())
            throw;
    }
    {
        QSqlDatabase lost = database();
        lost.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    open();
    work(database());
}

AdminConnection::~AdminConnection()
{
    close();
}

void AdminConnection::close()
{
    {
        QSqlDatabase database = QSqlDatabase::database(m_name, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase AdminConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery AdminConnection::exec(const QString &statement, const QVariantList &bindings) const
{
    return Database::execute(database(), statement, bindings);
}

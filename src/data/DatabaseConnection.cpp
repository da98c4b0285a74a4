/*
 * Resolves where a database lives and keeps one named Qt connection to it for the object's
 * lifetime. A DatabaseTarget comes from a configuration file or from a path given directly. Its
 * password is taken from the argument, then from the environment, or else marked as not given.
 * DatabaseConnection opens in its constructor, may ask once for a password after a refused
 * sign-in, optionally requires the current schema, and closes in its destructor. run retries work
 * once on a fresh connection when the old one was lost.
 */
#include "data/DatabaseConnection.h"

#include "data/Configuration.h"
#include "data/ConfigurationFile.h"
#include "data/Database.h"
#include "data/Failure.h"
#include "data/Schema.h"
#include "data/SignInRefusal.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>

DatabaseTarget DatabaseTarget::fromConfiguration(const QString &iniPath)
{
    const Configuration configuration = ConfigurationFile::read(iniPath);
    // A main value of "*" names no database, so there is nothing to connect to.
    if (configuration.databasePath == "*")
        throw Failure(QStringLiteral("%1 nennt keine Datenbank (main=*)").arg(iniPath));
    return {databasePathText(configuration.databasePath), configuration.password, true,
            QFileInfo(iniPath).absolutePath(), configuration.uhr};
}

DatabaseTarget DatabaseTarget::named(const QString &path, const std::optional<QByteArray> &password)
{
    // programDirectory is the path's own directory, so a missing SQLite file is looked for by its
    // name beside the given path.
    DatabaseTarget target {path, {}, true, QFileInfo(path).absolutePath(), {}};
    if (password)
        target.password = *password;
    else if (qEnvironmentVariableIsSet(passwordVariable))
        target.password = qgetenv(passwordVariable);
    else
        target.passwordGiven = false;
    return target;
}

// A PostgreSQL URL is shown without its password, so the text can appear when a password is asked
// for.
QString DatabaseTarget::shown() const
{
    if (Database::engineOf(path) == Database::Engine::SQLite)
        return path;
    return QUrl(path).toDisplayString(QUrl::RemovePassword);
}

// The name carries this object's address, so connections that live at the same time never share a
// Qt connection name.
DatabaseConnection::DatabaseConnection(const DatabaseTarget &target, const PasswordQuestion &ask,
                                       SchemaNeed need)
    : m_name(QStringLiteral("verbindung-%1").arg(reinterpret_cast<quintptr>(this)))
    , m_target(target)
{
    try {
        open();
    } catch (const SignInRefused &) {
        // A password is asked for only when none was given, and only once; a refusal of the answer
        // propagates from the second open.
        if (m_target.passwordGiven || !ask)
            throw;
        const std::optional<QByteArray> answer = ask(m_target.shown());
        if (!answer)
            throw;
        m_target.password = *answer;
        m_target.passwordGiven = true;
        open();
    }
    // The connection is closed by hand here, because the destructor does not run when the
    // constructor throws.
    try {
        if (need == SchemaNeed::Current)
            Schema::requireCurrent(database());
    } catch (...) {
        close();
        throw;
    }
}

void DatabaseConnection::open() const
{
    try {
        Database::open(m_name, m_target.path, m_target.password, m_target.programDirectory);
    } catch (const SignInRefused &) {
        throw;
    } catch (const Failure &failure) {
        // The server's words are its own language's; its code tells a refused sign-in.
        if (Database::engineOf(m_target.path) == Database::Engine::PostgreSQL
            && SignInRefusal::refusedByPostgreSQL(m_target.path, m_target.password))
            throw SignInRefused(failure.message());
        throw;
    }
}

// An UncertainCommit is never retried, since the change may already be stored. A Failure on a
// still-open connection is rethrown. Otherwise the connection is dropped and reopened, and work
// runs once more; a failure of that second run propagates.
void DatabaseConnection::run(const std::function<void(const QSqlDatabase &db)> &work) const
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

DatabaseConnection::~DatabaseConnection()
{
    close();
}

void DatabaseConnection::close()
{
    {
        QSqlDatabase database = QSqlDatabase::database(m_name, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase DatabaseConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery DatabaseConnection::exec(const QString &statement, const QVariantList &bindings) const
{
    return Database::execute(database(), statement, bindings);
}

#pragma once

#include "data/Configuration.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class QSqlQuery;

// The database a program of the office works on and its password, as the user named them:
// the clock's configuration file, or the database itself with a password that need not stand
// on a command line, where every local user could read it in the process list.
struct DatabaseTarget
{
    // The environment variable from which a named database takes its password when none is
    // given. PostgreSQL's client library also reads PGPASSWORD and ~/.pgpass.
    static constexpr char passwordVariable[] = "ZEITERFASSUNG_PASSWORD";

    QString path; // SQLite file path or postgresql:// URL
    QByteArray password;
    // Whether the password came from somewhere (given, the variable, the configuration file),
    // even as an empty one; otherwise the person may be asked for it.
    bool passwordGiven = false;
    // Where a missing SQLite file is looked for by its name, as the clock looks in its own
    // directory: beside the configuration file, or for a named database where the path points.
    QString programDirectory;
    // The clock's settings from the configuration file, where the target came from one: the
    // office sees open records as the clock does. Defaults for a named database.
    ClockSettings uhr;

    // The database and the password of a configuration file, read as the clock reads it.
    // Throws Failure when the file is missing, is no program's configuration file, or names
    // no database.
    static DatabaseTarget fromConfiguration(const QString &iniPath);
    // A database named by its path or URL. Its password is the one given, else the one in
    // passwordVariable, else none yet.
    static DatabaseTarget named(const QString &path,
                                const std::optional<QByteArray> &password = std::nullopt);

    // The database as people read it: a URL without a password that may stand in it.
    QString shown() const;
};

// Asks the person at the program for the password of a database (named as
// DatabaseTarget::shown() names it); nothing when nobody can be asked. The command line asks
// on its terminal, a window in a dialog.
using PasswordQuestion = std::function<std::optional<QByteArray>(const QString &database)>;

// An open connection to a target for as long as the object lives; closed and unregistered
// again at its end, so that nothing leaves a Qt connection behind. A database that refuses
// the sign-in throws SignInRefused (a password missing or wrong, a user it does not admit);
// where nobody gave a password, the person is asked once.
class DatabaseConnection
{
public:
    // Current: the database must be at the schema version this program knows, or nothing is
    // done with it and the failure says to run upgrade. AnyVersion: for the upgrade itself.
    enum class SchemaNeed { Current, AnyVersion };

    explicit DatabaseConnection(const DatabaseTarget &target, const PasswordQuestion &ask = {},
                                SchemaNeed need = SchemaNeed::Current);
    ~DatabaseConnection();

    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    QSqlDatabase database() const;

    // Runs work on the connection. When the server dropped the connection on the way (a
    // restart), nothing of work can have been stored yet, unless a commit had gone out: then
    // the connection is opened again and work runs once more. A change whose commit answer
    // was lost (UncertainCommit) is never made again. work gets the connection each time and
    // must keep no copy of it.
    void run(const std::function<void(const QSqlDatabase &db)> &work) const;

    // Prepares and runs a statement with its "?" markers bound in order; throws Failure with
    // the engine's message when the engine refuses it.
    QSqlQuery exec(const QString &statement, const QVariantList &bindings = {}) const;

private:
    void open() const;
    void close();

    QString m_name;
    DatabaseTarget m_target;
};

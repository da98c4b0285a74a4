#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>

class QCommandLineParser;
class QSqlQuery;

// The database a command works on and its password, as the user named them.
struct DatabaseTarget
{
    QString path; // SQLite file path or postgresql:// URL
    QByteArray password;
    // Whether the password came from somewhere (--password, the variable, --ini), even as
    // an empty one; otherwise the command may ask for it on the terminal.
    bool passwordGiven = false;
    // Where a missing SQLite file is looked for by its name, as the clock looks in its own
    // directory: beside the configuration file, or for --db only where the path points.
    QString programDirectory;
};

// The options through which a command names its database: --db with an optional
// --password, or, where allowed, --ini with the configuration file the clock reads.
//
// A password need not stand on the command line, where every local user can read it in the
// process list: without --password it comes from the environment variable
// ZEITERFASSUNG_PASSWORD, and otherwise from a question on the terminal when standard
// input is one. PostgreSQL's client library also reads PGPASSWORD and ~/.pgpass when no
// password is given.
namespace DatabaseOptions {

inline constexpr char passwordVariable[] = "ZEITERFASSUNG_PASSWORD";

enum class Sources { DbOnly, DbOrIni };

void add(QCommandLineParser &parser, Sources sources);
QString synopsis(Sources sources);
// Throws UsageError when the options are missing or contradict each other, Failure when
// the configuration file names no database. With Sources::DbOnly (init and config, which
// set and store the password) and no password given, a terminal is asked twice.
DatabaseTarget target(const QCommandLineParser &parser, Sources sources);

} // namespace DatabaseOptions

// An open connection for the lifetime of one command; closed and unregistered again when
// it goes out of scope, so a command never leaves a Qt connection behind. When the database
// refuses to open for want of a password that nobody gave, a terminal is asked for it once.
class AdminConnection
{
public:
    // Current: the database must be at the schema version this program knows, or the
    // command stops before it does anything, saying to run upgrade. AnyVersion: upgrade's.
    enum class SchemaNeed { Current, AnyVersion };

    explicit AdminConnection(const DatabaseTarget &target, SchemaNeed need = SchemaNeed::Current);
    ~AdminConnection();

    AdminConnection(const AdminConnection &) = delete;
    AdminConnection &operator=(const AdminConnection &) = delete;

    QSqlDatabase database() const;

    // Runs work on the connection. When the server dropped the connection on the way (a
    // restart), nothing of work can have been stored yet, unless a commit had gone out:
    // then the connection is opened again and work runs once more. A change whose commit
    // answer was lost (UncertainCommit) is never made again. work gets the connection each
    // time and must keep no copy of it.
    void run(const std::function<void(const QSqlDatabase &db)> &work) const;

    // Prepares and runs a statement with its "?" markers bound in order; throws Failure
    // with the engine's message when the engine refuses it.
    QSqlQuery exec(const QString &statement, const QVariantList &bindings = {}) const;

private:
    void open() const;
    void close();

    QString m_name;
    DatabaseTarget m_target;
};

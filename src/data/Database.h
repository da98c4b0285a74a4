#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>

class QSqlError;

// The engines behind the configured database value: a file path names an SQLite file,
// a postgresql:// or postgres:// URL a PostgreSQL server.
namespace Database {

enum class Engine { SQLite, PostgreSQL };

Engine engineOf(const QString &databasePath);
// The engine behind an open connection.
Engine engineOf(const QSqlDatabase &db);

// Opens an existing time-recording database under the given Qt connection name, shared
// and read-write. A missing SQLite file is looked up by its file name in
// programDirectory. Throws Failure with the layer's or the engine's message; never
// creates a database.
QSqlDatabase open(const QString &connectionName, const QString &databasePath,
                  const QByteArray &password, const QString &programDirectory);

// Creates every table of the current schema in a database that does not hold them yet (an
// SQLite file is created; a password is kept as a salted verifier) and records the
// company's time zone (an IANA name such as "Europe/Berlin"). Throws Failure when the
// database already holds the tables or cannot be reached.
void initialise(const QString &connectionName, const QString &databasePath,
                const QByteArray &password, const QString &timeZoneId);

// The engine's text of an error, with full stops, blanks and control characters at its
// end removed.
QString engineMessage(const QSqlError &error);

// Runs one statement with its "?" values bound in order; throws Failure with the engine's
// text when the engine refuses it. The returned query is positioned before its first row.
QSqlQuery execute(const QSqlDatabase &db, const QString &statement,
                  const QVariantList &bindings = {});

// Runs a statement as plain text, unprepared: what cannot be prepared, such as a table
// definition on PostgreSQL or a transaction command.
void executeDirectly(const QSqlDatabase &db, const QString &statement);

// Whether the connection sees a table, or an index, of this name (letter case aside).
bool hasTable(const QSqlDatabase &db, const QString &name);
bool hasIndex(const QSqlDatabase &db, const QString &name);

// Runs work inside one transaction: committed when work returns, rolled back when it
// throws, so that everything it writes is stored together or not at all.
void inTransaction(const QSqlDatabase &db, const std::function<void()> &work);

} // namespace Database

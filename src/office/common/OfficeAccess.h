#pragma once

#include "data/DatabaseConnection.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

// Whether the role a connection signed in with may do the office's work. On PostgreSQL the
// clock's restricted role (packaging/postgresql-roles.sql) may only book: it can neither
// read the audit trail nor add employees, so a configuration file written for the clocks
// does not open the office's work. SQLite has no roles.
namespace OfficeAccess {

// Whether the connection may read the audit trail, change records and add employees.
bool allowed(const QSqlDatabase &db);
// The role the connection signed in with; empty on SQLite.
QString role(const QSqlDatabase &db);
// The same PostgreSQL database under another role, with that role's password.
DatabaseTarget asRole(const DatabaseTarget &target, const QString &role,
                      const QByteArray &password);

} // namespace OfficeAccess

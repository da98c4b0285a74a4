/*
 * Answers whether Database::engineOf reports the connection as PostgreSQL.
 */
#include "OfficeSql.h"

#include "Database.h"

bool isPostgreSQL(const QSqlDatabase &db)
{
    return Database::engineOf(db) == Database::Engine::PostgreSQL;
}

/*
 * Declares isPostgreSQL, the engine check for a database connection.
 */
#pragma once

#include <QSqlDatabase>

bool isPostgreSQL(const QSqlDatabase &db);

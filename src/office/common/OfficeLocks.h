#pragma once

#include <QSqlDatabase>

// The office's locks for the length of a transaction, which keep two changes whose checks
// read the same rows from both passing at once. On a server each is a lock of the
// transaction's own, which needs no right on any table; SQLite's transaction holds the whole
// file already, so there they cost nothing.
namespace OfficeLocks {

// Keeps every other office change of employee maid's records or leaving day waiting until
// the current transaction ends.
void employee(const QSqlDatabase &db, int maid);

// Keeps settling a month's payroll and the changes that check for settled months apart, so
// that no change slips into a month while its payroll is exported.
void settledMonths(const QSqlDatabase &db);

} // namespace OfficeLocks

#include "office/common/OfficeLocks.h"

#include "data/Database.h"

#include <QVariant>

namespace OfficeLocks {

namespace {

// The first key keeps the office's locks apart from any other program's on the server; the
// second is the employee's ID from 1 on, so 0 is free for the settled months.
constexpr int officeLocks = 0x5a45;
constexpr int settledMonthsLock = 0;

void lock(const QSqlDatabase &db, int key)
{
    if (Database::engineOf(db) == Database::Engine::PostgreSQL)
        Database::execute(db,
                          QStringLiteral("select pg_advisory_xact_lock(cast(? as integer), "
                                         "cast(? as integer))"),
                          {officeLocks, key});
}

} // namespace

void employee(const QSqlDatabase &db, int maid)
{
    lock(db, maid);
}

void settledMonths(const QSqlDatabase &db)
{
    lock(db, settledMonthsLock);
}

} // namespace OfficeLocks

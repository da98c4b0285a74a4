#pragma once

#include "data/Database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>

// The records a benchmark fills in stand for the clock's bookings, which leave no rows in the
// audit trail. Added in bulk as closed records they would (the trail records every new record
// but a plain arrival), and a trail of millions of rows that no office has would weigh on what
// is measured: `fill` runs with the trigger that records new records set aside.
inline void fillWithoutTrail(const QSqlDatabase &db, const std::function<void()> &fill)
{
    if (Database::engineOf(db) == Database::Engine::PostgreSQL) {
        Database::executeDirectly(
            db, QStringLiteral("alter table zeiten disable trigger zeitenangelegt"));
        fill();
        Database::executeDirectly(
            db, QStringLiteral("alter table zeiten enable trigger zeitenangelegt"));
        return;
    }
    QString trigger;
    {
        QSqlQuery query = Database::execute(db,
                                            QStringLiteral("select sql from sqlite_master where "
                                                           "type = 'trigger' and name = "
                                                           "'ZeitenAngelegt'"));
        if (query.next())
            trigger = query.value(0).toString();
    }
    if (!trigger.isEmpty())
        Database::executeDirectly(db, QStringLiteral("drop trigger ZeitenAngelegt"));
    fill();
    if (!trigger.isEmpty())
        Database::executeDirectly(db, trigger);
}

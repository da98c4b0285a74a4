#pragma once

#include "office/common/ChangeContext.h"
#include "office/records/ZeitenRecord.h"

#include <QSqlDatabase>
#include <QString>

// Books the departure that an employee forgot, so that the clock opens for them again.
class Closing
{
public:
    Closing(const QSqlDatabase &db, ChangeContext context);

    // Closes the open record id at the given time (a date-time value). Refuses a closed
    // record, a time before the arrival or in the future, a record that arrived on or after
    // the employee's leaving day, a period that overlaps another record of the employee, an empty
    // reason, and, when the editor gives what it saw (seen), a record that changed meanwhile
    // (ChangedMeanwhile). The record and its audit rows are written in one transaction.
    void close(int id, double departure, const QString &reason,
               const std::optional<ZeitenRecord> &seen = std::nullopt);

private:
    QSqlDatabase m_db;
    ChangeContext m_context;
};

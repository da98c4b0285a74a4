#pragma once

#include "office/common/ChangeContext.h"
#include "office/records/ZeitenRecord.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// Removes a record that should not be there: a duplicate arrival. Its values stay in the
// audit trail (one row per column that held a value), so its history still shows it.
class Deletion
{
public:
    Deletion(const QSqlDatabase &db, ChangeContext context);

    // Deletes record id. Refuses an empty reason, an unknown record, and the open record on
    // which the clock books the employee's next departure (the latest one): a clock window
    // open at that moment would book a departure that lands nowhere. When the editor gives
    // what it saw (seen), refuses a record that changed meanwhile (ChangedMeanwhile).
    void remove(int id, const QString &reason,
                const std::optional<ZeitenRecord> &seen = std::nullopt);

private:
    QSqlDatabase m_db;
    ChangeContext m_context;
};

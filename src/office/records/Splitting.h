#pragma once

#include "office/common/ChangeContext.h"
#include "office/records/ZeitenRecord.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// Inserts a break into a closed record, which becomes two records: a forgotten lunch break.
//
// The record keeps its ID, its arrival with the arrival's remark and correction, and ends at
// the break. A new record begins when the break ends and takes the departure with what
// belongs to it (the departure's remark, correction and type), so each remark stays with
// the booking it was typed at. Earlier changes stay in the trail of the record's ID; the new
// record's trail begins with its insert, made with the same reason at the same moment.
class Splitting
{
public:
    Splitting(const QSqlDatabase &db, ChangeContext context);

    // Splits record id at `at`; the second part begins at `resume` (none: at `at`, no
    // break). Returns the new record's ID. Refuses an empty reason, an open record (that is
    // closing it, StillOpen), a break that ends before it begins, one that does not lie
    // inside the record, one in the future and one that ends on or after the employee's
    // leaving day (the second part would begin there); and, when the editor gives what it saw
    // (seen), a record that changed meanwhile (ChangedMeanwhile). Both records and their
    // audit rows are written in one transaction.
    int split(int id, double at, std::optional<double> resume, const QString &reason,
              const std::optional<ZeitenRecord> &seen = std::nullopt);

private:
    QSqlDatabase m_db;
    ChangeContext m_context;
};

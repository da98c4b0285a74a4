#pragma once

#include "data/Failure.h"
#include "office/common/ChangeContext.h"
#include "office/records/ZeitenRecord.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// A departure given for a record that is still open: that is closing it (Closing), which a
// front end offers in its own way.
class StillOpen : public Failure
{
public:
    explicit StillOpen(int id);
    int id() const { return m_id; }

private:
    int m_id;
};

// Changes a booked arrival or departure, keeping the old value in the audit trail.
class Correction
{
public:
    Correction(const QSqlDatabase &db, ChangeContext context);

    // Sets the given times (date-time values) of record id. Refuses an empty reason, a
    // change that changes nothing, a departure for an open record (that is closing it),
    // (StillOpen), times in the future, a departure before the arrival, a record that then
    // arrives on or after the employee's leaving day, a period that overlaps another record of the
    // employee, and, when the editor gives what it saw (seen), a record that changed meanwhile
    // (ChangedMeanwhile). Only changed columns are written, each with an audit row, all in one
    // transaction.
    void correct(int id, std::optional<double> arrival, std::optional<double> departure,
                 const QString &reason, const std::optional<ZeitenRecord> &seen = std::nullopt);

private:
    QSqlDatabase m_db;
    ChangeContext m_context;
};

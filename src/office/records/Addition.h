#pragma once

#include "office/common/ChangeContext.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// Enters a whole record that the clock never booked: a forgotten day, a business trip.
class Addition
{
public:
    Addition(const QSqlDatabase &db, ChangeContext context);

    // Adds a record of employee maid from arrival to departure (date-time values; none: the
    // record stays open, and the clock books its departure) with an arrival remark, and
    // returns its ID. Refuses an empty reason, an unknown employee, times in the future, a
    // departure before the arrival, a remark the column cannot hold, an arrival on or after
    // the employee's leaving day and a period that overlaps another record of the employee.
    // The record and its audit rows are written in one transaction.
    int add(int maid, double arrival, std::optional<double> departure, const QString &remark,
            const QString &reason);

private:
    QSqlDatabase m_db;
    ChangeContext m_context;
};

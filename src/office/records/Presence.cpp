/*
 * Keeps, from listed open records, those the clock counts as present. The database overload lists
 * them first.
 */
#include "office/records/Presence.h"

namespace Presence {

QVector<OpenRecord> present(const QSqlDatabase &db, const QDateTime &now, int nachtschicht)
{
    return present(OpenRecords::list(db, now, nachtschicht));
}

QVector<OpenRecord> present(const QVector<OpenRecord> &open)
{
    QVector<OpenRecord> result;
    for (const OpenRecord &record : open) {
        // Employee id 0 marks a record whose employee is unknown, so it is left out.
        if (record.latest && !record.employeeLeft && (!record.fromOtherDay || record.nightShift)
            && record.employee.id != 0)
            result.append(record);
    }
    return result;
}

} // namespace Presence

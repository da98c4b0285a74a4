#pragma once

#include "office/records/OpenRecords.h"

// Who is in now: employees whose latest record is open since today, or since the day before
// within the night shift's hours, exactly what the clock shows as "Anwesend seit"; not one
// whose leaving day has come, whom the clock knows no more. Ordered by arrival.
namespace Presence {

// nachtschicht as for OpenRecords::list.
QVector<OpenRecord> present(const QSqlDatabase &db, const QDateTime &now, int nachtschicht = 0);
// The same among open records the caller has listed already (OpenRecords::list).
QVector<OpenRecord> present(const QVector<OpenRecord> &open);

} // namespace Presence

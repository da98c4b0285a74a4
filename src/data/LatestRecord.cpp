/*
 * Gives the latest-record order in two forms: followed builds an SQL condition with the table
 * alias filled in, and isLater compares two records in memory the same way.
 */
#include "data/LatestRecord.h"

#include "data/DateTimeValue.h"

#include <cmath>

namespace LatestRecord {

QString followed(const QString &record)
{
    return QStringLiteral("exists (select 1 from zeiten y where y.maid=%1.maid"
                          " and y.zeitkommt>%1.zeitkommt)"
                          " or exists (select 1 from zeiten y where y.maid=%1.maid"
                          " and y.zeitkommt=%1.zeitkommt and y.id>%1.id)"
                          " or (%1.zeitkommt is null and exists (select 1 from zeiten y where"
                          " y.maid=%1.maid and (y.zeitkommt is not null or y.id>%1.id)))")
        .arg(record);
}

bool isLater(double arrival, qint64 id, double otherArrival, qint64 otherId)
{
    // Both arrivals are rounded to whole milliseconds first, so values that differ by less than
    // half a millisecond count as equal and the ID decides.
    const qint64 ms = std::llround(arrival * DateTimeValue::msPerDay);
    const qint64 otherMs = std::llround(otherArrival * DateTimeValue::msPerDay);
    return ms > otherMs || (ms == otherMs && id > otherId);
}

} // namespace LatestRecord

/*
 * Turns a moment into a calendar day by reading it on a zone's wall clock: the database's zone for
 * today, the largest UTC offset for latestAnywhere.
 */
#include "office/common/CompanyDay.h"

#include "data/DateTimeValue.h"
#include "data/Settings.h"
#include "data/WallClock.h"

namespace CompanyDay {

QDate at(const QDateTime &moment, const QTimeZone &zone)
{
    return DateTimeValue::toDate(WallClock::at(moment, zone));
}

QDate today(const QSqlDatabase &db, const ChangeContext &context)
{
    return at(context.now(), Settings::timeZone(db));
}

QDate latestAnywhere(const QDateTime &moment)
{
    return at(moment, QTimeZone(QTimeZone::MaxUtcOffsetSecs));
}

} // namespace CompanyDay

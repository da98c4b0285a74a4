#include "office/records/OpenRecords.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/StaleRecord.h"
#include "data/WallClock.h"
#include "office/common/OfficeTime.h"

QString OpenRecord::stateText() const
{
    return employeeLeft ? QStringLiteral("ausgetreten")
        : blocksClock   ? QStringLiteral("sperrt die Uhr")
        : nightShift    ? QStringLiteral("Nachtschicht")
        : fromOtherDay  ? QStringLiteral("älter")
                        : QStringLiteral("heute");
}

namespace OpenRecords {

QVector<OpenRecord> list(const QSqlDatabase &db, const QDateTime &now, int nachtschicht)
{
    const QTimeZone zone = Settings::timeZone(db);
    // Presence is decided by the latest record alone, so only an open record that no later
    // record of the same employee follows is the one the clock sees. The clock's order:
    // arrival, newest first, a record without an arrival time after all others ("nulls
    // last"), and of equal arrivals the one booked last (the highest ID) first. Listed
    // oldest first, a record without an arrival time reads as 30.12.1899.
    // Each kind of later record is asked for on its own, so that the index on (MAid,
    // Zeitkommt) finds it at once; asked in one condition with "or", a server reads every
    // record of the employee for each open one.
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral(
            "select %1, m.id, m.vorname, m.nachname, m.logon, m.%2,"
            " case when exists (select 1 from zeiten y where y.maid=z.maid"
            " and y.zeitkommt>z.zeitkommt)"
            " or exists (select 1 from zeiten y where y.maid=z.maid"
            " and y.zeitkommt=z.zeitkommt and y.id>z.id)"
            " or (z.zeitkommt is null and exists (select 1 from zeiten y where y.maid=z.maid"
            " and (y.zeitkommt is not null or y.id>z.id)))"
            " then 1 else 0 end"
            " from zeiten z left join mitarbeiter m on m.id=z.maid"
            " where z.anwesend=true order by z.zeitkommt nulls first, z.id")
            .arg(ZeitenRecords::columns(QStringLiteral("z.")),
                 QLatin1String(Schema::leftFromColumn)));
    const double nowValue = WallClock::at(now, zone);
    const double today = DateTimeValue::wholeDays(nowValue);
    const double timeOfDay = nowValue - today;
    QVector<OpenRecord> result;
    while (query.next()) {
        OpenRecord open;
        open.record = ZeitenRecords::fromQuery(query);
        open.employee = Employees::fromQuery(query, 9);
        open.ageMinutes = OfficeTime::minutesBetween(open.record.zeitkommt, nowValue, zone);
        open.fromOtherDay = DateTimeValue::wholeDays(open.record.zeitkommt) != today;
        open.employeeLeft
            = !query.isNull(13) && DateTimeValue::wholeDays(query.value(13).toDouble()) <= today;
        open.latest = query.value(14).toInt() == 0;
        // The clock's own rules, with the moment it would open now.
        const bool stops
            = StaleRecord::stopsTheClock(open.record.zeitkommt, today, timeOfDay, nachtschicht);
        const bool decides = open.latest && !open.employeeLeft;
        open.nightShift = decides && open.fromOtherDay && !stops;
        open.blocksClock = decides && open.fromOtherDay && stops;
        result.append(open);
    }
    return result;
}

} // namespace OpenRecords

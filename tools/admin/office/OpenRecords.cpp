/*
 * Lists every time record still marked present, with its employee, how long it has been open and
 * whether it blocks the clock. Both ages and day comparisons use the office time zone read from
 * the settings, applied to the given moment. Results keep the query's order, oldest arrival first.
 */
#include "OpenRecords.h"

#include "Database.h"
#include "DateTimeValue.h"
#include "OfficeTime.h"
#include "Settings.h"
#include "WallClock.h"

namespace OpenRecords {

QVector<OpenRecord> list(const QSqlDatabase &db, const QDateTime &now)
{
    const QTimeZone zone = Settings::timeZone(db);
    // Presence is decided by the latest record alone, so only an open record that no later
    // arrival of the same employee follows is the one the clock sees.
    QSqlQuery query
        = Database::execute(db,
                            QStringLiteral("select %1, m.id, m.vorname, m.nachname, m.logon,"
                                           " (select count(*) from zeiten y where y.maid=z.maid"
                                           " and y.zeitkommt>z.zeitkommt)"
                                           " from zeiten z left join mitarbeiter m on m.id=z.maid"
                                           " where z.anwesend=true order by z.zeitkommt, z.id")
                                .arg(ZeitenRecords::columns(QStringLiteral("z."))));
    const double nowValue = WallClock::at(now, zone);
    const double today = DateTimeValue::wholeDays(nowValue);
    QVector<OpenRecord> result;
    while (query.next()) {
        OpenRecord open;
        open.record = ZeitenRecords::fromQuery(query);
        // The employee columns follow the record's columns, at 9 to 12; with no matching employee
        // the left join yields nulls, read as id 0 and empty names.
        open.employee = Employee {query.value(9).toInt(), query.value(10).toString(),
                                  query.value(11).toString(), query.value(12).toString()};
        open.ageMinutes = OfficeTime::minutesBetween(open.record.zeitkommt, nowValue, zone);
        // Compared as whole days of the wall-clock value, so an arrival late yesterday counts as
        // another day even minutes later.
        open.fromOtherDay = DateTimeValue::wholeDays(open.record.zeitkommt) != today;
        open.latest = query.value(13).toInt() == 0;
        // An open record from yesterday blocks only while no later arrival of that employee
        // exists.
        open.blocksClock = open.fromOtherDay && open.latest;
        result.append(open);
    }
    return result;
}

} // namespace OpenRecords

#include "office/records/OpenRecords.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/LatestRecord.h"
#include "data/LeavingDay.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/StaleRecord.h"
#include "data/WallClock.h"
#include "office/common/OfficeTime.h"

#include <optional>

QString OpenRecord::stateText() const
{
    return employeeLeft ? QStringLiteral("ausgetreten")
        : blocksClock   ? QStringLiteral("sperrt die Uhr")
        : nightShift    ? QStringLiteral("Nachtschicht")
        : !latest       ? QStringLiteral("späteres Kommen folgt")
                        : QStringLiteral("heute");
}

namespace {

QVector<OpenRecord> read(const QSqlDatabase &db, const QDateTime &now, int nachtschicht,
                         std::optional<int> maid)
{
    const QTimeZone zone = Settings::timeZone(db);
    // Presence is decided by the latest record alone (LatestRecord.h), so only an open
    // record that no later record of the same employee follows is the one the clock sees.
    // Listed oldest first, a record without an arrival time reads as 30.12.1899.
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select %1, m.id, m.vorname, m.nachname, m.logon, m.%2,"
                       " case when %3 then 1 else 0 end"
                       " from zeiten z left join mitarbeiter m on m.id=z.maid"
                       " where %4z.anwesend=true order by z.zeitkommt nulls first, z.id")
            .arg(ZeitenRecords::columns(QStringLiteral("z.")),
                 QLatin1String(Schema::leftFromColumn), LatestRecord::followed(QStringLiteral("z")),
                 // One employee's: the index on the employee's records finds them.
                 maid ? QStringLiteral("z.maid=? and ") : QString()),
        maid ? QVariantList {*maid} : QVariantList {});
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
            = !query.isNull(13) && LeavingDay::hasLeft(query.value(13).toDouble(), today);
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

} // namespace

namespace OpenRecords {

QVector<OpenRecord> list(const QSqlDatabase &db, const QDateTime &now, int nachtschicht)
{
    return read(db, now, nachtschicht, std::nullopt);
}

QVector<OpenRecord> ofEmployee(const QSqlDatabase &db, int maid, const QDateTime &now,
                               int nachtschicht)
{
    return read(db, now, nachtschicht, maid);
}

} // namespace OpenRecords

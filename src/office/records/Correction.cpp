/*
 * Changes the arrival, the departure or both of a closed record, or only the arrival of an open
 * one, inside one audited change. A given time within a millisecond of the stored one counts as
 * unchanged, and a request that changes nothing is refused. The checks run on the resulting pair
 * of times, so a new arrival is checked against the kept departure and the other way round.
 * StillOpen tells the caller to close the record instead.
 */
#include "office/records/Correction.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/Settings.h"
#include "data/WallClock.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"
#include "office/common/OfficeLocks.h"
#include "office/common/OfficeTime.h"
#include "office/records/RecordChecks.h"
#include "office/records/ZeitenRecord.h"

#include <QStringList>

#include <cmath>

namespace {

// Times are set to the minute; a stored value less than a millisecond away is the same
// time, written by the clock as a decimal number.
bool sameTime(double a, double b)
{
    // The difference in days times msPerDay is the gap in milliseconds, and it must be under one.
    return std::fabs(a - b) * DateTimeValue::msPerDay < 1.0;
}

} // namespace

StillOpen::StillOpen(int id)
    : Failure(QStringLiteral("Datensatz %1 ist noch offen: sein fehlendes Gehen wird "
                             "nachgetragen, indem er geschlossen wird")
                  .arg(id))
    , m_id(id)
{
}

Correction::Correction(const QSqlDatabase &db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{
}

void Correction::correct(int id, std::optional<double> arrival, std::optional<double> departure,
                         const QString &reason, const std::optional<ZeitenRecord> &seen)
{
    if (!arrival && !departure)
        throw Failure(
            QStringLiteral("Nichts zu ändern: weder ein neues Kommen noch ein neues Gehen"));
    const QString grund = requireReason(reason);
    const QTimeZone zone = Settings::timeZone(m_db);
    const double now = WallClock::at(m_context.now(), zone);
    if (arrival)
        requireNotFuture(*arrival, now);
    if (departure)
        requireNotFuture(*departure, now);
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        const ZeitenRecord record = RecordChecks::recordForChange(m_db, id, seen);
        // This check comes after loading, because only the stored record shows whether it is open.
        if (departure && record.open())
            throw StillOpen(id);
        const bool newArrival = arrival && !sameTime(*arrival, record.zeitkommt);
        const bool newDeparture
            = departure && !(record.zeitgeht && sameTime(*departure, *record.zeitgeht));
        if (!newArrival && !newDeparture)
            throw Failure(QStringLiteral("Datensatz %1 hat diese Zeiten schon").arg(id));
        const double kommt = newArrival ? *arrival : record.zeitkommt;
        // Both the old and the new arrival must lie in unsettled months, so a record can neither
        // leave nor enter a settled one.
        RecordChecks::requireUnsettled(m_db, {record.zeitkommt, kommt},
                                       QStringLiteral("die Korrektur von Datensatz %1").arg(id));
        // An open record stays open; a closed one keeps its departure unless a new one is given.
        const std::optional<double> geht = record.open()
            ? std::nullopt
            : std::optional<double>(newDeparture ? *departure : record.zeitgeht.value_or(kommt));
        if (geht)
            requireOrder(kommt, *geht);
        RecordChecks::requireBeforeLeaving(m_db, record.maid, kommt);
        RecordChecks::requireNoOverlap(m_db, record.maid, kommt, geht, record);

        // One statement, one row per changed column in the trail.
        QStringList assignments;
        QVariantList values;
        if (newArrival) {
            assignments << QStringLiteral("zeitkommt=?");
            values << *arrival;
        }
        if (newDeparture) {
            assignments << QStringLiteral("zeitgeht=?");
            values << *departure;
        }
        // id binds last, to the where clause, after the one or two changed columns.
        values << id;
        Database::execute(m_db,
                          QStringLiteral("update zeiten set %1 where id=?")
                              .arg(assignments.join(QStringLiteral(", "))),
                          values);
    });
}

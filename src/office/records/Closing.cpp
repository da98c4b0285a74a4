/*
 * Closes an open record by setting its departure. The departure is checked against now before any
 * database work. Inside the audited change, the record is loaded and checked as still open and
 * unsettled, after its arrival, before the leaving day and free of overlaps, and only then
 * updated.
 */
#include "office/records/Closing.h"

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

Closing::Closing(const QSqlDatabase &db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{
}

void Closing::close(int id, double departure, const QString &reason,
                    const std::optional<ZeitenRecord> &seen)
{
    // The reason and the time are checked before the change starts, so such a refusal opens no
    // transaction.
    const QString grund = requireReason(reason);
    const QTimeZone zone = Settings::timeZone(m_db);
    const double now = WallClock::at(m_context.now(), zone);
    requireNotFuture(departure, now);
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        const ZeitenRecord record = RecordChecks::recordForChange(m_db, id, seen);
        // This check gives a clear message for a closed record; the update's own condition on
        // anwesend repeats it.
        if (!record.open())
            throw Failure(QStringLiteral("Datensatz %1 ist schon geschlossen (Gehen %2)")
                              .arg(id)
                              .arg(record.zeitgeht ? OfficeTime::format(*record.zeitgeht)
                                                   : QStringLiteral("ohne Zeit")));
        RecordChecks::requireUnsettled(m_db, {record.zeitkommt},
                                       QStringLiteral("das Schließen von Datensatz %1").arg(id));
        requireOrder(record.zeitkommt, departure);
        RecordChecks::requireBeforeLeaving(m_db, record.maid, record.zeitkommt);
        RecordChecks::requireNoOverlap(m_db, record.maid, record.zeitkommt, departure, record);
        // The condition on anwesend keeps a departure that the clock booked meanwhile. The
        // triggers record the departure and the presence with the reason.
        QSqlQuery update = Database::execute(
            m_db,
            QStringLiteral(
                "update zeiten set anwesend=false, zeitgeht=? where id=? and anwesend=true"),
            {departure, id});
        // Zero rows means the clock closed the record between the load and the update. Throwing
        // inside the change writes nothing.
        if (update.numRowsAffected() != 1)
            throw Failure(QStringLiteral("Datensatz %1 ist schon geschlossen").arg(id));
    });
}

/*
 * Deletes one record inside the audited change that AuditTrail::change runs with the reason, which
 * is checked first by requireReason. Inside that change, the steps run in this order: the
 * settled-months lock, then the record read for change and compared with what the editor saw, then
 * the settled-month check on its arrival day. Only an open record gets the further check against
 * the clock's latest record, and the delete runs last.
 */
#include "office/records/Deletion.h"

#include "data/Database.h"
#include "data/Failure.h"
#include "data/LatestRecord.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"
#include "office/common/OfficeLocks.h"
#include "office/records/RecordChecks.h"

#include <QVariant>

Deletion::Deletion(const QSqlDatabase &db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{
}

void Deletion::remove(int id, const QString &reason, const std::optional<ZeitenRecord> &seen)
{
    const QString grund = requireReason(reason);
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        const ZeitenRecord record = RecordChecks::recordForChange(m_db, id, seen);
        RecordChecks::requireUnsettled(m_db, {record.zeitkommt},
                                       QStringLiteral("das Löschen von Datensatz %1").arg(id));
        if (record.open()) {
            // The record the clock reads as the employee's latest.
            QSqlQuery latest = Database::execute(
                m_db,
                QStringLiteral("select id from zeiten where maid=? order by %1 limit 1")
                    .arg(QLatin1String(LatestRecord::order)),
                {record.maid});
            // The first row in LatestRecord::order is the employee's latest. An open record behind
            // a later one may go, since the clock books on the later record.
            if (latest.next() && latest.value(0).toLongLong() == id)
                throw Failure(
                    QStringLiteral("Datensatz %1 ist offen, und die Stempeluhr bucht das nächste "
                                   "Gehen des Mitarbeiters auf ihn: gelöscht werden kann er erst, "
                                   "wenn sein Gehen eingetragen ist (von zwei offenen Datensätzen "
                                   "lässt sich der ältere löschen)")
                        .arg(id));
        }
        Database::execute(m_db, QStringLiteral("delete from zeiten where id=?"), {id});
    });
}

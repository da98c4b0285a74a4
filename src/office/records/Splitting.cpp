/*
 * Splits one closed record into two inside the audited change run with the reason. The reason, the
 * order of the break's ends and the not-in-the-future check run before that change. Inside it,
 * these precede the writes: the settled-months lock, the record read for change, the settled-month
 * check for both parts' days, and the inside-the-record and leaving-day checks. The insert of the
 * second part copies the departure's columns from the stored row, and only then does the update
 * cut the first part at the break.
 */
#include "office/records/Splitting.h"

#include "data/Database.h"
#include "data/Failure.h"
#include "data/IntegerValue.h"
#include "data/Settings.h"
#include "data/WallClock.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"
#include "office/common/OfficeLocks.h"
#include "office/common/OfficeTime.h"
#include "office/records/Correction.h"
#include "office/records/RecordChecks.h"

#include <QVariant>

Splitting::Splitting(const QSqlDatabase &db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{
}

int Splitting::split(int id, double at, std::optional<double> resume, const QString &reason,
                     const std::optional<ZeitenRecord> &seen)
{
    using RecordChecks::milliseconds;
    const QString grund = requireReason(reason);
    // No resume means a split without a break: both parts meet at `at`.
    const double weiter = resume.value_or(at);
    if (milliseconds(weiter) < milliseconds(at))
        throw Failure(QStringLiteral("Die Pause endet (%1) vor ihrem Beginn (%2)")
                          .arg(OfficeTime::format(weiter), OfficeTime::format(at)));
    // Only the break's end is checked against now, since the check above makes it the later of the
    // two.
    requireNotFuture(weiter, WallClock::at(m_context.now(), Settings::timeZone(m_db)));
    int newId = 0;
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        const ZeitenRecord record = RecordChecks::recordForChange(m_db, id, seen);
        if (record.open())
            throw StillOpen(id);
        // The second part arrives at the end of the break, perhaps after midnight.
        RecordChecks::requireUnsettled(m_db, {record.zeitkommt, weiter},
                                       QStringLiteral("die Teilung von Datensatz %1").arg(id));
        // Example: a record 08:00–16:00 splits at 12:00 with resume 12:30. A split at 08:00, or a
        // break ending at 16:00, would leave a part without length and is refused.
        const double geht = record.zeitgeht.value_or(record.zeitkommt);
        // Both parts keep a length: a break at the arrival or at the departure is none.
        if (!(milliseconds(record.zeitkommt) < milliseconds(at)
              && milliseconds(weiter) < milliseconds(geht)))
            throw Failure((milliseconds(weiter) == milliseconds(at)
                               ? QStringLiteral("Die Teilung bei %1").arg(OfficeTime::format(at))
                               : QStringLiteral("Die Pause von %1 bis %2")
                                     .arg(OfficeTime::format(at), OfficeTime::format(weiter)))
                          + QStringLiteral(" liegt nicht innerhalb von Datensatz %1 (%2)")
                                .arg(id)
                                .arg(RecordChecks::periodText(record.zeitkommt, geht)));
        // The second part begins at the end of the break; the first keeps its arrival.
        RecordChecks::requireBeforeLeaving(m_db, record.maid, weiter);
        // The second part first, copied from the record as it is stored.
        QSqlQuery inserted = Database::execute(
            m_db,
            QStringLiteral("insert into zeiten (maid, anwesend, zeitkommt, zeitgeht, "
                           "korrekturgeht, typgeht, bemerkung2) select maid, anwesend, ?, "
                           "zeitgeht, korrekturgeht, typgeht, bemerkung2 from zeiten where id=? "
                           "returning id"),
            {weiter, id});
        if (!inserted.next())
            throw Failure(QStringLiteral("Der neue Datensatz ist nicht wiederzufinden"));
        newId = IntegerValue::toInt32(inserted.value(0), QStringLiteral("id"));
        inserted.finish();
        // Must follow the insert: updating first would leave the second part copying the departure
        // at `at` and the emptied departure columns.
        Database::execute(m_db,
                          QStringLiteral("update zeiten set zeitgeht=?, korrekturgeht=null, "
                                         "typgeht=null, bemerkung2=null where id=?"),
                          {at, id});
    });
    // newId is set inside the change's function and returned once AuditTrail::change has returned.
    return newId;
}

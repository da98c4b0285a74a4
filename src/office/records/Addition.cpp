/*
 * Adds one time record for an employee. The reason, the remark length and the times are checked
 * first. Then, inside one audited change, the checks that read the database run before the insert,
 * so a refusal writes nothing.
 */
#include "office/records/Addition.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/IntegerValue.h"
#include "data/Settings.h"
#include "data/TextLimits.h"
#include "data/WallClock.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"
#include "office/common/OfficeLocks.h"
#include "office/common/OfficeTime.h"
#include "office/employees/Employees.h"
#include "office/records/RecordChecks.h"

#include <QVariant>

Addition::Addition(const QSqlDatabase &db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{
}

int Addition::add(int maid, double arrival, std::optional<double> departure, const QString &remark,
                  const QString &reason)
{
    const QString grund = requireReason(reason);
    if (const std::optional<TextProblem> problem
        = Employees::textProblem(remark, TextLimits::remarkLength))
        throw Failure(Employees::problemText(QStringLiteral("Die Bemerkung"), remark, *problem));
    // Now is read as a date-time value in the configured time zone, the same form as arrival and
    // departure, so the two can be compared with it.
    const double now = WallClock::at(m_context.now(), Settings::timeZone(m_db));
    requireNotFuture(arrival, now);
    if (departure) {
        requireNotFuture(*departure, now);
        requireOrder(arrival, *departure);
    }
    int id = 0;
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        RecordChecks::requireUnsettled(
            m_db, {arrival},
            QStringLiteral("der neue Datensatz am %1")
                .arg(OfficeTime::dateText(DateTimeValue::toDate(arrival),
                                          OfficeTime::DateForm::Weekday)));
        RecordChecks::requireBeforeLeaving(m_db, maid, arrival);
        RecordChecks::requireNoOverlap(m_db, maid, arrival, departure);
        // An open record is present, as the clock books an arrival; a remark never given is
        // none at all.
        QSqlQuery inserted = Database::execute(
            m_db,
            QStringLiteral("insert into zeiten (maid, anwesend, zeitkommt, zeitgeht, bemerkung)"
                           " values (?, ?, ?, ?, ?) returning id"),
            {maid, !departure.has_value(), arrival,
             departure ? QVariant(*departure) : QVariant(QMetaType::fromType<double>()),
             remark.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(remark)});
        // The returning clause yields the new row's id, so no row here means the insert gave
        // nothing back.
        if (!inserted.next())
            throw Failure(QStringLiteral("Der neue Datensatz ist nicht wiederzufinden"));
        // id is set inside the lambda and returned only after AuditTrail::change has come back, so
        // a throw anywhere in it reaches the caller instead of an id.
        id = IntegerValue::toInt32(inserted.value(0), QStringLiteral("id"));
    });
    return id;
}

/*
 * Checks shared by every office change: the reason is trimmed and must be neither empty nor hold a
 * character that names may not hold, and a booked time may neither lie in the future nor a
 * departure before its arrival. Each check throws on refusal and otherwise returns without effect,
 * apart from requireReason handing back the trimmed text.
 */
#include "office/common/ChangeChecks.h"

#include "data/Failure.h"
#include "office/common/OfficeTime.h"
#include "office/employees/Employees.h"

ReasonMissing::ReasonMissing()
    : ReasonRefused(QStringLiteral("Eine Änderung braucht einen Grund"))
{
}

QString requireReason(const QString &reason)
{
    const QString trimmed = reason.trimmed();
    // A reason of blanks alone trims to empty and counts as missing, not as refused for its
    // characters.
    if (trimmed.isEmpty())
        throw ReasonMissing();
    // Blanks and line breaks at the ends go with the trimming; one inside stays and is refused.
    if (const std::optional<TextProblem> problem = Employees::characterProblem(trimmed))
        throw ReasonRefused(Employees::problemText(QStringLiteral("Der Grund"), trimmed, *problem));
    return trimmed;
}

void requireNotFuture(double value, double now)
{
    // A value equal to now passes; only a later one is refused.
    if (value > now)
        throw Failure(QStringLiteral("%1 liegt in der Zukunft").arg(OfficeTime::format(value)));
}

void requireOrder(double arrival, double departure)
{
    // Equal times pass, so a record of zero length is not refused here.
    if (departure < arrival)
        throw Failure(QStringLiteral("Gehen %1 liegt vor dem Kommen %2")
                          .arg(OfficeTime::format(departure), OfficeTime::format(arrival)));
}

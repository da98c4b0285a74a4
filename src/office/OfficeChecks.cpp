/*
 * Implements the refusals that closing and correcting share; each check either returns normally or
 * throws a Failure, ReasonMissing for the reason.
 */
#include "OfficeChecks.h"

#include "Failure.h"
#include "OfficeTime.h"

ReasonMissing::ReasonMissing()
    : Failure(QStringLiteral("a change needs a reason"))
{
}

QString requireReason(const QString &reason)
{
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty())
        throw ReasonMissing();
    return trimmed;
}

void requireNotFuture(double value, double now)
{
    // A value equal to now passes; only a later one is refused.
    if (value > now)
        throw Failure(QStringLiteral("%1 lies in the future").arg(OfficeTime::format(value)));
}

void requireOrder(double arrival, double departure)
{
    // Equal values pass, so a record may last zero minutes.
    if (departure < arrival)
        throw Failure(QStringLiteral("departure %1 lies before the arrival %2")
                          .arg(OfficeTime::format(departure), OfficeTime::format(arrival)));
}

#include "office/common/ChangeChecks.h"

#include "data/Failure.h"
#include "office/common/OfficeTime.h"

ReasonMissing::ReasonMissing()
    : Failure(QStringLiteral("Eine Änderung braucht einen Grund"))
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
    if (value > now)
        throw Failure(QStringLiteral("%1 liegt in der Zukunft").arg(OfficeTime::format(value)));
}

void requireOrder(double arrival, double departure)
{
    if (departure < arrival)
        throw Failure(QStringLiteral("Gehen %1 liegt vor dem Kommen %2")
                          .arg(OfficeTime::format(departure), OfficeTime::format(arrival)));
}

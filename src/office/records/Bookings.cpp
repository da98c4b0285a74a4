/*
 * Lists time records with their employees. The list can be narrowed to one employee and to a range
 * of arrival days, and each condition appends its binding in the same step, keeping placeholders
 * and values aligned.
 */
#include "office/records/Bookings.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "office/common/OfficeTime.h"

#include <QStringList>

namespace Bookings {

QVector<BookedRecord> list(const QSqlDatabase &db, const BookingFilter &filter)
{
    // Only two given bounds can be in the wrong order; either one alone is used as it is.
    if (filter.from && filter.to && *filter.from > *filter.to)
        throw Failure(QStringLiteral("Der erste Tag %1 liegt nach dem letzten Tag %2")
                          .arg(OfficeTime::dateText(*filter.from, OfficeTime::DateForm::Weekday),
                               OfficeTime::dateText(*filter.to, OfficeTime::DateForm::Weekday)));
    QStringList conditions;
    QVariantList bindings;
    if (!filter.logon.isEmpty()) {
        conditions.append(QStringLiteral("z.maid=?"));
        bindings.append(Employees::byLogon(db, filter.logon).id);
    }
    if (filter.from) {
        conditions.append(QStringLiteral("z.zeitkommt>=?"));
        bindings.append(DateTimeValue::fromDate(*filter.from));
    }
    if (filter.to) {
        conditions.append(QStringLiteral("z.zeitkommt<?"));
        // The last day counts whole: arrivals before the start of the following day. With to on a
        // Friday, a Friday evening arrival is still listed.
        bindings.append(DateTimeValue::fromDate(filter.to->addDays(1)));
    }
    const QString where = conditions.isEmpty()
        ? QString()
        : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    // The left join keeps records whose maid names no employee. Records without an arrival come
    // first, and id breaks ties.
    QSqlQuery query
        = Database::execute(db,
                            QStringLiteral("select %1, m.id, m.vorname, m.nachname, m.logon"
                                           " from zeiten z left join mitarbeiter m on m.id=z.maid%2"
                                           " order by z.zeitkommt nulls first, z.id")
                                .arg(ZeitenRecords::columns(QStringLiteral("z.")), where),
                            bindings);
    QVector<BookedRecord> result;
    while (query.next())
        result.append(
            BookedRecord {ZeitenRecords::fromQuery(query), Employees::fromQuery(query, 9)});
    return result;
}

} // namespace Bookings

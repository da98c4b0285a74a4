/*
 * Reads rows of the zeiten table into ZeitenRecord values. columns gives the select list,
 * fromQuery reads it back by position from an offset, and find and load fetch one record by ID,
 * optionally locked for a change. The column order in columns and the positions in fromQuery must
 * stay in step.
 */
#include "office/records/ZeitenRecord.h"

#include "data/Database.h"
#include "data/Failure.h"
#include "data/IntegerValue.h"

#include <QStringList>
#include <QVariant>

namespace ZeitenRecords {

QString columns(const QString &prefix)
{
    // The prefix goes before every name, such as "z." for a table alias in a join.
    static const QStringList names {QStringLiteral("id"),
                                    QStringLiteral("maid"),
                                    QStringLiteral("anwesend"),
                                    QStringLiteral("zeitkommt"),
                                    QStringLiteral("zeitgeht"),
                                    QStringLiteral("korrekturkommt"),
                                    QStringLiteral("korrekturgeht"),
                                    QStringLiteral("bemerkung"),
                                    QStringLiteral("bemerkung2")};
    QStringList prefixed;
    for (const QString &name : names)
        prefixed.append(prefix + name);
    return prefixed.join(QStringLiteral(", "));
}

// first is the column where the record's nine columns begin, so a query may carry further columns
// after them; OpenRecords reads the employee from column 9.
ZeitenRecord fromQuery(const QSqlQuery &query, int first)
{
    // IDs and corrections beyond 32 bits are refused, never wrapped into another record's.
    const auto integer = [&](int column, const char *name) {
        return IntegerValue::toInt32(query.value(first + column), QLatin1String(name));
    };
    ZeitenRecord record;
    record.id = integer(0, "id");
    record.maid = integer(1, "maid");
    record.anwesend = query.value(first + 2).toBool();
    record.zeitkommt = query.value(first + 3).toDouble();
    const QVariant geht = query.value(first + 4);
    // A null departure leaves zeitgeht empty, while the arrival is read as it is.
    if (!geht.isNull())
        record.zeitgeht = geht.toDouble();
    record.korrekturKommt = integer(5, "korrekturkommt");
    record.korrekturgeht = integer(6, "korrekturgeht");
    record.bemerkung = query.value(first + 7).toString();
    record.bemerkung2 = query.value(first + 8).toString();
    return record;
}

std::optional<ZeitenRecord> find(const QSqlDatabase &db, int id, bool forChange)
{
    // SQLite locks the whole file at the first write of the transaction instead.
    const QString lock = forChange && Database::engineOf(db) == Database::Engine::PostgreSQL
        ? QStringLiteral(" for update")
        : QString();
    QSqlQuery query = Database::execute(
        db, QStringLiteral("select %1 from zeiten where id=?%2").arg(columns(), lock), {id});
    // No row: find returns none and leaves the refusal to load, which throws a Failure naming the
    // ID.
    if (!query.next())
        return std::nullopt;
    return fromQuery(query);
}

ZeitenRecord load(const QSqlDatabase &db, int id, bool forChange)
{
    const std::optional<ZeitenRecord> record = find(db, id, forChange);
    if (!record)
        throw Failure(QStringLiteral("Es gibt keinen Datensatz mit der ID %1").arg(id));
    return *record;
}

} // namespace ZeitenRecords

/*
 * Reads employees from the mitarbeiter table: select runs one query ordered by last name, first
 * name and id, with an optional where clause, and turns each row into an Employee through
 * fromQuery; all and byLogon both rest on it.
 */
#include "Employees.h"

#include "Database.h"
#include "Failure.h"
#include "IntegerValue.h"

QString Employee::name() const
{
    return QStringLiteral("%1 %2").arg(vorname, nachname);
}

namespace Employees {

namespace {

// where is appended to the statement text as given, so it must begin with a blank; its ?
// placeholders take bindings in order.
QVector<Employee> select(const QSqlDatabase &db, const QString &where, const QVariantList &bindings)
{
    QSqlQuery query
        = Database::execute(db,
                            QStringLiteral("select id, vorname, nachname, logon from mitarbeiter%1"
                                           " order by nachname, vorname, id")
                                .arg(where),
                            bindings);
    QVector<Employee> result;
    while (query.next())
        result.append(fromQuery(query));
    return result;
}

} // namespace

QVector<Employee> all(const QSqlDatabase &db)
{
    return select(db, QString(), {});
}

Employee fromQuery(const QSqlQuery &query, int first)
{
    return Employee {IntegerValue::toInt32(query.value(first), QStringLiteral("id")),
                     query.value(first + 1).toString(), query.value(first + 2).toString(),
                     query.value(first + 3).toString()};
}

Employee byLogon(const QSqlDatabase &db, const QString &logon)
{
    const QVector<Employee> found = select(db, QStringLiteral(" where logon=?"), {logon});
    if (found.isEmpty())
        throw Failure(QStringLiteral("no employee has logon '%1'").arg(logon));
    // A logon shared by two rows is refused rather than one being picked, so the caller never acts
    // on the wrong person.
    if (found.size() > 1)
        throw Failure(QStringLiteral("more than one employee has logon '%1'").arg(logon));
    return found.first();
}

} // namespace Employees

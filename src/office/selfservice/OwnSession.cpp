#include "office/selfservice/OwnSession.h"

#include "data/Failure.h"
#include "office/employees/Employees.h"

// A stand-in until the real sign-in arrives: finds the employee by the login name and asks
// for nothing.
namespace SelfService {

OwnEmployee signIn(const QSqlDatabase &db, const QString &logon, const PinQuestion &)
{
    const Employee employee = Employees::byLogon(db, logon);
    return OwnEmployee {employee.id, employee.logon, employee.name()};
}

bool usesPin(const QSqlDatabase &)
{
    return false;
}

void changePin(const QSqlDatabase &, const QString &, const QString &)
{
    throw Failure(QStringLiteral("Diese Datenbank meldet niemanden mit einer PIN an"));
}

} // namespace SelfService

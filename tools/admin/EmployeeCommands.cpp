#include "EmployeeCommands.h"

#include "AdminConnection.h"
#include "Employees.h"
#include "Failure.h"
#include "TextLimits.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

namespace {

constexpr auto sources = DatabaseOptions::Sources::DbOrIni;

// The office's rule for a text, said of the option that gave it.
void checkOption(const QString &option, const QString &value,
                 const std::optional<TextProblem> &problem)
{
    if (problem)
        throw Failure(Employees::problemText(QStringLiteral("--") + option, value, *problem));
}

} // namespace

QStringList EmployeeAddCommand::words() const
{
    return {QStringLiteral("employee"), QStringLiteral("add")};
}

QString EmployeeAddCommand::synopsis() const
{
    return DatabaseOptions::synopsis(sources)
        + QStringLiteral(" --logon ANMELDENAME --first VORNAME --last NACHNAME");
}

QString EmployeeAddCommand::summary() const
{
    return QStringLiteral("Trägt einen Mitarbeiter ein und gibt seine neue ID aus.");
}

void EmployeeAddCommand::addOptions(QCommandLineParser &parser) const
{
    DatabaseOptions::add(parser, sources);
    parser.addOption(QCommandLineOption(
        QStringLiteral("logon"),
        QStringLiteral("Der Anmeldename des Mitarbeiters, genau wie das System ihn nennt "
                       "(id -un); an ihm erkennt die Stempeluhr den Mitarbeiter."),
        QStringLiteral("ANMELDENAME")));
    parser.addOption(QCommandLineOption(QStringLiteral("first"), QStringLiteral("Vorname."),
                                        QStringLiteral("VORNAME")));
    parser.addOption(QCommandLineOption(QStringLiteral("last"), QStringLiteral("Nachname."),
                                        QStringLiteral("NACHNAME")));
}

void EmployeeAddCommand::run(const QCommandLineParser &parser, QTextStream &out) const
{
    const QString logon = requiredValue(parser, QStringLiteral("logon"));
    const QString first = requiredValue(parser, QStringLiteral("first"));
    const QString last = requiredValue(parser, QStringLiteral("last"));
    const DatabaseTarget target = DatabaseOptions::target(parser, sources);
    // In the order the options were always checked: the logon's length before the names,
    // its blanks after them.
    checkOption(QStringLiteral("logon"), logon,
                Employees::textProblem(logon, TextLimits::longestLogonName));
    checkOption(QStringLiteral("first"), first, Employees::nameProblem(first));
    checkOption(QStringLiteral("last"), last, Employees::nameProblem(last));
    checkOption(QStringLiteral("logon"), logon, Employees::logonProblem(logon));

    const AdminConnection connection(target);
    out << Employees::add(connection.database(), first, last, logon) << '\n';
}

QStringList EmployeeListCommand::words() const
{
    return {QStringLiteral("employee"), QStringLiteral("list")};
}

QString EmployeeListCommand::synopsis() const
{
    return DatabaseOptions::synopsis(sources);
}

QString EmployeeListCommand::summary() const
{
    return QStringLiteral("Gibt ID, Anmeldename und Namen jedes Mitarbeiters aus, einen je Zeile, "
                          "durch Tabulatoren getrennt.");
}

void EmployeeListCommand::addOptions(QCommandLineParser &parser) const
{
    DatabaseOptions::add(parser, sources);
}

void EmployeeListCommand::run(const QCommandLineParser &parser, QTextStream &out) const
{
    const AdminConnection connection(DatabaseOptions::target(parser, sources));
    // The whole list is read before anything is printed: an ID the clock cannot hold is
    // refused, as everywhere, and a refused list prints nothing.
    const QVector<Employee> employees
        = Employees::all(connection.database(), Employees::Order::ById);
    for (const Employee &employee : employees) {
        // The name as the clock's status bar shows it: first name, a blank, last name.
        out << employee.id << '\t' << employee.logon << '\t' << employee.name() << '\n';
    }
}

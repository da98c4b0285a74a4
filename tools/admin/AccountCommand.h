#pragma once

#include "admin/OfficeCommand.h"
#include "office/account/AccountInput.h"
#include "office/employees/Employees.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AccountChanges;
class QCommandLineParser;
class QTextStream;

// What the commands of the working-time account share (hours, vacation and balance, holidays,
// absences, the account and payroll): how they read days, months, years and hours, and how
// they name employees and days in what they print.
class AccountCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;

protected:
    static QDate requiredDate(const QCommandLineParser &parser, const QString &option);
    static QDate requiredMonth(const QCommandLineParser &parser);
    // The day given as an argument, in one of the forms a day is typed in.
    static QDate dateArgument(const QString &text);
    static std::optional<int> yearValue(const QCommandLineParser &parser);
    static int requiredYear(const QCommandLineParser &parser);
    static qint64 hoursValue(const QCommandLineParser &parser, const QString &option);

    // Whether none of the options is given: the employee commands then list what is entered.
    static bool noneSet(const QCommandLineParser &parser, const QStringList &options);
    // What the office has entered for the employee with the login name.
    static AccountInput accountInput(const QCommandLineParser &parser, const QString &logon);
    // Makes a change to the account of the employee with the login name, who is returned;
    // `lookup` is the command that shows whether a change whose answer was lost is there.
    Employee changeAccount(const QCommandLineParser &parser, const QString &logon,
                           const QString &lookup,
                           const std::function<void(AccountChanges &, int maid)> &work) const;

    // "Mo 02.03.2026".
    static QString dayText(const QDate &date);
    // "Anna Berg (anna)".
    static QString employeeText(const Employee &employee);
    // The line that says what is now entered and, where it replaced an entry, which.
    static void printEntered(QTextStream &out, const QString &entered, const QString &replaced);
    // What stands for an employee the database no longer holds.
    static QString unknownEmployee(int maid);
};

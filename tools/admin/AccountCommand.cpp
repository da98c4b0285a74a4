/*
 * Helpers shared by the account commands: they turn option values into dates, months, years and
 * hours, or throw a UsageError whose German message names the option. Other helpers read an
 * employee's entered account settings, run one change on an employee's account, and format days
 * and employees for printing. Only accountInput and changeAccount touch the database, through
 * target(parser), and changeAccount resolves the employee inside the same change that the work
 * runs in.
 */
#include "admin/AccountCommand.h"

#include "admin/AdminConnection.h"
#include "office/account/AccountFigures.h"
#include "office/accountdb/AccountSettings.h"
#include "office/common/OfficeTime.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

QDate AccountCommand::requiredDate(const QCommandLineParser &parser, const QString &option)
{
    // Only the option's presence is checked here. The value itself is read through dateValue.
    if (!parser.isSet(option))
        throw UsageError(QStringLiteral("Option --%1 fehlt").arg(option));
    return *dateValue(parser, option);
}

QDate AccountCommand::requiredMonth(const QCommandLineParser &parser)
{
    const QString text = requiredValue(parser, QStringLiteral("month"));
    const std::optional<QDate> month = OfficeTime::parseMonth(text);
    // The refusal is "--month " followed by the text that OfficeTime::monthRefusal gives for the
    // input.
    if (!month)
        throw UsageError(QStringLiteral("--month ") + OfficeTime::monthRefusal(text));
    return *month;
}

QDate AccountCommand::dateArgument(const QString &text)
{
    const std::optional<QDate> date = OfficeTime::parseDate(text);
    if (!date)
        throw UsageError(OfficeTime::dateRefusal(text));
    return *date;
}

std::optional<int> AccountCommand::yearValue(const QCommandLineParser &parser)
{
    if (!parser.isSet(QStringLiteral("year")))
        return std::nullopt;
    const QString text = requiredValue(parser, QStringLiteral("year"));
    // The static pattern is compiled once. It demands exactly four digits, and toInt() < 1 also
    // refuses "0000". For example, "2026" gives 2026, while "26" and "02026" are refused.
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    if (!fourDigits.match(text).hasMatch() || text.toInt() < 1)
        throw UsageError(
            QStringLiteral("--year '%1' ist keine Jahreszahl der Form JJJJ").arg(text));
    return text.toInt();
}

int AccountCommand::requiredYear(const QCommandLineParser &parser)
{
    // A present but malformed year gets yearValue's message, and a missing one gets "Option --year
    // fehlt".
    const std::optional<int> year = yearValue(parser);
    if (!year)
        throw UsageError(QStringLiteral("Option --year fehlt"));
    return *year;
}

qint64 AccountCommand::hoursValue(const QCommandLineParser &parser, const QString &option)
{
    const QString text = requiredValue(parser, option);
    // parseHours yields seconds, and this function returns them unchanged.
    const std::optional<qint64> seconds = AccountFigures::parseHours(text);
    if (!seconds)
        throw UsageError(QStringLiteral("--%1 '%2' ist keine Stundenzahl (etwa 38,5 oder "
                                        "38:30)")
                             .arg(option, text));
    return *seconds;
}

bool AccountCommand::noneSet(const QCommandLineParser &parser, const QStringList &options)
{
    // An empty option list counts as none set and gives true.
    return std::none_of(options.begin(), options.end(),
                        [&](const QString &option) { return parser.isSet(option); });
}

AccountInput AccountCommand::accountInput(const QCommandLineParser &parser, const QString &logon)
{
    // The connection lives only for this call. The employee's ID from byLogon selects whose
    // settings ofEmployee reads.
    const AdminConnection connection(target(parser));
    AccountInput input;
    connection.run([&](const QSqlDatabase &db) {
        input = AccountSettings::ofEmployee(db, Employees::byLogon(db, logon).id);
    });
    return input;
}

Employee
AccountCommand::changeAccount(const QCommandLineParser &parser, const QString &logon,
                              const QString &lookup,
                              const std::function<void(AccountChanges &, int maid)> &work) const
{
    Employee who;
    // The employee is looked up inside the change, so the lookup and the work use the same
    // database handle. who is set before work runs and is returned after change finishes.
    change(parser, lookup, [&](const QSqlDatabase &db) {
        who = Employees::byLogon(db, logon);
        AccountChanges changes(db, m_context);
        work(changes, who.id);
    });
    return who;
}

QString AccountCommand::dayText(const QDate &date)
{
    return OfficeTime::dateText(date, OfficeTime::DateForm::Weekday);
}

QString AccountCommand::employeeText(const Employee &employee)
{
    return QStringLiteral("%1 (%2)").arg(employee.name(), employee.logon);
}

void AccountCommand::printEntered(QTextStream &out, const QString &entered, const QString &replaced)
{
    out << entered;
    if (!replaced.isEmpty())
        out << QStringLiteral(" (ersetzt %1)").arg(replaced);
    out << '\n';
}

QString AccountCommand::unknownEmployee(int maid)
{
    return QStringLiteral("(kein Mitarbeiter mit ID %1)").arg(maid);
}

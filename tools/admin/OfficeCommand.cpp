/*
 * Implements the helpers that office commands share. Every helper takes the database target from
 * `--db` or `--ini` through one `sources` value. Positional arguments must come in exactly the
 * count named, and times and days are parsed through `OfficeTime`; a value that cannot be read
 * becomes a `UsageError` naming its option. A change runs through `change`, which opens an
 * `AdminConnection`, runs the work on it and lets `inCommandWords` turn the office's exceptions
 * into `Failure`s that point at the option or command to use.
 */
#include "admin/OfficeCommand.h"

#include "data/Failure.h"
#include "office/accountdb/SettledMonths.h"
#include "office/common/ChangeChecks.h"
#include "office/common/OfficeTime.h"
#include "office/records/Correction.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

namespace {

// Every database helper here passes this same value, so the synopsis, the added options and the
// target read from them cannot disagree.
constexpr auto sources = DatabaseOptions::Sources::DbOrIni;
// One constant, because `addReasonOption`, `reason`, `optionalReason` and the `ReasonRefused`
// rewording must all name the same option.
const QString reasonOption = QStringLiteral("reason");

} // namespace

const QString OfficeCommand::timeForm = QStringLiteral("TT.MM.JJJJ HH:MM");
const QString OfficeCommand::dateForm = QStringLiteral("TT.MM.JJJJ");
const QString OfficeCommand::monthForm = QStringLiteral("MM.JJJJ");

OfficeCommand::OfficeCommand(const ChangeContext &context)
    : m_context(context)
{
}

QString OfficeCommand::databaseSynopsis()
{
    return DatabaseOptions::synopsis(sources);
}

void OfficeCommand::addDatabaseOptions(QCommandLineParser &parser)
{
    DatabaseOptions::add(parser, sources);
}

DatabaseTarget OfficeCommand::target(const QCommandLineParser &parser)
{
    return DatabaseOptions::target(parser, sources);
}

void OfficeCommand::addValueOption(QCommandLineParser &parser, const QString &name,
                                   const QString &help, const QString &valueName)
{
    parser.addOption(QCommandLineOption(name, help, valueName));
}

void OfficeCommand::addReasonOption(QCommandLineParser &parser, const QString &help)
{
    addValueOption(parser, reasonOption, help, QStringLiteral("TEXT"));
}

QString OfficeCommand::reason(const QCommandLineParser &parser)
{
    return requiredValue(parser, reasonOption);
}

QStringList OfficeCommand::arguments(const QCommandLineParser &parser, const QStringList &names)
{
    const QStringList given = parser.positionalArguments();
    // The first missing name is reported. With names `{"Anmeldename"}` and no arguments the
    // message names Anmeldename; with two arguments for one name, the second one is quoted as
    // unexpected.
    if (given.size() < names.size())
        throw UsageError(QStringLiteral("%1 fehlt").arg(names.at(given.size())));
    if (given.size() > names.size())
        throw UsageError(QStringLiteral("unerwartetes Argument '%1'").arg(given.at(names.size())));
    return given;
}

void OfficeCommand::addOptionalReason(QCommandLineParser &parser, const QString &what,
                                      const QString &otherwise)
{
    addReasonOption(parser, QStringLiteral("%1 (ohne: \"%2\").").arg(what, otherwise));
}

QString OfficeCommand::optionalReason(const QCommandLineParser &parser, const QString &otherwise)
{
    // Only a given `--reason` goes through `reason()` and its checks; a left-out option yields the
    // fallback text unchanged.
    return parser.isSet(reasonOption) ? reason(parser) : otherwise;
}

int OfficeCommand::recordId(const QCommandLineParser &parser)
{
    return idArgument(parser, QStringLiteral("Datensatz-ID"));
}

int OfficeCommand::idArgument(const QCommandLineParser &parser, const QString &name)
{
    const QString text = arguments(parser, {name}).first();
    bool ok = false;
    const int id = text.toInt(&ok);
    // `toInt` fails on non-digits and on overflow, and zero and negatives are refused as well. So
    // "0", "-3" and "abc" all give the same usage error, and "17" gives 17.
    if (!ok || id <= 0)
        throw UsageError(QStringLiteral("'%1' ist keine %2").arg(text, name));
    return id;
}

void OfficeCommand::addLogonArgument(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("ANMELDENAME"),
                                 QStringLiteral("Der Anmeldename des Mitarbeiters."));
}

QString OfficeCommand::logonArgument(const QCommandLineParser &parser)
{
    return arguments(parser, {QStringLiteral("Anmeldename")}).first();
}

QString OfficeCommand::optionalValue(const QCommandLineParser &parser, const QString &option)
{
    return parser.isSet(option) ? requiredValue(parser, option) : QString();
}

double OfficeCommand::timeValue(const QCommandLineParser &parser, const QString &option)
{
    const QString text = requiredValue(parser, option);
    const std::optional<double> value = OfficeTime::parse(text);
    // `OfficeTime::timeRefusal` words why the text is no time; the option name is put in front so
    // the message says which option was wrong.
    if (!value)
        throw UsageError(QStringLiteral("--%1 %2").arg(option, OfficeTime::timeRefusal(text)));
    return *value;
}

std::optional<double> OfficeCommand::optionalTime(const QCommandLineParser &parser,
                                                  const QString &option)
{
    // Unlike `timeValue`, a left-out option is no error here. A given one is parsed and refused
    // exactly as `timeValue` does.
    if (!parser.isSet(option))
        return std::nullopt;
    return timeValue(parser, option);
}

std::optional<QDate> OfficeCommand::dateValue(const QCommandLineParser &parser,
                                              const QString &option)
{
    if (!parser.isSet(option))
        return std::nullopt;
    const QString text = requiredValue(parser, option);
    const std::optional<QDate> date = OfficeTime::parseDate(text);
    if (!date)
        throw UsageError(QStringLiteral("--%1 %2").arg(option, OfficeTime::dateRefusal(text)));
    return date;
}

void OfficeCommand::checkOption(const QString &option, const QString &value,
                                const std::optional<TextProblem> &problem)
{
    // No problem means the value passes. Otherwise `Employees::problemText` words the refusal with
    // "--" plus the option name as its subject.
    if (problem)
        throw Failure(Employees::problemText(QStringLiteral("--") + option, value, *problem));
}

void OfficeCommand::printTrail(const QVector<AuditEntry> &entries, const QTimeZone &zone,
                               QTextStream &out, const QString &employee)
{
    for (const AuditEntry &entry : entries) {
        out << AuditTrail::momentText(entry, zone) << '\t' << entry.who() << '\t'
            << entry.happened(employee) << '\t' << entry.reasonText() << '\n';
    }
}

void OfficeCommand::inCommandWords(const std::function<void()> &change, const QString &lookup)
{
    try {
        change();
    } catch (const UncertainCommit &uncertain) {
        // Without a lookup command there is nothing to point at, so the uncertain commit is
        // rethrown as it is. Otherwise it names a command such as "zeiterfassung-admin history 17"
        // that shows whether the change was stored.
        if (lookup.isEmpty())
            throw;
        throw uncertain.lookingAt(QStringLiteral("zeiterfassung-admin ") + lookup);
    } catch (const ReasonRefused &refused) {
        throw Failure(refused.message() + QStringLiteral(" (--") + reasonOption + QLatin1Char(')'));
    } catch (const MonthSettled &settled) {
        throw Failure(settled.message()
                      + QStringLiteral(" ('payroll --month MM.JJJJ --reopen --reason TEXT')"));
    } catch (const StillOpen &open) {
        throw Failure(
            QStringLiteral("Datensatz %1 ist noch offen: das fehlende Gehen mit 'close' nachtragen")
                .arg(open.id()));
    }
}

void OfficeCommand::change(const DatabaseTarget &database, const QString &lookup,
                           const std::function<void(const QSqlDatabase &)> &work)
{
    // The connection is built before `inCommandWords` runs, so a failure while opening it is not
    // reworded; the connection lives for this call only.
    const AdminConnection connection(database);
    inCommandWords([&] { connection.run(work); }, lookup);
}

void OfficeCommand::change(const QCommandLineParser &parser, const QString &lookup,
                           const std::function<void(const QSqlDatabase &)> &work)
{
    // Builds the target from the parsed options, then behaves exactly like the overload above.
    change(target(parser), lookup, work);
}

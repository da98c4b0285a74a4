#pragma once

#include "admin/AdminCommand.h"
#include "admin/AdminConnection.h"
#include "office/audit/AuditTrail.h"
#include "office/employees/Employees.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCommandLineParser;
class QTextStream;
class QTimeZone;

// What the commands on the office's records and employees share: the database (--db or
// --ini), the person and clock of their changes, how they read their arguments and options,
// and the office's refusals in the command line's words. Each reads what it is given here,
// and refuses a value it cannot read as a usage error naming the option.
class OfficeCommand : public AdminCommand
{
public:
    explicit OfficeCommand(const ChangeContext &context);

    // The forms in which times, days and months are typed, as the help shows them; the
    // overview names the other forms that are taken as well.
    static const QString timeForm; // "TT.MM.JJJJ HH:MM"
    static const QString dateForm; // "TT.MM.JJJJ"
    static const QString monthForm; // "MM.JJJJ"

protected:
    static QString databaseSynopsis();
    static void addDatabaseOptions(QCommandLineParser &parser);
    static DatabaseTarget target(const QCommandLineParser &parser);

    // An option with a value, such as --at "TT.MM.JJJJ HH:MM".
    static void addValueOption(QCommandLineParser &parser, const QString &name, const QString &help,
                               const QString &valueName);
    // --reason TEXT, with what the reason is given for.
    static void addReasonOption(QCommandLineParser &parser, const QString &help);
    // The reason of a change; an empty one is the office's refusal (ReasonMissing).
    static QString reason(const QCommandLineParser &parser);
    // --reason TEXT where a change goes without one for scripts, with the text it gets then.
    static void addOptionalReason(QCommandLineParser &parser, const QString &what,
                                  const QString &otherwise);
    static QString optionalReason(const QCommandLineParser &parser, const QString &otherwise);

    // The arguments after the command words, exactly as many as `names`, which name them
    // where one is missing ("Anmeldename fehlt").
    static QStringList arguments(const QCommandLineParser &parser, const QStringList &names);
    // The one record ID after the command words.
    static int recordId(const QCommandLineParser &parser);
    // The one ID after the command words, named where it is missing or no ID
    // ("Abwesenheits-ID").
    static int idArgument(const QCommandLineParser &parser, const QString &name);
    // The employee's login name as the one argument after the command words.
    static void addLogonArgument(QCommandLineParser &parser);
    static QString logonArgument(const QCommandLineParser &parser);

    // An option that may be left out, but not given empty.
    static QString optionalValue(const QCommandLineParser &parser, const QString &option);
    // A time that must be given, or may be left out.
    static double timeValue(const QCommandLineParser &parser, const QString &option);
    static std::optional<double> optionalTime(const QCommandLineParser &parser,
                                              const QString &option);
    // A day that may be left out.
    static std::optional<QDate> dateValue(const QCommandLineParser &parser, const QString &option);

    // Refuses a name or login name the office would refuse, said of the option that gave it.
    static void checkOption(const QString &option, const QString &value,
                            const std::optional<TextProblem> &problem);

    // The rows of an audit trail, one a line in the order given: moment, who, what happened
    // (AuditEntry::happened, of the records of `employee`), reason.
    static void printTrail(const QVector<AuditEntry> &entries, const QTimeZone &zone,
                           QTextStream &out, const QString &employee = QString());

    // Runs change; the office refuses some changes in its own words, which here point at the
    // option or the command that does it. A change whose commit lost its answer names
    // `lookup`, the command that shows whether it is there ("history 17").
    static void inCommandWords(const std::function<void()> &change, const QString &lookup = {});
    // Runs work, a change, on the database, in the command's words as above.
    static void change(const DatabaseTarget &database, const QString &lookup,
                       const std::function<void(const QSqlDatabase &)> &work);
    // The same on the database that the options name.
    static void change(const QCommandLineParser &parser, const QString &lookup,
                       const std::function<void(const QSqlDatabase &)> &work);

    ChangeContext m_context;
};

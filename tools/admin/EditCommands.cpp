/*
 * Defines three OfficeCommand subclasses that edit single time records: add one, split one with a
 * break, delete one. Each run reads its positional argument and options first, then makes the
 * write inside change() through a lambda that gets a QSqlDatabase. It prints one confirmation line
 * after change() returns. The lambdas capture their results by reference, such as the new record
 * id or the employee, so the output line can use them. addEditCommands registers the three with
 * the tool, each built from the same ChangeContext.
 */
#include "admin/EditCommands.h"

#include "admin/AdminConnection.h"
#include "admin/AdminTool.h"
#include "admin/OfficeCommand.h"
#include "office/common/OfficeTime.h"
#include "office/employees/Employees.h"
#include "office/records/Addition.h"
#include "office/records/Deletion.h"
#include "office/records/RecordChecks.h"
#include "office/records/Splitting.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

// Adds a whole record for an employee found by login name. The arrival is required, the departure
// optional, and an absent departure leaves the record open.
class AddCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("add")}; }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        // QString::arg replaces every occurrence of the lowest marker, so timeForm fills both %1
        // placeholders in one call.
        return QStringLiteral("ANMELDENAME ") + databaseSynopsis()
            + QStringLiteral(" --arrival \"%1\" [--departure \"%1\"] [--remark TEXT] --reason TEXT")
                  .arg(timeForm);
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt für den Mitarbeiter ANMELDENAME einen ganzen Datensatz nach, etwa für einen "
            "vergessenen Tag oder eine Dienstreise; ohne --departure bleibt er offen, und die Uhr "
            "bucht sein Gehen. Abgelehnt wird ein Datensatz, der sich mit einem anderen des "
            "Mitarbeiters überschneidet, der in der Zukunft liegt oder an oder nach seinem "
            "Austritt; die Änderung kommt mit ihrem Grund ins Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("arrival"), QStringLiteral("Das Kommen, Ortszeit."),
                       timeForm);
        addValueOption(parser, QStringLiteral("departure"),
                       QStringLiteral("Das Gehen, Ortszeit, nicht vor dem Kommen; ohne: offen."),
                       timeForm);
        addValueOption(parser, QStringLiteral("remark"),
                       QStringLiteral("Die Bemerkung zum Kommen (höchstens 50 Zeichen)."),
                       QStringLiteral("TEXT"));
        addReasonOption(parser, QStringLiteral("Warum der Datensatz nachgetragen wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = logonArgument(parser);
        // Every value is read before change() is called, so a problem found while reading them
        // stops the command before the lambda runs.
        const double arrival = timeValue(parser, QStringLiteral("arrival"));
        const std::optional<double> departure = optionalTime(parser, QStringLiteral("departure"));
        const QString remark = parser.value(QStringLiteral("remark"));
        const QString why = reason(parser);
        // Filled inside the lambda and used only by the output line below.
        int id = 0;
        Employee employee;
        change(parser, [&](const QSqlDatabase &db) {
            // The lookup and the insert run in the same callback on the same database handle. The
            // employee's id feeds Addition, and its name feeds the message.
            employee = Employees::byLogon(db, logon);
            id = Addition(db, m_context).add(employee.id, arrival, departure, remark, why);
        });
        // departure is passed to periodText as the optional it is, so the message covers open and
        // closed records alike.
        out << QStringLiteral("Datensatz %1 angelegt: %2, %3\n")
                   .arg(QString::number(id), employee.name(),
                        RecordChecks::periodText(arrival, departure));
    }
};

// Cuts a closed record in two at --at. The second part starts at --resume, and split() returns the
// id of the new record.
class SplitCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("split")}; }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        // As in add, the one arg call fills both %1 placeholders with timeForm.
        return QStringLiteral("ID ") + databaseSynopsis()
            + QStringLiteral(" --at \"%1\" [--resume \"%1\"] --reason TEXT").arg(timeForm);
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Fügt in den geschlossenen Datensatz ID eine Pause ein: er endet bei --at, und ein "
            "neuer Datensatz beginnt bei --resume (ohne: bei --at) und endet mit dem Gehen. "
            "Kommen, seine Bemerkung und Korrektur bleiben beim Datensatz ID, das Gehen mit "
            "seiner Bemerkung, Korrektur und Art geht an den neuen. Frühere Änderungen bleiben "
            "im Änderungsprotokoll von ID; beide Datensätze kommen mit dem Grund hinein.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ID"),
                                     QStringLiteral("Der geschlossene Datensatz."));
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("at"),
                       QStringLiteral("Der Beginn der Pause, Ortszeit, nach dem Kommen."),
                       timeForm);
        addValueOption(parser, QStringLiteral("resume"),
                       QStringLiteral("Das Ende der Pause, Ortszeit, vor dem Gehen."), timeForm);
        addReasonOption(parser, QStringLiteral("Warum die Pause eingefügt wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const int id = recordId(parser);
        const double at = timeValue(parser, QStringLiteral("at"));
        // Without --resume the break has zero length: the new record starts at --at, as
        // value_or(at) in the message also shows.
        const std::optional<double> resume = optionalTime(parser, QStringLiteral("resume"));
        const QString why = reason(parser);
        int second = 0;
        change(parser, [&](const QSqlDatabase &db) {
            second = Splitting(db, m_context).split(id, at, resume, why);
        });
        // For example, splitting record 12 at 12:00 with --resume 12:30 reports that 12 ends at
        // 12:00 and the new id begins at 12:30. Without --resume both times read 12:00.
        out << QStringLiteral("Datensatz %1 endet jetzt %2; Datensatz %3 beginnt %4\n")
                   .arg(QString::number(id), OfficeTime::format(at), QString::number(second),
                        OfficeTime::format(resume.value_or(at)));
    }
};

// Removes one record by id. The confirmation points at the history command for its former values.
class DeleteCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("delete")}; }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ID ") + databaseSynopsis() + QStringLiteral(" --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Löscht den Datensatz ID, etwa ein doppeltes Kommen; seine Werte bleiben im "
            "Änderungsprotokoll, und 'history ID' zeigt sie weiter. Den offenen Datensatz, auf "
            "den die Uhr das nächste Gehen des Mitarbeiters bucht, löscht der Befehl nicht.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("Der Datensatz."));
        addDatabaseOptions(parser);
        addReasonOption(parser, QStringLiteral("Warum der Datensatz gelöscht wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const int id = recordId(parser);
        const QString why = reason(parser);
        // Nothing is captured back from the lambda: the message needs only the id given on the
        // command line.
        change(parser, [&](const QSqlDatabase &db) { Deletion(db, m_context).remove(id, why); });
        // The single arg call replaces both %1 markers, so the hint names the same id, as in
        // "history 42".
        out << QStringLiteral("Datensatz %1 gelöscht; 'history %1' zeigt seine Werte\n").arg(id);
    }
};

} // namespace

// All three get the same context, so each change they record carries the same login name and
// clock.
void addEditCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<AddCommand>(context));
    tool.add(std::make_unique<SplitCommand>(context));
    tool.add(std::make_unique<DeleteCommand>(context));
}

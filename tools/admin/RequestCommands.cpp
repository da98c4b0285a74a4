/*
 * Registers three office commands under the word "request". The list command prints employees'
 * correction requests as tab-separated lines; accept and decline settle one request by its ID.
 * List reads the requests, every employee record and the company time zone inside a single
 * connection.run callback, then formats from those copies after the callback returns, finding each
 * request's employee in a hash keyed by id. Accept and decline read their arguments first, then
 * hand a callback to the base class's change helper together with the text "request list --all",
 * and print their confirmation only after change returns.
 */
#include "admin/RequestCommands.h"

#include "admin/AdminConnection.h"
#include "admin/AdminTool.h"
#include "admin/OfficeCommand.h"
#include "data/Settings.h"
#include "office/common/OfficeTime.h"
#include "office/employees/EmployeeChanges.h"
#include "office/employees/Employees.h"
#include "office/requests/Requests.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QHash>
#include <QTextStream>
#include <QTimeZone>

namespace {

// The German text of the list's last column. For decided requests it adds who decided and, for a
// refusal, the reason, both passed through Employees::printable like the other text columns.
QString stateText(const CorrectionRequest &request)
{
    switch (request.state) {
    case CorrectionRequest::State::Open:
        return QStringLiteral("offen");
    case CorrectionRequest::State::Accepted:
        return QStringLiteral("angenommen von %1").arg(Employees::printable(request.decidedBy));
    case CorrectionRequest::State::Declined:
        return QStringLiteral("abgelehnt von %1: %2")
            .arg(Employees::printable(request.decidedBy), Employees::printable(request.reason));
    }
    // Reached only when state holds a value outside the three enumerators; the column is then left
    // empty rather than the command failing.
    return {};
}

class RequestListCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override
    {
        return {QStringLiteral("request"), QStringLiteral("list")};
    }
    QString synopsis() const override { return databaseSynopsis() + QStringLiteral(" [--all]"); }
    QString summary() const override
    {
        return QStringLiteral("Gibt die offenen Korrekturanträge der Mitarbeiter aus, älteste "
                              "zuerst, einen je Zeile, durch Tabulatoren getrennt: ID, "
                              "gestellt am, Anmeldename, Name, Art, was beantragt ist, die Worte "
                              "des Mitarbeiters und der Stand.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addDatabaseOptions(parser);
        parser.addOption(QCommandLineOption(
            QStringLiteral("all"),
            QStringLiteral("Auch die entschiedenen Anträge, mit wer wie entschied.")));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const AdminConnection connection(target(parser));
        std::vector<CorrectionRequest> requests;
        // Keyed by employee id so each request finds its employee in one lookup. It is filled from
        // all employee records, not only from those that have requests.
        QHash<int, Employee> employees;
        QTimeZone zone;
        // All database work happens inside this callback; the output loop below touches only the
        // copies taken here.
        connection.run([&](const QSqlDatabase &db) {
            // Without --all only open requests are fetched; with it the decided ones come too, and
            // stateText shows who decided each.
            requests = parser.isSet(QStringLiteral("all")) ? Requests::all(db) : Requests::open(db);
            for (const EmployeeRecord &record : EmployeeRecords::all(db))
                employees.insert(record.employee.id, record.employee);
            // The company's zone from the database rather than this machine's, so the "asked"
            // moment prints in the company's local time.
            zone = Settings::timeZone(db);
        });
        for (const CorrectionRequest &request : requests) {
            // QHash::value returns a default-constructed Employee for an id that is not in the
            // hash, so such a request still prints, with the login and name columns built from
            // that empty value.
            const Employee employee = employees.value(request.employeeId);
            out << request.id << '\t' << OfficeTime::momentText(request.asked.toTimeZone(zone))
                << '\t' << Employees::printable(employee.logon) << '\t'
                << Employees::printable(employee.name()) << '\t' << Requests::kindText(request)
                << '\t' << Requests::whatText(request) << '\t' << Employees::printable(request.text)
                << '\t' << stateText(request) << '\n';
        }
    }
};

class RequestAcceptCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override
    {
        return {QStringLiteral("request"), QStringLiteral("accept")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override { return QStringLiteral("ID ") + databaseSynopsis(); }
    QString summary() const override
    {
        return QStringLiteral("Nimmt den Antrag ID an: die Änderung wird gemacht, wie das Büro "
                              "sie macht (Datensatz nachtragen, Gehen buchen, Zeit korrigieren, "
                              "Abwesenheit eintragen), mit \"Antrag ID: Worte des "
                              "Mitarbeiters\" als Grund im Änderungsprotokoll; ein "
                              "abgeschlossener Monat lehnt sie ab.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("Die ID des Antrags."));
        addDatabaseOptions(parser);
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const int id = idArgument(parser, QStringLiteral("Antrags-ID"));
        // The acceptance runs inside change, which also receives "request list --all"; the
        // confirmation line below is written only when change returns without throwing.
        change(parser, QStringLiteral("request list --all"),
               [&](const QSqlDatabase &db) { Requests::accept(db, m_context, id); });
        out << QStringLiteral("Antrag %1 angenommen\n").arg(id);
    }
};

class RequestDeclineCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override
    {
        return {QStringLiteral("request"), QStringLiteral("decline")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ID ") + databaseSynopsis() + QStringLiteral(" --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral("Lehnt den Antrag ID ab; der Mitarbeiter sieht den Grund.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("Die ID des Antrags."));
        addDatabaseOptions(parser);
        addReasonOption(parser, QStringLiteral("Warum der Antrag abgelehnt wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const int id = idArgument(parser, QStringLiteral("Antrags-ID"));
        // Read before change is called, so a problem with --reason surfaces before any database
        // work starts.
        const QString why = reason(parser);
        change(parser, QStringLiteral("request list --all"),
               [&](const QSqlDatabase &db) { Requests::decline(db, m_context, id, why); });
        out << QStringLiteral("Antrag %1 abgelehnt\n").arg(id);
    }
};

} // namespace

// All three commands are built from the same context, which accept and decline use as m_context
// when they record a decision.
void addRequestCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<RequestListCommand>(context));
    tool.add(std::make_unique<RequestAcceptCommand>(context));
    tool.add(std::make_unique<RequestDeclineCommand>(context));
}

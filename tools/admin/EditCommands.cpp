#include "EditCommands.h"

#include "Addition.h"
#include "AdminConnection.h"
#include "AdminTool.h"
#include "Correction.h"
#include "Deletion.h"
#include "EditChecks.h"
#include "EmployeeChanges.h"
#include "Employees.h"
#include "Failure.h"
#include "OfficeChecks.h"
#include "OfficeTime.h"
#include "Settings.h"
#include "Splitting.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

#include <functional>

namespace {

constexpr auto sources = DatabaseOptions::Sources::DbOrIni;

const QString timeForms = QStringLiteral("JJJJ-MM-TT HH:MM oder TT.MM.JJJJ HH:MM");
const QString dateForms = QStringLiteral("JJJJ-MM-TT oder TT.MM.JJJJ");
const QString reasonOption = QStringLiteral("reason");

// What every command here shares: the database options, the reason and the office's
// refusals in the command line's words.
class EditCommand : public AdminCommand
{
public:
    explicit EditCommand(const ChangeContext &context)
        : m_context(context)
    {
    }

    bool takesArguments() const override { return true; }

protected:
    QString databaseSynopsis() const { return DatabaseOptions::synopsis(sources); }
    void addDatabaseOptions(QCommandLineParser &parser) const
    {
        DatabaseOptions::add(parser, sources);
    }
    static void addOption(QCommandLineParser &parser, const QString &name, const QString &help,
                          const QString &value)
    {
        parser.addOption(QCommandLineOption(name, help, value));
    }
    static void addReasonOption(QCommandLineParser &parser, const QString &help)
    {
        addOption(parser, reasonOption, help, QStringLiteral("TEXT"));
    }

    // The arguments after the command words, exactly `names` of them.
    static QStringList arguments(const QCommandLineParser &parser, const QStringList &names)
    {
        const QStringList given = parser.positionalArguments();
        if (given.size() < names.size())
            throw UsageError(QStringLiteral("%1 fehlt").arg(names.at(given.size())));
        if (given.size() > names.size())
            throw UsageError(
                QStringLiteral("unerwartetes Argument '%1'").arg(given.at(names.size())));
        return given;
    }

    static int recordId(const QCommandLineParser &parser)
    {
        const QString text = arguments(parser, {QStringLiteral("Die Datensatz-ID")}).first();
        bool ok = false;
        const int id = text.toInt(&ok);
        if (!ok || id <= 0)
            throw UsageError(QStringLiteral("'%1' ist keine Datensatz-ID").arg(text));
        return id;
    }

    static double timeValue(const QCommandLineParser &parser, const QString &option)
    {
        const QString text = requiredValue(parser, option);
        const std::optional<double> value = OfficeTime::parse(text);
        if (!value)
            throw UsageError(
                QStringLiteral("--%1 '%2' ist keine Zeit (%3)").arg(option, text, timeForms));
        return *value;
    }

    static std::optional<double> optionalTime(const QCommandLineParser &parser,
                                              const QString &option)
    {
        if (!parser.isSet(option))
            return std::nullopt;
        return timeValue(parser, option);
    }

    // The office refuses some changes in its own words; here they point at the option or the
    // command that does it.
    static void inCommandWords(const std::function<void()> &change)
    {
        try {
            change();
        } catch (const ReasonMissing &missing) {
            throw Failure(missing.message() + QStringLiteral(" (--reason)"));
        } catch (const StillOpen &open) {
            throw Failure(QStringLiteral("Datensatz %1 ist offen: sein Gehen trägt 'close' nach")
                              .arg(open.id()));
        }
    }

    ChangeContext m_context;
};

// An employee by the login name given as an argument.
Employee employeeOf(const QSqlDatabase &db, const QString &logon)
{
    return Employees::byLogon(db, logon);
}

class AddCommand : public EditCommand
{
public:
    using EditCommand::EditCommand;
    QStringList words() const override { return {QStringLiteral("add")}; }
    QString synopsis() const override
    {
        return QStringLiteral("LOGON ") + databaseSynopsis()
            + QStringLiteral(" --arrival ZEIT [--departure ZEIT] [--remark TEXT] --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt für den Mitarbeiter LOGON einen ganzen Datensatz nach, etwa für einen "
            "vergessenen Tag oder eine Dienstreise. Ohne --departure bleibt er offen, und die "
            "Stempeluhr bucht sein Gehen. Abgelehnt wird ein Datensatz, der sich mit einem "
            "anderen des Mitarbeiters überschneidet, der in der Zukunft liegt oder an oder "
            "nach seinem Austritt. Die Änderung kommt mit dem Grund ins Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("LOGON"),
                                     QStringLiteral("Der Anmeldename des Mitarbeiters."));
        addDatabaseOptions(parser);
        addOption(parser, QStringLiteral("arrival"),
                  QStringLiteral("Das Kommen (%1).").arg(timeForms), QStringLiteral("ZEIT"));
        addOption(
            parser, QStringLiteral("departure"),
            QStringLiteral("Das Gehen, nicht vor dem Kommen (%1); ohne: offen.").arg(timeForms),
            QStringLiteral("ZEIT"));
        addOption(parser, QStringLiteral("remark"),
                  QStringLiteral("Die Bemerkung zum Kommen (höchstens 50 Zeichen)."),
                  QStringLiteral("TEXT"));
        addReasonOption(parser, QStringLiteral("Warum der Datensatz nachgetragen wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = arguments(parser, {QStringLiteral("LOGON")}).first();
        const double arrival = timeValue(parser, QStringLiteral("arrival"));
        const std::optional<double> departure = optionalTime(parser, QStringLiteral("departure"));
        const QString remark = parser.value(QStringLiteral("remark"));
        const QString reason = requiredValue(parser, reasonOption);
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        int id = 0;
        Employee employee;
        inCommandWords([&] {
            connection.run([&](const QSqlDatabase &db) {
                employee = employeeOf(db, logon);
                id = Addition(db, m_context).add(employee.id, arrival, departure, remark, reason);
            });
        });
        out << QStringLiteral("Datensatz %1 angelegt: %2, %3\n")
                   .arg(id)
                   .arg(employee.name(), EditChecks::periodText(arrival, departure));
    }
};

class SplitCommand : public EditCommand
{
public:
    using EditCommand::EditCommand;
    QStringList words() const override { return {QStringLiteral("split")}; }
    QString synopsis() const override
    {
        return QStringLiteral("ID ") + databaseSynopsis()
            + QStringLiteral(" --at ZEIT [--resume ZEIT] --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Fügt in den geschlossenen Datensatz ID eine Pause ein: er endet bei --at, und ein "
            "neuer Datensatz beginnt bei --resume (ohne: bei --at) und endet mit dem Gehen. "
            "Kommen, seine Bemerkung und Korrektur bleiben beim Datensatz ID; das Gehen mit "
            "seiner Bemerkung, Korrektur und Art geht an den neuen. Frühere Änderungen stehen "
            "weiter im Änderungsprotokoll von ID; beide Datensätze kommen mit dem Grund hinein.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("Der Datensatz."));
        addDatabaseOptions(parser);
        addOption(parser, QStringLiteral("at"),
                  QStringLiteral("Der Beginn der Pause, nach dem Kommen (%1).").arg(timeForms),
                  QStringLiteral("ZEIT"));
        addOption(parser, QStringLiteral("resume"),
                  QStringLiteral("Das Ende der Pause, vor dem Gehen (%1).").arg(timeForms),
                  QStringLiteral("ZEIT"));
        addReasonOption(parser, QStringLiteral("Warum die Pause eingefügt wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const int id = recordId(parser);
        const double at = timeValue(parser, QStringLiteral("at"));
        const std::optional<double> resume = optionalTime(parser, QStringLiteral("resume"));
        const QString reason = requiredValue(parser, reasonOption);
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        int second = 0;
        inCommandWords([&] {
            connection.run([&](const QSqlDatabase &db) {
                second = Splitting(db, m_context).split(id, at, resume, reason);
            });
        });
        out << QStringLiteral("Datensatz %1 endet jetzt %2; Datensatz %3 beginnt %4\n")
                   .arg(id)
                   .arg(OfficeTime::format(at))
                   .arg(second)
                   .arg(OfficeTime::format(resume.value_or(at)));
    }
};

class DeleteCommand : public EditCommand
{
public:
    using EditCommand::EditCommand;
    QStringList words() const override { return {QStringLiteral("delete")}; }
    QString synopsis() const override
    {
        return QStringLiteral("ID ") + databaseSynopsis() + QStringLiteral(" --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Löscht den Datensatz ID, etwa ein doppeltes Kommen. Seine Werte bleiben im "
            "Änderungsprotokoll, 'history ID' zeigt sie weiter. Den offenen Datensatz, auf den "
            "die Stempeluhr das nächste Gehen bucht, löscht der Befehl nicht.");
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
        const QString reason = requiredValue(parser, reasonOption);
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        inCommandWords([&] {
            connection.run(
                [&](const QSqlDatabase &db) { Deletion(db, m_context).remove(id, reason); });
        });
        out << QStringLiteral("Datensatz %1 gelöscht; 'history %1' zeigt seine Werte\n").arg(id);
    }
};

// The office's rule for a name or login name, said of the option that gave it.
void checkOption(const QString &option, const QString &value,
                 const std::optional<TextProblem> &problem)
{
    if (problem)
        throw Failure(Employees::problemText(QStringLiteral("--") + option, value, *problem));
}

class EmployeeRenameCommand : public EditCommand
{
public:
    using EditCommand::EditCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("rename")};
    }
    QString synopsis() const override
    {
        return QStringLiteral("LOGON ") + databaseSynopsis()
            + QStringLiteral(" [--first VORNAME] [--last NACHNAME] --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral("Gibt dem Mitarbeiter LOGON einen neuen Vor- oder Nachnamen, etwa "
                              "nach einer Heirat; die Änderung kommt ins Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("LOGON"),
                                     QStringLiteral("Der Anmeldename des Mitarbeiters."));
        addDatabaseOptions(parser);
        addOption(parser, QStringLiteral("first"), QStringLiteral("Der neue Vorname."),
                  QStringLiteral("VORNAME"));
        addOption(parser, QStringLiteral("last"), QStringLiteral("Der neue Nachname."),
                  QStringLiteral("NACHNAME"));
        addReasonOption(parser, QStringLiteral("Warum der Name geändert wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = arguments(parser, {QStringLiteral("LOGON")}).first();
        std::optional<QString> first;
        std::optional<QString> last;
        if (parser.isSet(QStringLiteral("first")))
            first = requiredValue(parser, QStringLiteral("first"));
        if (parser.isSet(QStringLiteral("last")))
            last = requiredValue(parser, QStringLiteral("last"));
        if (!first && !last)
            throw UsageError(QStringLiteral("--first, --last oder beide angeben"));
        if (first)
            checkOption(QStringLiteral("first"), *first, Employees::nameProblem(*first));
        if (last)
            checkOption(QStringLiteral("last"), *last, Employees::nameProblem(*last));
        const QString reason = requiredValue(parser, reasonOption);
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        EmployeeRecord renamed;
        inCommandWords([&] {
            connection.run([&](const QSqlDatabase &db) {
                const int id = employeeOf(db, logon).id;
                EmployeeChanges(db, m_context).rename(id, first, last, reason);
                renamed = EmployeeRecords::load(db, id);
            });
        });
        out << QStringLiteral("Mitarbeiter %1 (%2) heißt jetzt %3\n")
                   .arg(renamed.employee.id)
                   .arg(logon, renamed.employee.name());
    }
};

class EmployeeLogonCommand : public EditCommand
{
public:
    using EditCommand::EditCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("logon")};
    }
    QString synopsis() const override
    {
        return QStringLiteral("ALT NEU ") + databaseSynopsis() + QStringLiteral(" --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral("Gibt dem Mitarbeiter mit dem Anmeldenamen ALT den neuen "
                              "Anmeldenamen NEU, unter dem ihn die Stempeluhr von da an findet; "
                              "die Änderung kommt ins Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ALT"),
                                     QStringLiteral("Der bisherige Anmeldename."));
        parser.addPositionalArgument(
            QStringLiteral("NEU"),
            QStringLiteral("Der neue Anmeldename, genau wie das System ihn vergibt."));
        addDatabaseOptions(parser);
        addReasonOption(parser, QStringLiteral("Warum der Anmeldename geändert wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QStringList logons
            = arguments(parser, {QStringLiteral("ALT"), QStringLiteral("NEU")});
        const QString reason = requiredValue(parser, reasonOption);
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        Employee employee;
        inCommandWords([&] {
            connection.run([&](const QSqlDatabase &db) {
                employee = employeeOf(db, logons.at(0));
                EmployeeChanges(db, m_context).changeLogon(employee.id, logons.at(1), reason);
            });
        });
        out << QStringLiteral("Mitarbeiter %1 (%2) hat jetzt den Anmeldenamen '%3'\n")
                   .arg(employee.id)
                   .arg(employee.name(), logons.at(1));
    }
};

class EmployeeLeaveCommand : public EditCommand
{
public:
    using EditCommand::EditCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("leave")};
    }
    QString synopsis() const override
    {
        return QStringLiteral("LOGON ") + databaseSynopsis()
            + QStringLiteral(" (--from DATUM | --cancel) --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt den Austritt des Mitarbeiters LOGON ein: von diesem Tag an kennt die "
            "Stempeluhr den Anmeldenamen nicht mehr. --cancel nimmt einen Austritt zurück. "
            "Abgelehnt wird ein Tag, an oder nach dem der Mitarbeiter Datensätze hat; die "
            "Änderung kommt ins Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("LOGON"),
                                     QStringLiteral("Der Anmeldename des Mitarbeiters."));
        addDatabaseOptions(parser);
        addOption(parser, QStringLiteral("from"),
                  QStringLiteral("Der erste Tag, an dem der Mitarbeiter nicht mehr da ist (%1).")
                      .arg(dateForms),
                  QStringLiteral("DATUM"));
        parser.addOption(QCommandLineOption(QStringLiteral("cancel"),
                                            QStringLiteral("Nimmt den Austritt zurück.")));
        addReasonOption(parser,
                        QStringLiteral("Warum der Austritt eingetragen oder "
                                       "zurückgenommen wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = arguments(parser, {QStringLiteral("LOGON")}).first();
        const bool cancel = parser.isSet(QStringLiteral("cancel"));
        if (cancel == parser.isSet(QStringLiteral("from")))
            throw UsageError(QStringLiteral("entweder --from oder --cancel angeben"));
        std::optional<QDate> from;
        if (!cancel) {
            const QString text = requiredValue(parser, QStringLiteral("from"));
            from = OfficeTime::parseDate(text);
            if (!from)
                throw UsageError(
                    QStringLiteral("--from '%1' ist kein Datum (%2)").arg(text, dateForms));
        }
        const QString reason = requiredValue(parser, reasonOption);
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        Employee employee;
        inCommandWords([&] {
            connection.run([&](const QSqlDatabase &db) {
                employee = employeeOf(db, logon);
                EmployeeChanges(db, m_context).leave(employee.id, from, reason);
            });
        });
        if (from)
            out << QStringLiteral("%1 ist ab %2 ausgetreten; von diesem Tag an kennt die "
                                  "Stempeluhr '%3' nicht mehr\n")
                       .arg(employee.name(),
                            OfficeTime::dateText(*from, OfficeTime::DateForm::Numeric), logon);
        else
            out << QStringLiteral("Der Austritt von %1 ist zurückgenommen\n").arg(employee.name());
    }
};

class EmployeeHistoryCommand : public EditCommand
{
public:
    using EditCommand::EditCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("history")};
    }
    QString synopsis() const override { return QStringLiteral("LOGON ") + databaseSynopsis(); }
    QString summary() const override
    {
        return QStringLiteral(
            "Zeigt den Mitarbeiter LOGON und die Änderungen an ihm, die älteste zuerst: "
            "Zeitpunkt, wer, Spalte, alter Wert, neuer Wert und Grund.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("LOGON"),
                                     QStringLiteral("Der Anmeldename des Mitarbeiters."));
        addDatabaseOptions(parser);
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = arguments(parser, {QStringLiteral("LOGON")}).first();
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        EmployeeRecord employee;
        QVector<AuditEntry> entries;
        QTimeZone zone;
        connection.run([&](const QSqlDatabase &db) {
            employee = EmployeeRecords::load(db, employeeOf(db, logon).id);
            entries = AuditTrail::history(db, QStringLiteral("Mitarbeiter"), employee.employee.id);
            zone = Settings::timeZone(db);
        });
        out << QStringLiteral("Mitarbeiter %1\t%2\t%3")
                   .arg(employee.employee.id)
                   .arg(employee.employee.logon, employee.employee.name());
        if (employee.ausgetretenAb)
            out << QStringLiteral("\tausgetreten ab %1")
                       .arg(OfficeTime::dateText(*employee.ausgetretenAb,
                                                 OfficeTime::DateForm::Numeric));
        out << '\n';
        for (const AuditEntry &entry : entries) {
            const auto shown = [](const QString &value) {
                return value.isNull() ? QStringLiteral("(leer)") : value;
            };
            out << AuditTrail::momentText(entry, zone) << '\t' << entry.who() << '\t'
                << entry.spalte << '\t' << shown(entry.alterWert) << " -> "
                << shown(entry.neuerWert) << '\t'
                << (entry.grund.isNull() ? QStringLiteral("(ohne Grund)") : entry.grund) << '\n';
        }
    }
};

} // namespace

void addEditCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<AddCommand>(context));
    tool.add(std::make_unique<SplitCommand>(context));
    tool.add(std::make_unique<DeleteCommand>(context));
    tool.add(std::make_unique<EmployeeRenameCommand>(context));
    tool.add(std::make_unique<EmployeeLogonCommand>(context));
    tool.add(std::make_unique<EmployeeLeaveCommand>(context));
    tool.add(std::make_unique<EmployeeHistoryCommand>(context));
}

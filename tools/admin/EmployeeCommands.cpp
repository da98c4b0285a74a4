/*
 * Defines the eight "employee" subcommands of the admin tool, each named by that word and a verb.
 * Commands that change data check their arguments and options first. They then call change() with
 * the target or parser, a command text such as "employee list" or "employee history" plus the
 * login name, and a lambda that writes through EmployeeChanges or SelfService. That lambda
 * captures what the confirmation line needs. The list and history commands only read, through
 * their own AdminConnection and its run(). addEmployeeCommands registers all eight, each built
 * from the shared ChangeContext.
 */
#include "admin/EmployeeCommands.h"

#include "admin/AdminConnection.h"
#include "admin/AdminTool.h"
#include "admin/OfficeCommand.h"
#include "admin/PasswordPrompt.h"
#include "data/Failure.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/TextLimits.h"
#include "office/common/OfficeTime.h"
#include "office/employees/EmployeeChanges.h"
#include "office/employees/Employees.h"
#include "office/selfservice/OwnSession.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimeZone>

namespace {

// The login name comes as --logon, not as a positional argument, and the reason is optional. Its
// default is EmployeeChanges::addedReason(), used both in the help and in run().
class EmployeeAddCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("add")};
    }
    QString synopsis() const override
    {
        return databaseSynopsis()
            + QStringLiteral(" --logon ANMELDENAME --first VORNAME --last NACHNAME [--number PNR] "
                             "[--reason TEXT]");
    }
    QString summary() const override
    {
        return QStringLiteral("Trägt einen Mitarbeiter ein und gibt seine neue ID aus; der neue "
                              "Mitarbeiter kommt mit dem Grund ins Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("logon"),
                       QStringLiteral("Der Anmeldename des Mitarbeiters, genau wie das System ihn "
                                      "nennt (id -un); an ihm erkennt die Uhr den Mitarbeiter."),
                       QStringLiteral("ANMELDENAME"));
        addValueOption(parser, QStringLiteral("first"), QStringLiteral("Der Vorname."),
                       QStringLiteral("VORNAME"));
        addValueOption(parser, QStringLiteral("last"), QStringLiteral("Der Nachname."),
                       QStringLiteral("NACHNAME"));
        addValueOption(parser, QStringLiteral("number"),
                       QStringLiteral("Die Personalnummer der Firma (nur Ziffern, für DATEV "
                                      "höchstens fünf)."),
                       QStringLiteral("PNR"));
        addOptionalReason(parser, QStringLiteral("Warum der Mitarbeiter eingetragen wird"),
                          EmployeeChanges::addedReason());
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        // The three mandatory values are read before the database target, and all checks below run
        // before change() opens anything.
        const QString logon = requiredValue(parser, QStringLiteral("logon"));
        const QString first = requiredValue(parser, QStringLiteral("first"));
        const QString last = requiredValue(parser, QStringLiteral("last"));
        const DatabaseTarget database = target(parser);
        // In the order the options were always checked: the logon's length before the names,
        // its blanks after them.
        checkOption(QStringLiteral("logon"), logon,
                    Employees::textProblem(logon, TextLimits::longestLogonName));
        checkOption(QStringLiteral("first"), first, Employees::nameProblem(first));
        checkOption(QStringLiteral("last"), last, Employees::nameProblem(last));
        checkOption(QStringLiteral("logon"), logon, Employees::logonProblem(logon));
        // An unset --number leaves number an empty QString, and only a set one is checked.
        const QString number = parser.isSet(QStringLiteral("number"))
            ? requiredValue(parser, QStringLiteral("number"))
            : QString();
        if (parser.isSet(QStringLiteral("number"))) {
            // PersonnelNumbers::problem returns a message for an unusable number or nothing. The
            // message is prefixed with the option name.
            if (const std::optional<QString> problem = PersonnelNumbers::problem(number))
                throw UsageError(QStringLiteral("--number: ") + *problem);
        }
        // Scripts add employees without a reason, as they always did.
        const QString why = optionalReason(parser, EmployeeChanges::addedReason());
        int id = 0;
        // EmployeeChanges::add returns the new employee's id, captured by reference for the
        // output.
        change(database, QStringLiteral("employee list"), [&](const QSqlDatabase &db) {
            id = EmployeeChanges(db, m_context).add(first, last, logon, why, number);
        });
        // The id and a newline are the whole output, so a script can take it as the new id
        // directly.
        out << id << '\n';
    }
};

// Prints every employee, one tab-separated line each. It only reads, so it runs on its own
// AdminConnection rather than through change().
class EmployeeListCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("list")};
    }
    QString synopsis() const override { return databaseSynopsis(); }
    QString summary() const override
    {
        return QStringLiteral("Gibt ID, Anmeldename, Namen, letzten Arbeitstag (JJJJ-MM-TT, "
                              "leer ohne Austritt) und Personalnummer (leer ohne) jedes "
                              "Mitarbeiters aus, einen je Zeile, durch Tabulatoren getrennt.");
    }
    void addOptions(QCommandLineParser &parser) const override { addDatabaseOptions(parser); }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const AdminConnection connection(target(parser));
        // The whole list is read before anything is printed: an ID the clock cannot hold is
        // refused, as everywhere, and a refused list prints nothing.
        QVector<EmployeeRecord> employees;
        // The lambda only fills the vector. Printing happens after run() returns.
        connection.run([&](const QSqlDatabase &db) { employees = EmployeeRecords::all(db); });
        // std::as_const keeps the range-for from detaching the implicitly shared QVector.
        for (const EmployeeRecord &record : std::as_const(employees)) {
            // The name as the clock's status bar shows it: first name, a blank, last name. The
            // leaving day comes last, so that the columns scripts read stay where they were.
            const Employee &employee = record.employee;
            // lastWorkingDay() is dereferenced only when ausgetretenAb is set. Otherwise the
            // column is empty, but its tab still follows, so every line has exactly five fields.
            out << employee.id << '\t' << Employees::printable(employee.logon) << '\t'
                << Employees::printable(employee.name()) << '\t'
                << (record.ausgetretenAb
                        ? OfficeTime::dateText(*record.lastWorkingDay(), OfficeTime::DateForm::Iso)
                        : QString())
                << '\t' << record.personalnummer << '\n';
        }
    }
};

// Sets or removes the personnel number. It takes two positional arguments: the login name, then a
// number or the word "keine".
class EmployeeNumberCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("number")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ANMELDENAME (PNR|keine) ") + databaseSynopsis()
            + QStringLiteral(" --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Gibt dem Mitarbeiter ANMELDENAME die Personalnummer PNR der Firma, unter der ihn die "
            "Lohnabrechnung kennt (\"keine\" nimmt sie weg). Abgelehnt wird eine Nummer, die ein "
            "anderer Mitarbeiter ohne Austritt oder vor seinem letzten Arbeitstag hat, und, "
            "sobald Berater- und Mandantennummer für DATEV eingetragen sind, eine mit mehr als "
            "fünf Ziffern. Die Änderung kommt mit ihrem Grund ins Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        parser.addPositionalArgument(
            QStringLiteral("PNR"),
            QStringLiteral("Die Personalnummer (nur Ziffern, ohne führende Null) oder keine."));
        addDatabaseOptions(parser);
        addReasonOption(parser, QStringLiteral("Warum die Personalnummer geändert wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        // given.at(0) is the login name and given.at(1) the number or "keine". The two labels
        // passed here are the names used for these arguments.
        const QStringList given
            = arguments(parser, {QStringLiteral("Anmeldename"), QStringLiteral("Personalnummer")});
        // The word is matched without regard to case: "KEINE" and "Keine" both become an empty
        // number, while "4711" stays as typed.
        const QString number
            = given.at(1).compare(QStringLiteral("keine"), Qt::CaseInsensitive) == 0 ? QString()
                                                                                     : given.at(1);
        // Only a real number is checked. The empty value for removal skips the check and goes to
        // changeNumber as is.
        if (!number.isEmpty()) {
            if (const std::optional<QString> problem = PersonnelNumbers::problem(number))
                throw UsageError(*problem);
        }
        const QString why = reason(parser);
        Employee employee;
        // The employee is looked up and changed in the same callback. Its name and login name are
        // kept for the message.
        change(parser, QStringLiteral("employee list"), [&](const QSqlDatabase &db) {
            employee = Employees::byLogon(db, given.at(0));
            EmployeeChanges(db, m_context).changeNumber(employee.id, number, why);
        });
        // An empty number picks the removal message, any other the message naming the new number.
        out << (number.isEmpty() ? QStringLiteral("%1 (%2) hat keine Personalnummer mehr\n")
                                       .arg(employee.name(), employee.logon)
                                 : QStringLiteral("%1 (%2) hat jetzt die Personalnummer %3\n")
                                       .arg(employee.name(), employee.logon, number));
    }
};

// Changes the first name, the last name or both. An option left out stays std::nullopt and reaches
// rename() that way.
class EmployeeRenameCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("rename")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ANMELDENAME ") + databaseSynopsis()
            + QStringLiteral(" [--first VORNAME] [--last NACHNAME] --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral("Gibt dem Mitarbeiter ANMELDENAME einen neuen Vor- oder Nachnamen, "
                              "etwa nach einer Heirat; die Änderung kommt mit ihrem Grund ins "
                              "Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("first"), QStringLiteral("Der neue Vorname."),
                       QStringLiteral("VORNAME"));
        addValueOption(parser, QStringLiteral("last"), QStringLiteral("Der neue Nachname."),
                       QStringLiteral("NACHNAME"));
        addReasonOption(parser, QStringLiteral("Warum der Name geändert wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = logonArgument(parser);
        std::optional<QString> first;
        std::optional<QString> last;
        if (parser.isSet(QStringLiteral("first")))
            first = requiredValue(parser, QStringLiteral("first"));
        if (parser.isSet(QStringLiteral("last")))
            last = requiredValue(parser, QStringLiteral("last"));
        // With neither option set this throws before any name is checked or the reason is read.
        if (!first && !last)
            throw UsageError(QStringLiteral("--first, --last oder beide angeben"));
        if (first)
            checkOption(QStringLiteral("first"), *first, Employees::nameProblem(*first));
        if (last)
            checkOption(QStringLiteral("last"), *last, Employees::nameProblem(*last));
        const QString why = reason(parser);
        EmployeeRecord renamed;
        // The id is looked up inside the lambda, so lookup, rename and reload all use the same
        // handle.
        change(parser, QStringLiteral("employee history ") + logon, [&](const QSqlDatabase &db) {
            const int id = Employees::byLogon(db, logon).id;
            EmployeeChanges(db, m_context).rename(id, first, last, why);
            // The record is loaded again after the rename so that the message shows the stored
            // full name, including the unchanged part.
            renamed = EmployeeRecords::load(db, id);
        });
        out << QStringLiteral("Mitarbeiter %1 (%2) heißt jetzt %3\n")
                   .arg(QString::number(renamed.employee.id), logon, renamed.employee.name());
    }
};

// Both login names are positional: the first finds the employee, the second goes to changeLogon.
class EmployeeLogonCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("logon")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ANMELDENAME NEU ") + databaseSynopsis()
            + QStringLiteral(" --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral("Gibt dem Mitarbeiter ANMELDENAME den neuen Anmeldenamen NEU, unter "
                              "dem ihn die Uhr von da an findet; die Änderung kommt mit ihrem "
                              "Grund ins Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        parser.addPositionalArgument(
            QStringLiteral("NEU"),
            QStringLiteral("Der neue Anmeldename, genau wie das System ihn nennt (id -un)."));
        addDatabaseOptions(parser);
        addReasonOption(parser, QStringLiteral("Warum der Anmeldename geändert wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QStringList logons = arguments(
            parser, {QStringLiteral("Anmeldename"), QStringLiteral("neuer Anmeldename")});
        const QString why = reason(parser);
        Employee employee;
        change(parser, QStringLiteral("employee list"), [&](const QSqlDatabase &db) {
            employee = Employees::byLogon(db, logons.at(0));
            EmployeeChanges(db, m_context).changeLogon(employee.id, logons.at(1), why);
        });
        // The new login name is printed as given on the command line, in quotes.
        out << QStringLiteral("Mitarbeiter %1 (%2) hat jetzt den Anmeldenamen '%3'\n")
                   .arg(QString::number(employee.id), employee.name(), logons.at(1));
    }
};

// Enters or withdraws an employee's leaving. Exactly one of --last-day, --from and --cancel must
// be given.
class EmployeeLeaveCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("leave")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ANMELDENAME ") + databaseSynopsis()
            + QStringLiteral(" (--last-day %1 | --from %1 | --cancel) --reason TEXT").arg(dateForm);
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt den Austritt des Mitarbeiters ANMELDENAME ein: seinen letzten Arbeitstag; vom "
            "Tag danach an kennt die Uhr den Anmeldenamen nicht mehr. Abgelehnt wird ein Austritt, "
            "nach dem der Mitarbeiter Datensätze hat. --cancel nimmt einen Austritt zurück. Die "
            "Änderung kommt mit ihrem Grund ins Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("last-day"),
                       QStringLiteral("Der letzte Arbeitstag des Mitarbeiters."), dateForm);
        addValueOption(parser, QStringLiteral("from"),
                       QStringLiteral("Der erste Tag, an dem der Mitarbeiter nicht mehr da ist "
                                      "(der Tag nach dem letzten Arbeitstag)."),
                       dateForm);
        parser.addOption(QCommandLineOption(QStringLiteral("cancel"),
                                            QStringLiteral("Nimmt den Austritt zurück.")));
        addReasonOption(parser,
                        QStringLiteral("Warum der Austritt eingetragen oder zurückgenommen wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = logonArgument(parser);
        // Each isSet becomes 0 or 1, so the sum counts the options given. For example, --from with
        // --cancel sums to 2 and fails, and giving none sums to 0 and fails too.
        const int given = int(parser.isSet(QStringLiteral("cancel")))
            + int(parser.isSet(QStringLiteral("from")))
            + int(parser.isSet(QStringLiteral("last-day")));
        if (given != 1)
            throw UsageError(QStringLiteral("entweder --last-day, --from oder --cancel angeben"));
        // Stored is the first day away, as --from has always given it.
        std::optional<QDate> from = dateValue(parser, QStringLiteral("from"));
        // --last-day is turned into the first day away, the form that is stored. With --cancel
        // both dates stay empty, and leave() gets std::nullopt.
        if (const std::optional<QDate> last = dateValue(parser, QStringLiteral("last-day")))
            from = LastWorkingDay::firstDayAway(*last);
        const QString why = reason(parser);
        Employee employee;
        change(parser, QStringLiteral("employee history ") + logon, [&](const QSqlDatabase &db) {
            employee = Employees::byLogon(db, logon);
            EmployeeChanges(db, m_context).leave(employee.id, from, why);
        });
        // from decides the message. When it is set, LastWorkingDay::before turns it back into the
        // last working day for display; when it is empty, the leaving was withdrawn.
        if (from)
            out << QStringLiteral("%1 arbeitet bis %2; vom %3 an kennt die Uhr '%4' nicht mehr\n")
                       .arg(employee.name(),
                            OfficeTime::dateText(LastWorkingDay::before(*from),
                                                 OfficeTime::DateForm::Weekday),
                            OfficeTime::dateText(*from, OfficeTime::DateForm::Weekday), logon);
        else
            out << QStringLiteral("Der Austritt von %1 ist zurückgenommen\n").arg(employee.name());
    }
};

// Prints one header line for the employee and then the audit entries for the "Mitarbeiter" table
// and that employee's id. It only reads, through its own AdminConnection.
class EmployeeHistoryCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("history")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ANMELDENAME ") + databaseSynopsis();
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Zeigt den Mitarbeiter ANMELDENAME, wie er steht, dann die Änderungen an ihm, "
            "älteste zuerst: Zeitpunkt, wer, was geschah (\"Nachname: alt -> neu\") und Grund.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        addDatabaseOptions(parser);
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = logonArgument(parser);
        const AdminConnection connection(target(parser));
        EmployeeRecord employee;
        QVector<AuditEntry> entries;
        QTimeZone zone;
        // Record, audit entries and time zone are all fetched in one run() before anything is
        // printed.
        connection.run([&](const QSqlDatabase &db) {
            employee = EmployeeRecords::load(db, Employees::byLogon(db, logon).id);
            entries = AuditTrail::history(db, QStringLiteral("Mitarbeiter"), employee.employee.id);
            zone = Settings::timeZone(db);
        });
        // The header is tab-separated. The leaving text and the personnel number are appended only
        // when present, so it has three to five fields.
        out << QStringLiteral("Mitarbeiter %1\t%2\t%3")
                   .arg(QString::number(employee.employee.id),
                        Employees::printable(employee.employee.logon),
                        Employees::printable(employee.employee.name()));
        if (employee.ausgetretenAb)
            out << QLatin1Char('\t') << LastWorkingDay::text(*employee.ausgetretenAb);
        if (!employee.personalnummer.isEmpty())
            out << QStringLiteral("\tPersonalnummer %1").arg(employee.personalnummer);
        out << '\n';
        // The zone read from the database settings is passed along with the entries.
        printTrail(entries, zone, out);
    }
};

// Sets an employee's PIN, read either from the first line of standard input or from two hidden
// prompts. The reason is optional and defaults to pinReason().
class EmployeePinCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("pin")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ANMELDENAME ") + databaseSynopsis()
            + QStringLiteral(" [--pin-from-stdin] [--reason TEXT]");
    }
    QString summary() const override
    {
        return QStringLiteral("Setzt die PIN (%1 bis %2 Ziffern), mit der sich der Mitarbeiter "
                              "ANMELDENAME in \"Meine Zeiten\" anmeldet (nur PostgreSQL), und "
                              "hebt eine Sperre nach zu vielen falschen Versuchen auf. Fragt sie "
                              "zweimal ohne Anzeige; ins Änderungsprotokoll kommt nur, dass sie "
                              "gesetzt wurde.")
            .arg(Schema::shortestPin)
            .arg(Schema::longestPin);
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        addDatabaseOptions(parser);
        parser.addOption(QCommandLineOption(
            QStringLiteral("pin-from-stdin"),
            QStringLiteral("Liest die PIN als erste Zeile der Standardeingabe, für Skripte.")));
        addOptionalReason(parser, QStringLiteral("Warum die PIN gesetzt wird"), pinReason());
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = logonArgument(parser);
        const QString why = optionalReason(parser, pinReason());
        QString pin;
        if (parser.isSet(QStringLiteral("pin-from-stdin"))) {
            // Only the first line is read. At end of input readLine returns an empty string, which
            // the pinProblem check below then sees.
            QTextStream in(stdin);
            pin = in.readLine();
        } else {
            // Without --pin-from-stdin a prompt is required. With no terminal available this is a
            // usage error, and nothing is read from stdin.
            if (!PasswordPrompt::available())
                throw UsageError(QStringLiteral("Die PIN wird am Terminal gefragt oder mit "
                                                "--pin-from-stdin gelesen"));
            pin = QString::fromUtf8(PasswordPrompt::ask(QStringLiteral("Neue PIN: ")));
            // Checked right after the first prompt, so an unusable PIN fails before the repeat is
            // asked for.
            if (const auto problem = SelfService::pinProblem(pin))
                throw Failure(*problem);
            const QString again
                = QString::fromUtf8(PasswordPrompt::ask(QStringLiteral("PIN wiederholen: ")));
            // A mismatch throws before change() is reached, so nothing is written.
            if (again != pin)
                throw Failure(QStringLiteral("Die beiden PINs stimmen nicht überein; nichts wurde "
                                             "geändert"));
        }
        // This check covers the stdin path as well. For a prompted PIN it repeats the earlier one.
        if (const auto problem = SelfService::pinProblem(pin))
            throw Failure(*problem);
        QString name;
        change(parser, QStringLiteral("employee history ") + logon, [&](const QSqlDatabase &db) {
            const Employee employee = Employees::byLogon(db, logon);
            // The name is captured inside the lambda so the message can use it after change()
            // returns.
            name = employee.name();
            SelfService::setPin(db, m_context, employee.id, pin, why);
        });
        out << QStringLiteral("PIN für %1 gesetzt\n").arg(Employees::printable(name));
    }

private:
    // One source for the default reason, used both in the option's help and by optionalReason in
    // run(), so the two cannot differ.
    static QString pinReason() { return QStringLiteral("PIN gesetzt"); }
};

} // namespace

// Each command is built from the same context, so every change recorded by these commands carries
// the same login name and clock.
void addEmployeeCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<EmployeeAddCommand>(context));
    tool.add(std::make_unique<EmployeeListCommand>(context));
    tool.add(std::make_unique<EmployeeRenameCommand>(context));
    tool.add(std::make_unique<EmployeeLogonCommand>(context));
    tool.add(std::make_unique<EmployeeNumberCommand>(context));
    tool.add(std::make_unique<EmployeeLeaveCommand>(context));
    tool.add(std::make_unique<EmployeeHistoryCommand>(context));
    tool.add(std::make_unique<EmployeePinCommand>(context));
}

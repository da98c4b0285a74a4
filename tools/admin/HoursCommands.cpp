/*
 * Registers four 'employee' commands for per-employee account inputs: contract hours, vacation
 * entitlement, opening balance and an own break rule. Each run first reads the logon argument.
 * When none of the command's options is set, it only lists what accountInput returns for that
 * employee. Otherwise it parses the options into a value, writes it inside a lambda, and hands
 * printEntered the new text together with the text of any entry the write replaced. Hours,
 * vacation and balance write through changeAccount with AccountChanges and the employee id. Breaks
 * instead uses change, looks the employee up with Employees::byLogon and writes through
 * BreakRuleChanges.
 */
#include "admin/HoursCommands.h"

#include "admin/AccountCommand.h"
#include "admin/AdminTool.h"
#include "office/account/Account.h"
#include "office/account/AccountFigures.h"
#include "office/accountdb/AccountSettings.h"
#include "office/accountdb/BreakRules.h"
#include "office/employees/Employees.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

using AccountFigures::days;
using AccountFigures::hours;

// Used both for the new contract and for a replaced one, so the two texts given to printEntered
// have the same form: weekly hours through AccountFigures::hours, then the workdays as
// Workdays::text gives them.
QString contractText(const ContractHours &contract)
{
    return QStringLiteral("%1 Std in der Woche an %2")
        .arg(hours(contract.weeklySeconds), contract.workdays.text());
}

// The command 'employee hours' enters contract hours from a day on, or lists the entered contracts
// when no option is given.
class EmployeeHoursCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("hours")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ANMELDENAME ") + databaseSynopsis()
            + QStringLiteral(" [--from %1 --hours-per-week H [--workdays Mo,Di,Mi,Do,Fr] "
                             "[--reason TEXT]]")
                  .arg(dateForm);
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt die Sollstunden des Mitarbeiters ANMELDENAME ab einem Tag ein: Stunden in der "
            "Woche und die Arbeitstage (Vorgabe Mo bis Fr); das Soll eines Arbeitstages ist der "
            "Wochenwert geteilt durch die Zahl der Arbeitstage. Frühere Einträge bleiben, so dass "
            "die Monate davor ihr Soll behalten; ein Eintrag desselben Tages wird ersetzt. "
            "Abgelehnt ab einem Tag in oder vor einem abgerechneten Monat. Ohne Optionen: die "
            "eingetragenen Sollstunden.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("from"),
                       QStringLiteral("Der erste Tag, ab dem sie gelten (auch JJJJ-MM-TT)."),
                       dateForm);
        addValueOption(parser, QStringLiteral("hours-per-week"),
                       QStringLiteral("Stunden in der Woche, etwa 40, 38,5 oder 38:30."),
                       QStringLiteral("H"));
        addValueOption(parser, QStringLiteral("workdays"),
                       QStringLiteral("Die Arbeitstage, durch Kommas getrennt (Mo, Di, Mi, Do, "
                                      "Fr, Sa, So)."),
                       QStringLiteral("Mo,Di,Mi,Do,Fr"));
        addOptionalReason(parser, QStringLiteral("Warum die Sollstunden eingetragen werden"),
                          QStringLiteral("Sollstunden eingetragen"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = logonArgument(parser);
        // --reason is in the list, so giving only a reason does not list. It goes on to the
        // entering branch, which then reads --from and --hours-per-week.
        if (noneSet(parser,
                    {QStringLiteral("from"), QStringLiteral("hours-per-week"),
                     QStringLiteral("workdays"), QStringLiteral("reason")})) {
            // accountInput's result is passed by value into list, which sorts its own copy.
            list(accountInput(parser, logon), logon, out);
            return;
        }
        // Default-constructed. Its workdays stay at ContractHours' default unless --workdays is
        // given below.
        ContractHours contract;
        contract.validFrom = requiredDate(parser, QStringLiteral("from"));
        // hoursValue gives the value that is stored in weeklySeconds and shown again through
        // hours().
        contract.weeklySeconds = hoursValue(parser, QStringLiteral("hours-per-week"));
        if (parser.isSet(QStringLiteral("workdays"))) {
            const QString text = requiredValue(parser, QStringLiteral("workdays"));
            // Workdays::fromText yields nullopt for text it does not accept. The error message
            // states the accepted names and that each may appear at most once.
            const std::optional<Workdays> workdays = Workdays::fromText(text);
            if (!workdays)
                throw UsageError(QStringLiteral("--workdays '%1' ist keine Liste von Wochentagen "
                                                "(Mo,Di,Mi,Do,Fr,Sa,So, jeder höchstens einmal)")
                                     .arg(text));
            contract.workdays = *workdays;
        }
        // Read after all value parsing, so bad hours or workdays are reported before anything else
        // happens.
        const QString why = optionalReason(parser, QStringLiteral("Sollstunden eingetragen"));
        std::optional<ContractHours> replaced;
        // changeAccount returns the Employee whose employeeText heads the output line. The lambda
        // receives AccountChanges and the id maid, and records in replaced whatever setHours
        // returns.
        const Employee who = changeAccount(parser, logon, QStringLiteral("employee hours ") + logon,
                                           [&](AccountChanges &changes, int maid) {
                                               replaced = changes.setHours(maid, contract, why);
                                           });
        // The replaced text is empty when setHours returned nothing.
        printEntered(
            out,
            QStringLiteral("Sollstunden von %1 ab %2: %3")
                .arg(employeeText(who), dayText(contract.validFrom), contractText(contract)),
            replaced ? contractText(*replaced) : QString());
    }

private:
    // Takes AccountInput by value so it can sort the contracts by validFrom without a const copy.
    // Both the empty notice and the loop then use the sorted list, one line per contract: start
    // day, weekly hours and workdays, separated by tabs.
    static void list(AccountInput input, const QString &logon, QTextStream &out)
    {
        std::sort(input.contracts.begin(), input.contracts.end(),
                  [](const ContractHours &a, const ContractHours &b) {
                      return a.validFrom < b.validFrom;
                  });
        if (input.contracts.empty())
            out << QStringLiteral("Für %1 sind keine Sollstunden eingetragen\n").arg(logon);
        for (const ContractHours &contract : input.contracts)
            out << QStringLiteral("ab %1\t%2 Std\t%3\n")
                       .arg(dayText(contract.validFrom), hours(contract.weeklySeconds),
                            contract.workdays.text());
    }
};

// The command 'employee vacation' enters the vacation entitlement for a year, or lists the entered
// entitlements when no option is given.
class EmployeeVacationCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("vacation")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ANMELDENAME ") + databaseSynopsis()
            + QStringLiteral(" [--year JJJJ --days N [--reason TEXT]]");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt den Urlaubsanspruch des Mitarbeiters ANMELDENAME für ein Jahr ein (ganze oder "
            "halbe Tage); er gilt auch für die folgenden Jahre, bis ein anderer eingetragen ist. "
            "Der Rest eines Jahres geht ins nächste. Ansprüche zählen ab dem Jahr, in dem das "
            "Arbeitszeitkonto beginnt; einer für ein früheres Jahr wird abgelehnt. Ohne Optionen: "
            "die eingetragenen Ansprüche.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("year"), QStringLiteral("Das Jahr."),
                       QStringLiteral("JJJJ"));
        addValueOption(parser, QStringLiteral("days"),
                       QStringLiteral("Die Urlaubstage, etwa 30 oder 27,5."), QStringLiteral("N"));
        addOptionalReason(parser, QStringLiteral("Warum der Anspruch eingetragen wird"),
                          QStringLiteral("Urlaubsanspruch eingetragen"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = logonArgument(parser);
        // As in the hours command, a lone --reason counts as an option and leads to the entering
        // branch.
        if (noneSet(parser,
                    {QStringLiteral("year"), QStringLiteral("days"), QStringLiteral("reason")})) {
            list(accountInput(parser, logon), logon, out);
            return;
        }
        const int year = requiredYear(parser);
        const QString text = requiredValue(parser, QStringLiteral("days"));
        // The count is held as half days, the unit VacationEntitlement stores and days() turns
        // back into text. Text parseDays rejects stops the command with a UsageError that quotes
        // the text.
        const std::optional<qint64> halfDays = AccountFigures::parseDays(text);
        if (!halfDays)
            throw UsageError(QStringLiteral("--days '%1' ist keine Zahl von Tagen (ganze oder "
                                            "halbe, etwa 30 oder 27,5)")
                                 .arg(text));
        const QString why = optionalReason(parser, QStringLiteral("Urlaubsanspruch eingetragen"));
        std::optional<VacationEntitlement> replaced;
        const Employee who
            = changeAccount(parser, logon, QStringLiteral("employee vacation ") + logon,
                            [&](AccountChanges &changes, int maid) {
                                // The VacationEntitlement is built in place from the year and the
                                // half-day count. setVacation's result tells whether an entry was
                                // replaced.
                                replaced = changes.setVacation(maid, {year, *halfDays}, why);
                            });
        printEntered(out,
                     QStringLiteral("Urlaubsanspruch von %1 für %2: %3 Tage")
                         .arg(employeeText(who), QString::number(year), days(*halfDays)),
                     replaced ? QStringLiteral("%1 Tage").arg(days(replaced->halfDays))
                              : QString());
    }

private:
    // Sorts its own copy by year, then prints one line per entitlement: the year, the days, and a
    // tab-separated note when Account::vacationBeforeStart holds for that year.
    static void list(AccountInput input, const QString &logon, QTextStream &out)
    {
        std::sort(input.vacation.begin(), input.vacation.end(),
                  [](const VacationEntitlement &a, const VacationEntitlement &b) {
                      return a.year < b.year;
                  });
        if (input.vacation.empty())
            out << QStringLiteral("Für %1 ist kein Urlaubsanspruch eingetragen\n").arg(logon);
        for (const VacationEntitlement &entitlement : input.vacation) {
            out << entitlement.year << '\t' << days(entitlement.halfDays) << " Tage";
            // The note shows the account start day from Account::start, matching the help text
            // that entitlements before the account start do not count.
            if (Account::vacationBeforeStart(input, entitlement.year))
                out << QStringLiteral("\tvor Kontobeginn (%1), zählt nicht")
                           .arg(dayText(*Account::start(input)));
            out << '\n';
        }
    }
};

// The command 'employee balance' enters the opening balance of an employee's account, or shows the
// entered one when no option is given.
class EmployeeBalanceCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("balance")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ANMELDENAME ") + databaseSynopsis()
            + QStringLiteral(" [--from %1 --hours H [--vacation-taken N] [--vacation-rest N] "
                             "[--reason TEXT]]")
                  .arg(dateForm);
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt den Anfangssaldo des Arbeitszeitkontos von ANMELDENAME ein: den Tag, an dem "
            "das Konto beginnt, die Stunden, die es mitbringt (auch negativ), und den Urlaub des "
            "Startjahres bis dahin: die Tage, die im Startjahr vor diesem Tag schon genommen "
            "sind, und den Resturlaub aus dem Vorjahr (negativ: im Voraus genommen). Der "
            "Resturlaub des Startjahres ist dann Anspruch + Resturlaub aus dem Vorjahr - vor "
            "Kontobeginn genommen - danach genommen; dafür braucht das Startjahr einen eigenen "
            "Urlaubsanspruch. Ohne Anfangssaldo beginnt das Konto mit den ersten Sollstunden bei "
            "0. Ein Mitarbeiter hat einen Anfangssaldo; ein neuer ersetzt ihn ganz. Abgelehnt, "
            "wo er einen abgerechneten Monat änderte. Ohne Optionen: der eingetragene "
            "Anfangssaldo.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("from"),
                       QStringLiteral("Der erste Tag des Kontos (auch JJJJ-MM-TT)."), dateForm);
        addValueOption(parser, QStringLiteral("hours"),
                       QStringLiteral("Der Saldo zu Beginn jenes Tages, etwa 12,5, -3:30."),
                       QStringLiteral("H"));
        addValueOption(parser, QStringLiteral("vacation-taken"),
                       QStringLiteral("Urlaubstage, die im Startjahr vor jenem Tag genommen sind, "
                                      "etwa 12 oder 3,5 (Vorgabe: 0)."),
                       QStringLiteral("N"));
        addValueOption(parser, QStringLiteral("vacation-rest"),
                       QStringLiteral("Resturlaub aus dem Vorjahr, etwa 4,5; negativ (-2): im "
                                      "Voraus genommen (Vorgabe: 0)."),
                       QStringLiteral("N"));
        addOptionalReason(parser, QStringLiteral("Warum der Anfangssaldo eingetragen wird"),
                          QStringLiteral("Anfangssaldo eingetragen"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = logonArgument(parser);
        // All five options count here, so a single --vacation-rest or --reason already leads to
        // the entering branch.
        if (noneSet(parser,
                    {QStringLiteral("from"), QStringLiteral("hours"),
                     QStringLiteral("vacation-taken"), QStringLiteral("vacation-rest"),
                     QStringLiteral("reason")})) {
            const AccountInput input = accountInput(parser, logon);
            // opening is optional. The line shows the start day, the hours, and the vacation part
            // only when vacationText returns one.
            if (input.opening)
                out << QStringLiteral("ab %1\t%2 Std%3\n")
                           .arg(dayText(input.opening->date), hours(input.opening->seconds),
                                vacationText(*input.opening));
            else
                out << QStringLiteral("Für %1 ist kein Anfangssaldo eingetragen\n").arg(logon);
            return;
        }
        // The aggregate fields in order are the start day, the balance from hoursValue, the days
        // taken before the start with negatives refused, and the rest from the previous year with
        // negatives allowed. Both day fields are 0 when their option is absent.
        const OpeningBalance balance {requiredDate(parser, QStringLiteral("from")),
                                      hoursValue(parser, QStringLiteral("hours")),
                                      daysValue(parser, QStringLiteral("vacation-taken"), false),
                                      daysValue(parser, QStringLiteral("vacation-rest"), true)};
        const QString why = optionalReason(parser, QStringLiteral("Anfangssaldo eingetragen"));
        // setBalance returns the previous opening balance if there was one. Its hours, start day
        // and vacation part then form the replaced text.
        std::optional<OpeningBalance> replaced;
        const Employee who
            = changeAccount(parser, logon, QStringLiteral("employee balance ") + logon,
                            [&](AccountChanges &changes, int maid) {
                                replaced = changes.setBalance(maid, balance, why);
                            });
        printEntered(out,
                     QStringLiteral("Anfangssaldo von %1 ab %2: %3 Std%4")
                         .arg(employeeText(who), dayText(balance.date), hours(balance.seconds),
                              vacationText(balance)),
                     replaced ? QStringLiteral("%1 Std ab %2%3")
                                    .arg(hours(replaced->seconds), dayText(replaced->date),
                                         vacationText(*replaced))
                              : QString());
    }

private:
    // ", Urlaub vor Kontobeginn genommen 3 Tage, Resturlaub aus dem Vorjahr 2,5 Tage"; empty
    // without either.
    static QString vacationText(const OpeningBalance &balance)
    {
        // Returns an empty string when bringsVacation is false, so the output lines then end right
        // after 'Std'.
        if (!balance.bringsVacation())
            return {};
        return QStringLiteral(", Urlaub vor Kontobeginn genommen %1 Tage, Resturlaub aus dem "
                              "Vorjahr %2 Tage")
            .arg(days(balance.vacationTaken), days(balance.vacationRest));
    }
    // Days as half days; 0 where the option is not given.
    static qint64 daysValue(const QCommandLineParser &parser, const QString &name,
                            bool negativeAllowed)
    {
        // An absent option yields 0, which is the default that the help texts give for both
        // vacation options.
        if (!parser.isSet(name))
            return 0;
        const QString text = parser.value(name);
        // negativeAllowed selects parseSignedDays over parseDays. Only --vacation-rest passes
        // true, so '-2' is parsed by parseSignedDays for that option and by parseDays for
        // --vacation-taken.
        const std::optional<qint64> halfDays = negativeAllowed
            ? AccountFigures::parseSignedDays(text)
            : AccountFigures::parseDays(text);
        // The message names the option and quotes its text. It adds ', auch negativ' only where
        // negatives were allowed.
        if (!halfDays)
            throw UsageError(
                QStringLiteral("--%1 '%2' ist keine Zahl von Tagen (ganze oder "
                               "halbe, etwa 3 oder 2,5%3)")
                    .arg(name, text,
                         negativeAllowed ? QStringLiteral(", auch negativ") : QString()));
        return *halfDays;
    }
};

// The command 'employee breaks' enters an employee's own break rule from a day on, or lists the
// entered rules when no option is given.
class EmployeeBreaksCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("employee"), QStringLiteral("breaks")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ANMELDENAME ") + databaseSynopsis()
            + QStringLiteral(" [--breaks gesetzlich|keine|MINUTEN|firma --from %1 "
                             "[--reason TEXT]]")
                  .arg(dateForm);
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt eine eigene Pausenregel des Mitarbeiters ANMELDENAME ab einem Tag ein, die "
            "dann statt der Firmenregel (settings --breaks) gilt, etwa für jemanden, der jede "
            "Pause stempelt; \"firma\" lässt ab dem Tag wieder die Regel der Firma gelten. "
            "Frühere Einträge bleiben, so dass die Monate davor zählen, was sie zählten; ein "
            "Eintrag desselben Tages wird ersetzt. Abgelehnt ab einem Tag in oder vor einem "
            "abgerechneten Monat. Ohne Optionen: die eingetragenen Regeln.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("breaks"),
                       QStringLiteral("keine, gesetzlich, die Minuten einer festen Pause (1 bis "
                                      "%1) oder firma.")
                           .arg(Breaks::longestFixed),
                       QStringLiteral("REGEL"));
        addValueOption(parser, QStringLiteral("from"),
                       QStringLiteral("Der erste Tag, ab dem sie gilt (auch JJJJ-MM-TT)."),
                       dateForm);
        addOptionalReason(parser, QStringLiteral("Warum die Pausenregel eingetragen wird"),
                          QStringLiteral("Pausenregel eingetragen"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = logonArgument(parser);
        if (noneSet(parser,
                    {QStringLiteral("breaks"), QStringLiteral("from"), QStringLiteral("reason")})) {
            const AccountInput input = accountInput(parser, logon);
            // With no own entries, the notice says the company rule applies, and the loop below
            // then prints nothing.
            if (input.employeeBreaks.empty())
                out << QStringLiteral("Für %1 ist keine eigene Pausenregel eingetragen; es gilt "
                                      "die der Firma\n")
                           .arg(logon);
            for (const BreakRuleEntry &entry : input.employeeBreaks)
                out << QStringLiteral("ab %1\t%2\n")
                           .arg(dayText(entry.validFrom), Breaks::text(entry.rule));
            return;
        }
        const QString text = requiredValue(parser, QStringLiteral("breaks"));
        // Parsed with Breaks::Of::Employee, the kind whose help text also offers 'firma'. The
        // error text repeats the accepted forms and Breaks::longestFixed.
        const std::optional<BreakRule> rule = Breaks::parse(text, Breaks::Of::Employee);
        if (!rule)
            throw UsageError(QStringLiteral("--breaks '%1' ist keine Pausenregel (gesetzlich, "
                                            "keine, die Minuten einer festen Pause, 1 bis %2, "
                                            "oder firma)")
                                 .arg(text)
                                 .arg(Breaks::longestFixed));
        // Built from --from and the parsed rule. The rule is checked first, so a bad --breaks is
        // reported before the date is read.
        const BreakRuleEntry entry {requiredDate(parser, QStringLiteral("from")), *rule};
        const QString why = optionalReason(parser, QStringLiteral("Pausenregel eingetragen"));
        std::optional<BreakRuleEntry> replaced;
        // Default-constructed and assigned inside the lambda, because the logon lookup needs the
        // open database. Unlike the other three commands, this one uses change with
        // Employees::byLogon instead of changeAccount.
        Employee who;
        change(parser, QStringLiteral("employee breaks ") + logon, [&](const QSqlDatabase &db) {
            who = Employees::byLogon(db, logon);
            // setEmployee takes the looked-up id. Its result feeds replaced, whose rule text goes
            // to printEntered.
            replaced = BreakRuleChanges(db, m_context).setEmployee(who.id, entry, why);
        });
        printEntered(
            out,
            QStringLiteral("Pausenregel von %1 ab %2: %3")
                .arg(employeeText(who), dayText(entry.validFrom), Breaks::text(entry.rule)),
            replaced ? Breaks::text(replaced->rule) : QString());
    }
};

} // namespace

// Gives all four commands the same context, which each keeps as m_context for its changes.
void addHoursCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<EmployeeHoursCommand>(context));
    tool.add(std::make_unique<EmployeeVacationCommand>(context));
    tool.add(std::make_unique<EmployeeBalanceCommand>(context));
    tool.add(std::make_unique<EmployeeBreaksCommand>(context));
}

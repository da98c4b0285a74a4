#include "admin/AccountCommands.h"

#include "admin/AdminConnection.h"
#include "admin/AdminTool.h"
#include "admin/OfficeCommand.h"
#include "data/Failure.h"
#include "data/OutputFile.h"
#include "office/account/AccountFigures.h"
#include "office/accountdb/AccountBook.h"
#include "office/accountdb/AccountSettings.h"
#include "office/accountdb/CompanySettings.h"
#include "office/accountdb/SettledMonths.h"
#include "office/common/CompanyDay.h"
#include "office/common/OfficeTime.h"
#include "office/employees/EmployeeChanges.h"
#include "office/employees/Employees.h"
#include "office/reports/Payroll.h"
#include "office/reports/YearReport.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

using AccountFigures::days;
using AccountFigures::hours;

QString dayText(const QDate &date)
{
    return OfficeTime::dateText(date, OfficeTime::DateForm::Weekday);
}

QString employeeText(const Employee &employee)
{
    return QStringLiteral("%1 (%2)").arg(employee.name(), employee.logon);
}

QString contractText(const ContractHours &contract)
{
    return QStringLiteral("%1 Std in der Woche an %2")
        .arg(hours(contract.weeklySeconds), contract.workdays.text());
}

// What the commands of the account share: their options and how they read them.
class AccountCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;

protected:
    static QDate requiredDate(const QCommandLineParser &parser, const QString &option)
    {
        if (!parser.isSet(option))
            throw UsageError(QStringLiteral("Option --%1 fehlt").arg(option));
        return *dateValue(parser, option);
    }
    static QDate requiredMonth(const QCommandLineParser &parser)
    {
        const QString text = requiredValue(parser, QStringLiteral("month"));
        const std::optional<QDate> month = OfficeTime::parseMonth(text);
        if (!month)
            throw UsageError(QStringLiteral("--month ") + OfficeTime::monthRefusal(text));
        return *month;
    }
    // The day given as an argument, in one of the forms a day is typed in.
    static QDate dateArgument(const QString &text)
    {
        const std::optional<QDate> date = OfficeTime::parseDate(text);
        if (!date)
            throw UsageError(OfficeTime::dateRefusal(text));
        return *date;
    }
    static std::optional<int> yearValue(const QCommandLineParser &parser)
    {
        if (!parser.isSet(QStringLiteral("year")))
            return std::nullopt;
        const QString text = requiredValue(parser, QStringLiteral("year"));
        static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
        if (!fourDigits.match(text).hasMatch() || text.toInt() < 1)
            throw UsageError(
                QStringLiteral("--year '%1' ist keine Jahreszahl der Form JJJJ").arg(text));
        return text.toInt();
    }
    static int requiredYear(const QCommandLineParser &parser)
    {
        const std::optional<int> year = yearValue(parser);
        if (!year)
            throw UsageError(QStringLiteral("Option --year fehlt"));
        return *year;
    }
    static qint64 hoursValue(const QCommandLineParser &parser, const QString &option)
    {
        const QString text = requiredValue(parser, option);
        const std::optional<qint64> seconds = AccountFigures::parseHours(text);
        if (!seconds)
            throw UsageError(QStringLiteral("--%1 '%2' ist keine Stundenzahl (etwa 38,5 oder "
                                            "38:30)")
                                 .arg(option, text));
        return *seconds;
    }

    // Whether none of the options is given: the employee commands then list what is entered.
    static bool noneSet(const QCommandLineParser &parser, const QStringList &options)
    {
        return std::none_of(options.begin(), options.end(),
                            [&](const QString &option) { return parser.isSet(option); });
    }
    // What the office has entered for the employee with the login name.
    static AccountInput accountInput(const QCommandLineParser &parser, const QString &logon)
    {
        const AdminConnection connection(target(parser));
        AccountInput input;
        connection.run([&](const QSqlDatabase &db) {
            input = AccountSettings::ofEmployee(db, Employees::byLogon(db, logon).id);
        });
        return input;
    }
    // Makes a change to the account of the employee with the login name, who is returned.
    Employee changeAccount(const QCommandLineParser &parser, const QString &logon,
                           const std::function<void(AccountChanges &, int maid)> &work) const
    {
        Employee who;
        change(parser, [&](const QSqlDatabase &db) {
            who = Employees::byLogon(db, logon);
            AccountChanges changes(db, m_context);
            work(changes, who.id);
        });
        return who;
    }
    // The line that says what is now entered and, where it replaced an entry, which.
    static void printEntered(QTextStream &out, const QString &entered, const QString &replaced)
    {
        out << entered;
        if (!replaced.isEmpty())
            out << QStringLiteral(" (ersetzt %1)").arg(replaced);
        out << '\n';
    }
    // What stands for an employee the database no longer holds.
    static QString unknownEmployee(int maid)
    {
        return QStringLiteral("(kein Mitarbeiter mit ID %1)").arg(maid);
    }
};

// --- holiday ----------------------------------------------------------------------------

class HolidayAddCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("holiday"), QStringLiteral("add")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("%1 NAME ").arg(dateForm) + databaseSynopsis()
            + QStringLiteral(" [--half] [--reason TEXT]");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt einen Betriebsfeiertag ein: einen Tag, an dem die Firma schließt, ohne dass "
            "das Land ihn zum Feiertag macht (24. und 31.12. als halbe Tage, der Feiertag der "
            "Gemeinde). An ihm hat niemand Soll. Abgelehnt werden ein gesetzlicher Feiertag, "
            "ein Tag mit Betriebsfeiertag und ein Tag in einem abgerechneten Monat.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(dateForm, QStringLiteral("Der Tag (auch JJJJ-MM-TT)."));
        parser.addPositionalArgument(QStringLiteral("NAME"),
                                     QStringLiteral("Sein Name, etwa \"Heiligabend\"."));
        addDatabaseOptions(parser);
        parser.addOption(
            QCommandLineOption(QStringLiteral("half"), QStringLiteral("Nur ein halber Tag frei.")));
        addOptionalReason(parser, QStringLiteral("Warum der Tag frei ist"),
                          QStringLiteral("Betriebsfeiertag eingetragen"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QStringList given
            = arguments(parser, {QStringLiteral("Datum"), QStringLiteral("Name")});
        const QDate date = dateArgument(given.at(0));
        const bool half = parser.isSet(QStringLiteral("half"));
        const QString why = optionalReason(parser, QStringLiteral("Betriebsfeiertag eingetragen"));
        change(parser, [&](const QSqlDatabase &db) {
            CompanyChanges(db, m_context).addHoliday(date, given.at(1), half, why);
        });
        out << QStringLiteral("Betriebsfeiertag %1 eingetragen: %2%3\n")
                   .arg(dayText(date), given.at(1),
                        half ? QStringLiteral(" (halber Tag)") : QString());
    }
};

class HolidayDeleteCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("holiday"), QStringLiteral("delete")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return dateForm + QLatin1Char(' ') + databaseSynopsis()
            + QStringLiteral(" [--reason TEXT]");
    }
    QString summary() const override
    {
        return QStringLiteral("Nimmt den Betriebsfeiertag des Tages zurück; abgelehnt in einem "
                              "abgerechneten Monat.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(dateForm, QStringLiteral("Der Tag (auch JJJJ-MM-TT)."));
        addDatabaseOptions(parser);
        addOptionalReason(parser, QStringLiteral("Warum der Tag nicht mehr frei ist"),
                          QStringLiteral("Betriebsfeiertag gelöscht"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QDate date = dateArgument(arguments(parser, {QStringLiteral("Datum")}).first());
        const QString why = optionalReason(parser, QStringLiteral("Betriebsfeiertag gelöscht"));
        CompanyHoliday deleted;
        change(parser, [&](const QSqlDatabase &db) {
            deleted = CompanyChanges(db, m_context).deleteHoliday(date, why);
        });
        out << QStringLiteral("Betriebsfeiertag %1 gelöscht: %2%3\n")
                   .arg(dayText(date), deleted.name,
                        deleted.half ? QStringLiteral(" (halber Tag)") : QString());
    }
};

class HolidayListCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("holiday"), QStringLiteral("list")};
    }
    QString synopsis() const override
    {
        return databaseSynopsis() + QStringLiteral(" --year JJJJ");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Listet die freien Tage des Jahres, nach Datum: die gesetzlichen Feiertage des "
            "eingetragenen Bundeslandes (\"gesetzlich\") und die Betriebsfeiertage (\"Betrieb\", "
            "\"Betrieb, halber Tag\"), durch Tabulatoren getrennt.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("year"), QStringLiteral("Das Jahr."),
                       QStringLiteral("JJJJ"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const int year = requiredYear(parser);
        const AdminConnection connection(target(parser));
        std::vector<CompanySettings::HolidayOfYear> holidays;
        std::optional<FederalState> state;
        connection.run([&](const QSqlDatabase &db) {
            state = CompanySettings::state(db);
            holidays = CompanySettings::year(db, year);
        });
        if (!state)
            out << QStringLiteral("Hinweis: kein Bundesland eingetragen (settings --state); nur "
                                  "die Betriebsfeiertage\n");
        else if (!PublicHolidays::covers(year))
            out << QStringLiteral("Hinweis: gesetzliche Feiertage sind erst ab %1 bekannt\n")
                       .arg(PublicHolidays::firstYear);
        for (const CompanySettings::HolidayOfYear &day : holidays)
            out << dayText(day.date) << '\t' << day.name << '\t' << day.kindText(state) << '\n';
    }
};

// --- employee hours, vacation, balance ----------------------------------------------------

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
        if (noneSet(parser,
                    {QStringLiteral("from"), QStringLiteral("hours-per-week"),
                     QStringLiteral("workdays"), QStringLiteral("reason")})) {
            list(accountInput(parser, logon), logon, out);
            return;
        }
        ContractHours contract;
        contract.validFrom = requiredDate(parser, QStringLiteral("from"));
        contract.weeklySeconds = hoursValue(parser, QStringLiteral("hours-per-week"));
        if (parser.isSet(QStringLiteral("workdays"))) {
            const QString text = requiredValue(parser, QStringLiteral("workdays"));
            const std::optional<Workdays> workdays = Workdays::fromText(text);
            if (!workdays)
                throw UsageError(QStringLiteral("--workdays '%1' ist keine Liste von Wochentagen "
                                                "(Mo,Di,Mi,Do,Fr,Sa,So, jeder höchstens einmal)")
                                     .arg(text));
            contract.workdays = *workdays;
        }
        const QString why = optionalReason(parser, QStringLiteral("Sollstunden eingetragen"));
        std::optional<ContractHours> replaced;
        const Employee who = changeAccount(parser, logon, [&](AccountChanges &changes, int maid) {
            replaced = changes.setHours(maid, contract, why);
        });
        printEntered(
            out,
            QStringLiteral("Sollstunden von %1 ab %2: %3")
                .arg(employeeText(who), dayText(contract.validFrom), contractText(contract)),
            replaced ? contractText(*replaced) : QString());
    }

private:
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
            "Der Rest eines Jahres geht ins nächste. Ohne Optionen: die eingetragenen Ansprüche.");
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
        if (noneSet(parser,
                    {QStringLiteral("year"), QStringLiteral("days"), QStringLiteral("reason")})) {
            list(accountInput(parser, logon), logon, out);
            return;
        }
        const int year = requiredYear(parser);
        const QString text = requiredValue(parser, QStringLiteral("days"));
        const std::optional<qint64> halfDays = AccountFigures::parseDays(text);
        if (!halfDays)
            throw UsageError(QStringLiteral("--days '%1' ist keine Zahl von Tagen (ganze oder "
                                            "halbe, etwa 30 oder 27,5)")
                                 .arg(text));
        const QString why = optionalReason(parser, QStringLiteral("Urlaubsanspruch eingetragen"));
        std::optional<VacationEntitlement> replaced;
        const Employee who = changeAccount(parser, logon, [&](AccountChanges &changes, int maid) {
            replaced = changes.setVacation(maid, {year, *halfDays}, why);
        });
        printEntered(out,
                     QStringLiteral("Urlaubsanspruch von %1 für %2: %3 Tage")
                         .arg(employeeText(who), QString::number(year), days(*halfDays)),
                     replaced ? QStringLiteral("%1 Tage").arg(days(replaced->halfDays))
                              : QString());
    }

private:
    static void list(AccountInput input, const QString &logon, QTextStream &out)
    {
        std::sort(input.vacation.begin(), input.vacation.end(),
                  [](const VacationEntitlement &a, const VacationEntitlement &b) {
                      return a.year < b.year;
                  });
        if (input.vacation.empty())
            out << QStringLiteral("Für %1 ist kein Urlaubsanspruch eingetragen\n").arg(logon);
        for (const VacationEntitlement &entitlement : input.vacation)
            out << entitlement.year << '\t' << days(entitlement.halfDays) << " Tage\n";
    }
};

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
            + QStringLiteral(" [--from %1 --hours H [--reason TEXT]]").arg(dateForm);
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt den Anfangssaldo des Arbeitszeitkontos von ANMELDENAME ein: den Tag, an dem "
            "das Konto beginnt, und die Stunden, die es mitbringt (auch negativ). Ohne "
            "Anfangssaldo beginnt das Konto mit den ersten Sollstunden bei 0. Ein Mitarbeiter "
            "hat einen Anfangssaldo; ein neuer ersetzt ihn. Abgelehnt, wo er einen abgerechneten "
            "Monat änderte. Ohne Optionen: der eingetragene Anfangssaldo.");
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
        addOptionalReason(parser, QStringLiteral("Warum der Anfangssaldo eingetragen wird"),
                          QStringLiteral("Anfangssaldo eingetragen"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = logonArgument(parser);
        if (noneSet(parser,
                    {QStringLiteral("from"), QStringLiteral("hours"), QStringLiteral("reason")})) {
            const AccountInput input = accountInput(parser, logon);
            if (input.opening)
                out << QStringLiteral("ab %1\t%2 Std\n")
                           .arg(dayText(input.opening->date), hours(input.opening->seconds));
            else
                out << QStringLiteral("Für %1 ist kein Anfangssaldo eingetragen\n").arg(logon);
            return;
        }
        const OpeningBalance balance {requiredDate(parser, QStringLiteral("from")),
                                      hoursValue(parser, QStringLiteral("hours"))};
        const QString why = optionalReason(parser, QStringLiteral("Anfangssaldo eingetragen"));
        std::optional<OpeningBalance> replaced;
        const Employee who = changeAccount(parser, logon, [&](AccountChanges &changes, int maid) {
            replaced = changes.setBalance(maid, balance, why);
        });
        printEntered(out,
                     QStringLiteral("Anfangssaldo von %1 ab %2: %3 Std")
                         .arg(employeeText(who), dayText(balance.date), hours(balance.seconds)),
                     replaced ? QStringLiteral("%1 Std ab %2")
                                    .arg(hours(replaced->seconds), dayText(replaced->date))
                              : QString());
    }
};

// --- absence ------------------------------------------------------------------------------

QString kinds()
{
    QStringList names;
    for (int kind = 0; kind < absenceKindCount; ++kind)
        names << absenceKindName(static_cast<AbsenceKind>(kind));
    return names.join(QLatin1Char('|'));
}

class AbsenceAddCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("absence"), QStringLiteral("add")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ANMELDENAME ") + databaseSynopsis()
            + QStringLiteral(" --from %1 --to %1 --kind %2 [--half] [--reason TEXT]")
                  .arg(dateForm, kinds());
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt eine Abwesenheit des Mitarbeiters ANMELDENAME ein und gibt ihre ID aus. "
            "Urlaub, Krank und Sonderurlaub schreiben das Soll der Tage gut (der Saldo bleibt), "
            "Freizeitausgleich nichts (der Saldo bezahlt ihn). Abgelehnt an Tagen, an denen schon "
            "eine Abwesenheit liegt (zwei halbe teilen sich einen Tag); ein Tag mit Buchungen "
            "wird genannt und im Bericht als Konflikt gezeigt.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addLogonArgument(parser);
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("from"),
                       QStringLiteral("Der erste Tag (auch JJJJ-MM-TT)."), dateForm);
        addValueOption(parser, QStringLiteral("to"),
                       QStringLiteral("Der letzte Tag (auch JJJJ-MM-TT)."), dateForm);
        addValueOption(parser, QStringLiteral("kind"), QStringLiteral("Die Art der Abwesenheit."),
                       kinds());
        parser.addOption(
            QCommandLineOption(QStringLiteral("half"),
                               QStringLiteral("Nur je ein halber Tag (etwa ein halber Tag "
                                              "Urlaub).")));
        addValueOption(parser, QStringLiteral("reason"),
                       QStringLiteral("Warum, etwa \"Hochzeit\" (höchstens 100 Zeichen); auch "
                                      "der Grund im Änderungsprotokoll (ohne: \"Abwesenheit "
                                      "eingetragen\")."),
                       QStringLiteral("TEXT"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = logonArgument(parser);
        Absence absence;
        absence.from = requiredDate(parser, QStringLiteral("from"));
        absence.to = requiredDate(parser, QStringLiteral("to"));
        if (absence.to < absence.from)
            throw UsageError(QStringLiteral("--to liegt vor --from"));
        const QString kindText = requiredValue(parser, QStringLiteral("kind"));
        const std::optional<AbsenceKind> kind = absenceKindFromName(kindText);
        if (!kind)
            throw UsageError(QStringLiteral("--kind '%1' ist keine Art der Abwesenheit (%2)")
                                 .arg(kindText, kinds()));
        absence.kind = *kind;
        absence.half = parser.isSet(QStringLiteral("half"));
        const QString given = optionalValue(parser, QStringLiteral("reason"));
        const QString why
            = given.trimmed().isEmpty() ? QStringLiteral("Abwesenheit eingetragen") : given;
        int id = 0;
        QVector<QDate> booked;
        const Employee who = changeAccount(parser, logon, [&](AccountChanges &changes, int maid) {
            booked.clear();
            id = changes.addAbsence(maid, absence, given.trimmed(), why, &booked);
        });
        absence.id = id;
        out << QStringLiteral("Abwesenheit %1 eingetragen: %2, %3\n")
                   .arg(QString::number(id), employeeText(who),
                        AbsenceEntry {who.id, absence, given}.text());
        for (const QDate &day : std::as_const(booked))
            out << QStringLiteral("Hinweis: ") << AccountSettings::bookedDayNote(day, who.name())
                << '\n';
    }
};

class AbsenceListCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("absence"), QStringLiteral("list")};
    }
    QString synopsis() const override
    {
        return databaseSynopsis() + QStringLiteral(" [--employee ANMELDENAME] [--year JJJJ]");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Listet die Abwesenheiten nach Mitarbeiter und Tag: ID, Anmeldename, Name, erster und "
            "letzter Tag, Art, \"halber Tag\" und Grund, durch Tabulatoren getrennt.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("employee"),
                       QStringLiteral("Nur dieser Mitarbeiter."), QStringLiteral("ANMELDENAME"));
        addValueOption(parser, QStringLiteral("year"),
                       QStringLiteral("Nur Abwesenheiten, die in dieses Jahr reichen."),
                       QStringLiteral("JJJJ"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString logon = optionalValue(parser, QStringLiteral("employee"));
        const std::optional<int> year = yearValue(parser);
        const AdminConnection connection(target(parser));
        QVector<AbsenceEntry> absences;
        QHash<int, Employee> employees;
        connection.run([&](const QSqlDatabase &db) {
            std::optional<int> maid;
            if (!logon.isEmpty())
                maid = Employees::byLogon(db, logon).id;
            absences = AccountSettings::absences(db, maid, year);
            for (const Employee &known : Employees::all(db))
                employees.insert(known.id, known);
        });
        for (const AbsenceEntry &entry : std::as_const(absences)) {
            const Employee who = employees.value(entry.maid);
            out << entry.absence.id << '\t' << who.logon << '\t'
                << (who.id != 0 ? who.name() : unknownEmployee(entry.maid)) << '\t'
                << dayText(entry.absence.from) << '\t' << dayText(entry.absence.to) << '\t'
                << absenceKindName(entry.absence.kind) << '\t'
                << (entry.absence.half ? QStringLiteral("halber Tag") : QString()) << '\t'
                << entry.reason << '\n';
        }
    }
};

class AbsenceDeleteCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override
    {
        return {QStringLiteral("absence"), QStringLiteral("delete")};
    }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ID ") + databaseSynopsis() + QStringLiteral(" --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral("Löscht die Abwesenheit ID; ihre Werte bleiben mit dem Grund im "
                              "Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("Die Abwesenheit."));
        addDatabaseOptions(parser);
        addReasonOption(parser, QStringLiteral("Warum die Abwesenheit gelöscht wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const int id = idArgument(parser, QStringLiteral("Abwesenheits-ID"));
        const QString why = reason(parser);
        AbsenceEntry deleted;
        Employee who;
        change(parser, [&](const QSqlDatabase &db) {
            deleted = AccountChanges(db, m_context).deleteAbsence(id, why);
            for (const Employee &known : Employees::all(db, Employees::Order::ById)) {
                if (known.id == deleted.maid)
                    who = known;
            }
        });
        out << QStringLiteral("Abwesenheit %1 gelöscht: %2, %3\n")
                   .arg(QString::number(id),
                        who.id != 0 ? employeeText(who) : unknownEmployee(deleted.maid),
                        deleted.text());
    }
};

// --- account ------------------------------------------------------------------------------

class AccountYearCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override { return {QStringLiteral("account")}; }
    QString synopsis() const override
    {
        return databaseSynopsis() + QStringLiteral(" --year JJJJ [--employee ANMELDENAME]");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Das Arbeitszeitkonto des Jahres Monat für Monat je Mitarbeiter: Soll, Ist, Saldo "
            "des Monats, Saldo gesamt (mit dem Übertrag), Urlaubstage, Resturlaub, "
            "Krankheitstage, Nacht-, Sonntags- und Feiertagsstunden und Hinweise, dann das Jahr; "
            "Stunden mit Dezimalkomma. Im laufenden Jahr bis zum laufenden Monat, der mit dem "
            "Soll des ganzen Monats zählt.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("year"), QStringLiteral("Das Jahr."),
                       QStringLiteral("JJJJ"));
        addValueOption(parser, QStringLiteral("employee"),
                       QStringLiteral("Nur dieser Mitarbeiter (Vorgabe: jeder mit Konto)."),
                       QStringLiteral("ANMELDENAME"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const int year = requiredYear(parser);
        const QString logon = optionalValue(parser, QStringLiteral("employee"));
        // A year that has not begun anywhere is refused before the database is asked; one
        // that has not begun in the company's zone, once the database has told it.
        YearReport::lastMonth(year, CompanyDay::latestAnywhere(m_context.now()));
        const AdminConnection connection(target(parser));
        AccountBook book;
        QDate today;
        connection.run([&](const QSqlDatabase &db) {
            today = CompanyDay::today(db, m_context);
            book = YearReport::compute(db, year, today,
                                       logon.isEmpty()
                                           ? std::nullopt
                                           : std::optional<int>(Employees::byLogon(db, logon).id));
        });
        QStringList without;
        for (const EmployeeAccountOf &of : book.employees) {
            if (!of.hasAccount()) {
                without << employeeText(of.employee.employee);
                continue;
            }
            print(of, year, today, out);
        }
        if (!logon.isEmpty() && !without.isEmpty())
            out << YearReport::withoutAccountText(book.employees.front().employee.employee) << '\n';
        else if (!without.isEmpty())
            out << QStringLiteral("Ohne Arbeitszeitkonto (keine Sollstunden, kein Anfangssaldo): "
                                  "%1\n")
                       .arg(without.join(QStringLiteral(", ")));
    }

private:
    static void print(const EmployeeAccountOf &of, int year, const QDate &today, QTextStream &out)
    {
        const Employee &employee = of.employee.employee;
        out << employee.logon << '\t' << employee.name() << '\t' << year << '\t'
            << YearReport::spanTexts(of).join(QLatin1Char('\t')) << '\n'
            << "  " << YearReport::columns().join(QLatin1Char('\t')) << '\n';
        const AccountYear &total = of.account.years.back();
        out << QStringLiteral("  Übertrag\t\t\t\t%1\n").arg(hours(total.carried));
        for (const AccountMonth &month : of.account.months) {
            out << "  " << YearReport::monthName(month.first) << '\t'
                << YearReport::figures(month, month.vacation).join(QLatin1Char('\t')) << '\t'
                << YearReport::monthNotes(month, today).join(QStringLiteral(", ")) << '\n';
        }
        out << QStringLiteral("  Jahr %1\t").arg(year)
            << YearReport::figures(total, total.vacation).join(QLatin1Char('\t')) << '\t'
            << YearReport::notes(total).join(QStringLiteral(", ")) << '\n';
    }
};

// --- payroll ------------------------------------------------------------------------------

class PayrollCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override { return {QStringLiteral("payroll")}; }
    QString synopsis() const override
    {
        return databaseSynopsis()
            + QStringLiteral(" --month %1 (--csv DATEI | --reopen --reason TEXT)").arg(monthForm);
    }
    QString summary() const override
    {
        return QStringLiteral("Schreibt den Monat für die Lohnabrechnung als CSV-Datei, eine Zeile "
                              "je Mitarbeiter mit Konto, mit den Spalten %1 (Stunden mit zwei, "
                              "Tage mit einer Nachkommastelle, Dezimalkomma), und schließt den "
                              "Monat ab: was sein Soll oder seinen Saldo änderte (%2), wird dann "
                              "abgelehnt. --reopen hebt den Abschluss wieder auf.")
            .arg(Payroll::header().join(QLatin1Char(';')), SettledMonths::heldBack());
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("month"), QStringLiteral("Der Monat (auch JJJJ-MM)."),
                       monthForm);
        addValueOption(parser, QStringLiteral("csv"),
                       QStringLiteral("Die Datei; \"-\" schreibt sie auf die Standardausgabe."),
                       QStringLiteral("DATEI"));
        parser.addOption(QCommandLineOption(QStringLiteral("reopen"),
                                            QStringLiteral("Hebt den Abschluss des Monats auf.")));
        addReasonOption(parser, QStringLiteral("Warum der Abschluss aufgehoben wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QDate month = requiredMonth(parser);
        if (parser.isSet(QStringLiteral("reopen"))) {
            if (parser.isSet(QStringLiteral("csv")))
                throw UsageError(QStringLiteral("entweder --csv oder --reopen angeben"));
            const QString why = reason(parser);
            change(parser, [&](const QSqlDatabase &db) {
                SettledMonths::reopen(db, m_context, month, why);
            });
            out << QStringLiteral("Der Abschluss von %1 ist aufgehoben\n")
                       .arg(OfficeTime::monthTitle(month));
            return;
        }
        if (parser.isSet(QStringLiteral("reason")))
            throw UsageError(QStringLiteral("--reason gehört zu --reopen"));
        const QString csv = requiredValue(parser, QStringLiteral("csv"));
        // A month that has not begun anywhere is refused before the database is asked; one
        // that has not begun in the company's zone, by the export.
        Payroll::requireBegun(month, CompanyDay::latestAnywhere(m_context.now()));
        const AdminConnection connection(target(parser));
        Payroll::Export result;
        connection.run([&](const QSqlDatabase &db) {
            result = Payroll::exportMonth(db, m_context, month, csv);
        });
        // A file written to standard output is all that goes there.
        if (OutputFile::isStandardOutput(csv))
            return;
        out << result.text(csv) << '\n';
        for (const QString &note : result.data.notes())
            out << QStringLiteral("Hinweis: %1; siehe 'report --month %2'\n")
                       .arg(note, OfficeTime::dateText(month, OfficeTime::DateForm::Iso).left(7));
    }
};

} // namespace

void addAccountCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<EmployeeHoursCommand>(context));
    tool.add(std::make_unique<EmployeeVacationCommand>(context));
    tool.add(std::make_unique<EmployeeBalanceCommand>(context));
    tool.add(std::make_unique<HolidayAddCommand>(context));
    tool.add(std::make_unique<HolidayDeleteCommand>(context));
    tool.add(std::make_unique<HolidayListCommand>(context));
    tool.add(std::make_unique<AbsenceAddCommand>(context));
    tool.add(std::make_unique<AbsenceListCommand>(context));
    tool.add(std::make_unique<AbsenceDeleteCommand>(context));
    tool.add(std::make_unique<AccountYearCommand>(context));
    tool.add(std::make_unique<PayrollCommand>(context));
}

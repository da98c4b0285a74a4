#include "admin/HolidayCommands.h"

#include "admin/AccountCommand.h"
#include "admin/AdminConnection.h"
#include "admin/AdminTool.h"
#include "office/accountdb/CompanySettings.h"
#include "office/employees/Employees.h"
#include "office/holidays/PublicHolidays.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

#include <optional>
#include <vector>

namespace {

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
        change(parser, QStringLiteral("holiday list --year %1").arg(date.year()),
               [&](const QSqlDatabase &db) {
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
        change(parser, QStringLiteral("holiday list --year %1").arg(date.year()),
               [&](const QSqlDatabase &db) {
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
            out << dayText(day.date) << '\t' << Employees::printable(day.name) << '\t'
                << day.kindText(state) << '\n';
    }
};

} // namespace

void addHolidayCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<HolidayAddCommand>(context));
    tool.add(std::make_unique<HolidayDeleteCommand>(context));
    tool.add(std::make_unique<HolidayListCommand>(context));
}

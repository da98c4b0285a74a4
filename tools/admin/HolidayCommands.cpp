/*
 * Registers the three company-holiday commands of the admin tool. Each is an AccountCommand
 * subclass that declares its command words, synopsis, help text and options, then reads the parsed
 * options in run. Add and delete take either a date or, with --yearly, a day and month. They do
 * their database work inside a lambda handed to change, where a CompanyChanges is built from the
 * database and m_context. List reads the state and the year's days through an AdminConnection and
 * prints one tab-separated line per day. The file-local helpers keep the --yearly and --from-year
 * handling identical in add and delete, and both commands reject --from-year without --yearly.
 */
#include "admin/HolidayCommands.h"

#include "admin/AccountCommand.h"
#include "admin/AdminConnection.h"
#include "admin/AdminTool.h"
#include "office/accountdb/CompanySettings.h"
#include "office/common/CompanyDay.h"
#include "office/employees/Employees.h"
#include "office/holidays/PublicHolidays.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

#include <optional>
#include <vector>

namespace {

// Adds --yearly and --from-year as a pair, so add and delete offer the same two options. Only the
// help text of --from-year differs between the two commands, so each caller passes its own.
void addYearlyOptions(QCommandLineParser &parser, const QString &fromYearText)
{
    parser.addOption(QCommandLineOption(QStringLiteral("yearly"),
                                        QStringLiteral("Der Betriebsfeiertag jedes Jahres.")));
    parser.addOption(
        QCommandLineOption(QStringLiteral("from-year"), fromYearText, QStringLiteral("JJJJ")));
}

// Returns nullopt when --from-year is absent, which leaves the default to the caller. A given
// value must convert to an int and be exactly four characters long: '2025' passes, while '825'
// converts but has three characters and throws UsageError, as does 'abcd'.
std::optional<int> fromYear(const QCommandLineParser &parser)
{
    if (!parser.isSet(QStringLiteral("from-year")))
        return std::nullopt;
    const QString text = parser.value(QStringLiteral("from-year"));
    bool ok = false;
    const int year = text.toInt(&ok);
    if (!ok || text.size() != 4)
        throw UsageError(QStringLiteral("--from-year '%1' ist kein Jahr (JJJJ)").arg(text));
    return year;
}

// Parses the TT.MM. form used with --yearly into a DayOfYear. When DayOfYear::parse yields
// nothing, the command stops with a UsageError that quotes the text and names the expected form.
DayOfYear dayOfYearArgument(const QString &text)
{
    const std::optional<DayOfYear> day = DayOfYear::parse(text);
    if (!day)
        throw UsageError(QStringLiteral("'%1' ist kein Tag, den jedes Jahr hat (TT.MM., etwa "
                                        "24.12.)")
                             .arg(text));
    return *day;
}

// The command 'holiday add' enters one company holiday for a date, or with --yearly a holiday that
// recurs by day and month. Either kind can be a half day and can carry a reason.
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
        return QStringLiteral("%1|TT.MM. NAME ").arg(dateForm) + databaseSynopsis()
            + QStringLiteral(" [--half] [--yearly [--from-year JJJJ]] [--reason TEXT]");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Trägt einen Betriebsfeiertag ein: einen Tag, an dem die Firma schließt, ohne dass "
            "das Land ihn zum Feiertag macht (24. und 31.12. als halbe Tage, der Feiertag der "
            "Gemeinde). An ihm hat niemand Soll. Abgelehnt werden ein gesetzlicher Feiertag, "
            "ein Tag mit Betriebsfeiertag und ein Tag in einem abgerechneten Monat. Mit "
            "--yearly gilt er jedes Jahr (nur Tag und Monat, etwa 24.12.), ab --from-year; "
            "trägt ein Jahr an seinem Tag einen eigenen Betriebsfeiertag, gilt in dem Jahr "
            "dieser.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        // The positional argument is labelled with dateForm, the same form that the synopsis puts
        // before '|TT.MM.'.
        parser.addPositionalArgument(dateForm, QStringLiteral("Der Tag (auch JJJJ-MM-TT)."));
        parser.addPositionalArgument(QStringLiteral("NAME"),
                                     QStringLiteral("Sein Name, etwa \"Heiligabend\"."));
        addDatabaseOptions(parser);
        parser.addOption(
            QCommandLineOption(QStringLiteral("half"), QStringLiteral("Nur ein halber Tag frei.")));
        addYearlyOptions(parser,
                         QStringLiteral("Das erste Jahr, in dem er gilt (Vorgabe: das "
                                        "laufende)."));
        addOptionalReason(parser, QStringLiteral("Warum der Tag frei ist"),
                          QStringLiteral("Betriebsfeiertag eingetragen"));
    }
    // Reads both positional arguments and the shared flags, then branches. The --yearly branch
    // fills a YearlyHoliday and returns early; the code after it handles a single dated holiday.
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        // given.at(0) is then used as the day text and given.at(1) as the name in both branches.
        const QStringList given
            = arguments(parser, {QStringLiteral("Datum"), QStringLiteral("Name")});
        const bool half = parser.isSet(QStringLiteral("half"));
        // The reason is read before the branch, so both kinds share the default text
        // 'Betriebsfeiertag eingetragen'.
        const QString why = optionalReason(parser, QStringLiteral("Betriebsfeiertag eingetragen"));
        if (parser.isSet(QStringLiteral("yearly"))) {
            YearlyHoliday holiday;
            const DayOfYear day = dayOfYearArgument(given.at(0));
            holiday.month = day.month;
            holiday.day = day.day;
            holiday.name = given.at(1);
            holiday.half = half;
            // Without --from-year, the year in the text passed to change comes from
            // QDate::currentDate. holiday.fromYear, however, is filled inside the lambda from
            // CompanyDay::today(db, m_context), and the holiday stores and prints that second
            // year.
            const std::optional<int> from = fromYear(parser);
            change(parser,
                   QStringLiteral("holiday list --year %1")
                       .arg(from.value_or(QDate::currentDate().year())),
                   [&](const QSqlDatabase &db) {
                       // Set inside the lambda because the company day needs the open database.
                       // The lambda captures holiday by reference, so the output line after change
                       // shows the year assigned here.
                       holiday.fromYear = from.value_or(CompanyDay::today(db, m_context).year());
                       CompanyChanges(db, m_context).addYearlyHoliday(holiday, why);
                   });
            // The two-argument arg fills %3 with the name and %4 with ' (halber Tag)' for a half
            // day, or with nothing otherwise.
            out << QStringLiteral("Jährlicher Betriebsfeiertag %1 ab %2 eingetragen: %3%4\n")
                       .arg(day.text())
                       .arg(holiday.fromYear)
                       .arg(given.at(1), half ? QStringLiteral(" (halber Tag)") : QString());
            return;
        }
        // Only reached without --yearly, so a lone --from-year is rejected here instead of being
        // silently ignored.
        if (parser.isSet(QStringLiteral("from-year")))
            throw UsageError(QStringLiteral("--from-year gehört zu --yearly"));
        const QDate date = dateArgument(given.at(0));
        change(parser, QStringLiteral("holiday list --year %1").arg(date.year()),
               [&](const QSqlDatabase &db) {
                   // The name and the half flag go straight into addHoliday together with the
                   // parsed date and the reason.
                   CompanyChanges(db, m_context).addHoliday(date, given.at(1), half, why);
               });
        out << QStringLiteral("Betriebsfeiertag %1 eingetragen: %2%3\n")
                   .arg(dayText(date), given.at(1),
                        half ? QStringLiteral(" (halber Tag)") : QString());
    }
};

// The command 'holiday delete' removes the company holiday of a date. With --yearly it ends a
// yearly holiday instead: wholly, or from a given year on.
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
        return QStringLiteral("%1|TT.MM. ").arg(dateForm) + databaseSynopsis()
            + QStringLiteral(" [--yearly [--from-year JJJJ]] [--reason TEXT]");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Nimmt den Betriebsfeiertag des Tages zurück; abgelehnt in einem "
            "abgerechneten Monat. Mit --yearly den jährlichen des Tages (TT.MM.): "
            "ganz, oder mit --from-year ab jenem Jahr (die Jahre davor "
            "behalten ihn); abgelehnt, wo er einem abgerechneten Monat "
            "fehlte.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(dateForm,
                                     QStringLiteral("Der Tag (auch JJJJ-MM-TT); mit --yearly "
                                                    "Tag und Monat (TT.MM.)."));
        addDatabaseOptions(parser);
        addYearlyOptions(parser,
                         QStringLiteral("Das erste Jahr, in dem er nicht mehr gilt "
                                        "(ohne: er wird ganz gelöscht)."));
        addOptionalReason(parser, QStringLiteral("Warum der Tag nicht mehr frei ist"),
                          QStringLiteral("Betriebsfeiertag gelöscht"));
    }
    // Mirrors HolidayAddCommand::run: the --yearly branch returns early, and a lone --from-year is
    // refused before the dated path.
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QString given = arguments(parser, {QStringLiteral("Datum")}).first();
        const QString why = optionalReason(parser, QStringLiteral("Betriebsfeiertag gelöscht"));
        if (parser.isSet(QStringLiteral("yearly"))) {
            const DayOfYear day = dayOfYearArgument(given);
            const std::optional<int> from = fromYear(parser);
            // Filled by endYearlyHoliday inside the lambda. The output after change reads its
            // name, its half flag and its fromYear.
            YearlyHoliday ended;
            change(parser,
                   QStringLiteral("holiday list --year %1")
                       .arg(from.value_or(QDate::currentDate().year())),
                   [&](const QSqlDatabase &db) {
                       ended = CompanyChanges(db, m_context)
                                   .endYearlyHoliday(day.month, day.day, from, why);
                   });
            // The deletion counts as whole when no --from-year was given or when that year is at
            // or before the holiday's first year. With fromYear 2020, --from-year 2020 or 2018
            // prints a deletion, while --from-year 2026 prints that the holiday holds until 2025.
            const bool whole = !from || *from <= ended.fromYear;
            out << (whole ? QStringLiteral("Jährlicher Betriebsfeiertag %1 gelöscht: %2%3\n")
                                .arg(day.text(), ended.name,
                                     ended.half ? QStringLiteral(" (halber Tag)") : QString())
                          : QStringLiteral("Jährlicher Betriebsfeiertag %1 (%2) gilt bis %3\n")
                                .arg(day.text(), ended.name)
                                .arg(*from - 1));
            return;
        }
        if (parser.isSet(QStringLiteral("from-year")))
            throw UsageError(QStringLiteral("--from-year gehört zu --yearly"));
        const QDate date = dateArgument(given);
        // Assigned from deleteHoliday's result inside the lambda, so the message can show the
        // removed holiday's name and half flag.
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

// The command 'holiday list' prints a year's days off. It only reads data and takes no positional
// argument.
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
            "eingetragenen Bundeslandes (\"gesetzlich\"), mit denen, die das Land nur in "
            "manchen Orten kennt und die der Ort der Firma hält (settings --place), und die "
            "Betriebsfeiertage (\"Betrieb\", \"Betrieb, halber Tag\", jährliche mit "
            "\"jährlich\"), durch Tabulatoren getrennt.");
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
        // Reads through an AdminConnection instead of change. The lambda only calls the two
        // CompanySettings readers.
        const AdminConnection connection(target(parser));
        std::vector<CompanySettings::HolidayOfYear> holidays;
        std::optional<FederalState> state;
        connection.run([&](const QSqlDatabase &db) {
            state = CompanySettings::state(db);
            holidays = CompanySettings::year(db, year);
        });
        // Without a state, only the note about the missing state appears. The note about
        // PublicHolidays::firstYear appears only when a state is set and covers(year) is false.
        // The stored days are printed in either case.
        if (!state)
            out << QStringLiteral("Hinweis: kein Bundesland eingetragen (settings --state); nur "
                                  "die Betriebsfeiertage\n");
        else if (!PublicHolidays::covers(year))
            out << QStringLiteral("Hinweis: gesetzliche Feiertage sind erst ab %1 bekannt\n")
                       .arg(PublicHolidays::firstYear);
        // One line per entry, in the order CompanySettings::year returns them: the date, the name
        // passed through Employees::printable, and the kind text, which also receives the state.
        for (const CompanySettings::HolidayOfYear &day : holidays)
            out << dayText(day.date) << '\t' << Employees::printable(day.name) << '\t'
                << day.kindText(state) << '\n';
    }
};

} // namespace

// Gives all three commands the same context, which they keep as m_context for their changes.
void addHolidayCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<HolidayAddCommand>(context));
    tool.add(std::make_unique<HolidayDeleteCommand>(context));
    tool.add(std::make_unique<HolidayListCommand>(context));
}

/*
 * Registers the setup commands init, upgrade, settings and config. All of them live in an
 * anonymous namespace, together with helpers for --timezone, for printing account and payroll
 * settings, and for parsing payroll changes. init and config take a database named with its
 * password alone, because they store that password, while upgrade and settings also accept the
 * clock's configuration file. settings has two modes: with no change option it prints everything
 * it knows; otherwise it parses and checks every option first, opens the connection, and then
 * applies each requested change in a fixed order, printing one line per change. config writes the
 * file the clock reads, with an absolute path for SQLite files.
 */
#include "admin/SetupCommands.h"

#include "admin/AdminCommand.h"
#include "admin/AdminConnection.h"
#include "admin/AdminTool.h"
#include "data/ConfigurationFile.h"
#include "data/Database.h"
#include "data/Failure.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "office/account/Account.h"
#include "office/accountdb/BreakRules.h"
#include "office/accountdb/CompanySettings.h"
#include "office/accountdb/PayrollSettings.h"
#include "office/common/OfficeTime.h"
#include "office/holidays/LocalHolidays.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>

namespace {

// init and config set the password and store it, so they take a database named with its
// password alone; the others also take the clock's configuration file.
constexpr auto ownDatabase = DatabaseOptions::Sources::DbOnly;
// For upgrade and settings: the database may be named directly or through the clock's
// configuration file.
constexpr auto anyDatabase = DatabaseOptions::Sources::DbOrIni;
// Spelt once and shared by TimeZoneOption, InitCommand::run and SettingsCommand::run, so each
// checks for the same option.
const QString timeZoneName = QStringLiteral("timezone");

// The --timezone option of init, upgrade and settings.
namespace TimeZoneOption {

void add(QCommandLineParser &parser, const QString &help)
{
    parser.addOption(QCommandLineOption(timeZoneName, help, QStringLiteral("ZEITZONE")));
}

// The zone given, checked; without the option, this machine's.
QString value(const QCommandLineParser &parser)
{
    // An explicit value wins; otherwise the machine's zone is used. requireKnownTimeZone checks
    // whichever name results, so an unusable machine zone is refused as well.
    const QString zone = parser.isSet(timeZoneName) ? requiredValue(parser, timeZoneName)
                                                    : Settings::machineTimeZone();
    Settings::requireKnownTimeZone(zone);
    return zone;
}

} // namespace TimeZoneOption

// A file path as the clock needs it: absolute. The clock starts in whatever folder its
// menu entry gives it, where a path relative to the administrator's folder would name
// another file. A URL and "*" (no database) stay as given.
QString storedPath(const QString &path)
{
    // "*" and any target whose engine is not SQLite come back unchanged. A SQLite path is resolved
    // against the current folder and cleaned: "../zeit.db" run from /srv/admin becomes
    // /srv/zeit.db.
    if (path == QLatin1String("*") || Database::engineOf(path) != Database::Engine::SQLite)
        return path;
    // With the system's separators: on Windows, IT reads and writes C:\... and \\server\...
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
}

// init: creates the tables and the index in an empty database.
class InitCommand : public AdminCommand
{
public:
    QStringList words() const override;
    QString synopsis() const override;
    QString summary() const override;
    void addOptions(QCommandLineParser &parser) const override;
    void run(const QCommandLineParser &parser, QTextStream &out) const override;
};

// upgrade: brings an existing database to the schema this program knows.
class UpgradeCommand : public AdminCommand
{
public:
    QStringList words() const override;
    QString synopsis() const override;
    QString summary() const override;
    void addOptions(QCommandLineParser &parser) const override;
    void run(const QCommandLineParser &parser, QTextStream &out) const override;
};

// settings: shows the company's settings kept in the database, or changes its time zone,
// state or name, each audited with its reason. context gives the login name that the audit
// trail records and the local clock.
class SettingsCommand : public AdminCommand
{
public:
    // The context is kept as m_context and passed to every object below that records a change in
    // the audit trail.
    explicit SettingsCommand(const ChangeContext &context);
    QStringList words() const override;
    QString synopsis() const override;
    QString summary() const override;
    void addOptions(QCommandLineParser &parser) const override;
    void run(const QCommandLineParser &parser, QTextStream &out) const override;

private:
    // Copied at construction and used by CompanyChanges, BreakRuleChanges and
    // PayrollSettings::change in run.
    ChangeContext m_context;
};

// config: writes the configuration file through which the clock finds its database.
class ConfigCommand : public AdminCommand
{
public:
    QStringList words() const override;
    QString synopsis() const override;
    QString summary() const override;
    void addOptions(QCommandLineParser &parser) const override;
    void run(const QCommandLineParser &parser, QTextStream &out) const override;
};

QStringList InitCommand::words() const
{
    return {QStringLiteral("init")};
}

QString InitCommand::synopsis() const
{
    return DatabaseOptions::synopsis(ownDatabase) + QStringLiteral(" [--timezone ZEITZONE]");
}

QString InitCommand::summary() const
{
    return QStringLiteral("Legt die Tabellen der Stempeluhr in einer leeren Datenbank an (eine "
                          "SQLite-Datei wird dabei erzeugt), trägt die Zeitzone der Firma ein "
                          "(ohne --timezone die dieses Rechners) und nennt sie.");
}

void InitCommand::addOptions(QCommandLineParser &parser) const
{
    DatabaseOptions::add(parser, ownDatabase);
    TimeZoneOption::add(parser,
                        QStringLiteral("Zeitzone der Firma (Vorgabe: die dieses Rechners)."));
}

void InitCommand::run(const QCommandLineParser &parser, QTextStream &out) const
{
    // ownDatabase: init stores nothing about a configuration file, so the database must be named
    // directly with its password.
    const DatabaseTarget target = DatabaseOptions::target(parser, ownDatabase);
    // The clock only ever learns the password from its configuration file; a database
    // whose password that file cannot carry could never be used.
    const QString problem = ConfigurationFile::passwordProblem(target.password);
    // Checked before any table is created, so init never leaves behind a database for an unusable
    // password.
    if (!problem.isEmpty())
        throw Failure(problem);
    // The zone is read and checked before initialise, so a bad --timezone creates nothing.
    const QString zone = TimeZoneOption::value(parser);
    // The zone is stored during initialisation, so the new database has a company zone from the
    // start.
    Database::initialise(QStringLiteral("zeiterfassung-admin-init"), target.path, target.password,
                         zone);
    // Every duration across a change of summer time depends on the zone: one taken from a
    // server set to UTC would count wrong hours for a company in Munich without a word.
    out << QStringLiteral("Zeitzone der Firma: %1%2; ändern mit 'zeiterfassung-admin settings "
                          "--timezone ZEITZONE'\n")
               .arg(zone,
                    parser.isSet(timeZoneName) ? QString()
                                               : QStringLiteral(" (die dieses Rechners)"));
}

QStringList UpgradeCommand::words() const
{
    return {QStringLiteral("upgrade")};
}

QString UpgradeCommand::synopsis() const
{
    return DatabaseOptions::synopsis(anyDatabase) + QStringLiteral(" [--timezone ZEITZONE]");
}

QString UpgradeCommand::summary() const
{
    return QStringLiteral("Bringt eine bestehende Datenbank (auch eine mit nur den beiden "
                          "Tabellen der Stempeluhr) in einer Transaktion auf die Schemaversion "
                          "%1 und zählt auf, was dabei geändert wurde.")
        .arg(Schema::currentVersion);
}

void UpgradeCommand::addOptions(QCommandLineParser &parser) const
{
    DatabaseOptions::add(parser, anyDatabase);
    TimeZoneOption::add(parser,
                        QStringLiteral("Zeitzone der Firma, wenn die Datenbank noch keine hat "
                                       "(Vorgabe: die dieses Rechners)."));
}

void UpgradeCommand::run(const QCommandLineParser &parser, QTextStream &out) const
{
    const DatabaseTarget target = DatabaseOptions::target(parser, anyDatabase);
    // The zone is validated before the connection is opened; it is used only when the database has
    // no zone yet, as the option's help says.
    const QString zone = TimeZoneOption::value(parser);
    // AnyVersion lets the connection open a database on an older schema, which is exactly what
    // this command exists to handle.
    const AdminConnection connection(target, AdminConnection::SchemaNeed::AnyVersion);
    Schema::UpgradeReport report;
    try {
        report = Schema::upgrade(connection.database(), zone);
    } catch (const Failure &failure) {
        // Only a Failure is rewrapped; its message gets a prefix saying the database is unchanged.
        throw Failure(QStringLiteral("Upgrade abgebrochen, die Datenbank ist unverändert: ")
                      + failure.message());
    }
    // Both must hold to count as nothing to do: the same version before and after, and no steps
    // reported.
    if (report.done.isEmpty() && report.from == report.to) {
        out << QStringLiteral("Die Datenbank hat schon die Schemaversion %1; nichts zu tun\n")
                   .arg(report.to);
        return;
    }
    out << QStringLiteral("Schemaversion %1 auf %2 gebracht:\n").arg(report.from).arg(report.to);
    for (const QString &line : std::as_const(report.done))
        out << "  - " << line << '\n';
}

SettingsCommand::SettingsCommand(const ChangeContext &context)
    : m_context(context)
{
}

QStringList SettingsCommand::words() const
{
    return {QStringLiteral("settings")};
}

QString SettingsCommand::synopsis() const
{
    // Lists every option run accepts, with the partner each needs: --from for --breaks,
    // --from-year for --vacation-expiry and --place.
    return DatabaseOptions::synopsis(anyDatabase)
        + QStringLiteral(" [--timezone ZEITZONE] [--state XX] [--company NAME] [--breaks "
                         "gesetzlich|keine|MINUTEN --from TT.MM.JJJJ] "
                         "[--vacation-expiry TT.MM.|keiner --from-year JJJJ] "
                         "[--place FEIERTAGE|keine --from-year JJJJ] [--datev-consultant "
                         "N|keine] [--datev-client N|keine] [--lohnart ZAHL=NR|ZAHL=keine,...] "
                         "[--reason TEXT]");
}

QString SettingsCommand::summary() const
{
    return QStringLiteral("Zeigt die Einstellungen der Firma in der Datenbank (Name und Wert, "
                          "durch Tabulator getrennt, dann die eingetragenen Pausenregeln, der "
                          "Verfall des Resturlaubs und die Ortsfeiertage) oder ändert ihre "
                          "Zeitzone, ihr Bundesland (für die gesetzlichen Feiertage), ihren Namen "
                          "(für die Stundenzettel), ihre Pausenregel ab einem Tag, ab einem Jahr "
                          "den Verfall des Resturlaubs aus dem Vorjahr und die Feiertage, die ihr "
                          "Ort hält, wo das Land sie nur in manchen Orten kennt, und für den "
                          "Lohnexport die Berater- und Mandantennummer bei DATEV und die Lohnart "
                          "jeder Zahl; jede Änderung "
                          "kommt mit ihrem Grund ins "
                          "Änderungsprotokoll.");
}

namespace {

// "mariae-himmelfahrt, friedensfest" of the state: what --place takes there.
QString placeKeys(FederalState state)
{
    // Joins the local-holiday keys of the state with ", "; for a state with none the result is
    // empty, which is why both callers use it only where ofState is not empty.
    QStringList keys;
    for (const LocalHoliday holiday : LocalHolidays::ofState(state))
        keys << LocalHolidays::key(holiday);
    return keys.join(QStringLiteral(", "));
}

QString expiryText(const std::optional<DayOfYear> &lastDay)
{
    // An empty optional means vacation left over from the previous year never expires.
    return lastDay ? QStringLiteral("nach dem %1").arg(lastDay->text())
                   : QStringLiteral("keiner (Resturlaub bleibt)");
}

void printAccountSettings(const QSqlDatabase &db, QTextStream &out)
{
    const std::vector<VacationExpiry> rules = CompanySettings::vacationExpiry(db);
    // Without any company rule the law's default is printed and labelled as such; the loop below
    // then has nothing to print. Otherwise each rule is printed with the year it starts.
    if (rules.empty())
        out << QStringLiteral("Urlaubsverfall\t%1 (gesetzliche Vorgabe)\n")
                   .arg(expiryText(Account::lawsVacationExpiry()));
    for (const VacationExpiry &rule : rules)
        out << QStringLiteral("Urlaubsverfall ab %1\t%2\n")
                   .arg(rule.fromYear)
                   .arg(expiryText(rule.lastDay));
    const std::optional<FederalState> state = CompanySettings::state(db);
    // Local holidays depend on the state, so nothing about them is printed while no state is set.
    if (!state)
        return;
    const LocalHolidayChoice choice = CompanySettings::localHolidays(db, *state);
    // "none" is printed, along with the keys that are possible, only when the state has local
    // holidays at all; a state without any prints no line.
    if (choice.entries.empty() && !LocalHolidays::ofState(*state).empty())
        out << QStringLiteral("Ortsfeiertage\tkeine (in %1 möglich: %2)\n")
                   .arg(federalStateCode(*state), placeKeys(*state));
    for (const LocalHolidayChoice::Entry &entry : choice.entries)
        out << QStringLiteral("Ortsfeiertage ab %1\t%2\n")
                   .arg(entry.fromYear)
                   .arg(LocalHolidays::namesText(entry.kept));
}

// Only what is set: a company that exports the CSV alone sees nothing of it.
void printPayrollSettings(const QSqlDatabase &db, QTextStream &out)
{
    const PayrollSettings::Values values = PayrollSettings::load(db);
    if (!values.consultant.isEmpty())
        out << QStringLiteral("DATEV-Beraternummer\t%1\n").arg(values.consultant);
    if (!values.client.isEmpty())
        out << QStringLiteral("DATEV-Mandantennummer\t%1\n").arg(values.client);
    // Each known figure is printed only when a wage type is set for it, labelled with its key, its
    // number and its description.
    for (const PayrollSettings::Figure &figure : PayrollSettings::figures()) {
        const QString wageType = values.wageType(figure.key);
        if (!wageType.isEmpty())
            out << QStringLiteral("Lohnart %1\t%2 (%3)\n").arg(figure.key, wageType, figure.label);
    }
}

// The changes --datev-consultant, --datev-client and --lohnart ask for, checked.
QVector<PayrollSettings::Change> payrollChanges(const QCommandLineParser &parser)
{
    QVector<PayrollSettings::Change> changes;
    // "keine", in any case, becomes an empty string, which stands for removing the setting; any
    // other text is passed on as given.
    const auto valueOf = [](const QString &text) {
        return text.compare(QStringLiteral("keine"), Qt::CaseInsensitive) == 0 ? QString() : text;
    };
    // Skips an option that was not given. A non-empty value must pass problem or the option is
    // refused; an empty value, meaning removal, is appended without a check.
    const auto take = [&](const QString &option, const QString &key,
                          const std::function<std::optional<QString>(const QString &)> &problem) {
        if (!parser.isSet(option))
            return;
        const QString value = valueOf(requiredValue(parser, option));
        if (!value.isEmpty()) {
            if (const std::optional<QString> refused = problem(value))
                throw UsageError(QStringLiteral("--%1: %2").arg(option, *refused));
        }
        changes.append({key, value});
    };
    take(QStringLiteral("datev-consultant"), PayrollSettings::consultantKey(),
         PayrollSettings::consultantProblem);
    take(QStringLiteral("datev-client"), PayrollSettings::clientKey(),
         PayrollSettings::clientProblem);
    // --lohnart takes pairs separated by commas: "stunden=1000, urlaub-tage=keine" gives "stunden"
    // with "1000" and "urlaub-tage" with an empty value, meaning removal.
    const QStringList pairs = parser.isSet(QStringLiteral("lohnart"))
        ? requiredValue(parser, QStringLiteral("lohnart")).split(QLatin1Char(','))
        : QStringList();
    for (const QString &given : pairs) {
        const qsizetype equals = given.indexOf(QLatin1Char('='));
        // A piece without "=", such as "stunden", is refused with an example of the expected form.
        if (equals < 0)
            throw UsageError(QStringLiteral("--lohnart '%1': ZAHL=NR oder ZAHL=keine, etwa "
                                            "stunden=1000")
                                 .arg(given));
        // The figure name is trimmed and lowercased, so " Stunden " matches the key "stunden".
        const QString figure = given.left(equals).trimmed().toLower();
        const QString value = valueOf(given.mid(equals + 1).trimmed());
        // For a removal, wageTypeProblem receives "1" instead of the empty value, so the check can
        // still refuse an unknown figure name.
        if (const std::optional<QString> refused = PayrollSettings::wageTypeProblem(
                figure, value.isEmpty() ? QStringLiteral("1") : value))
            throw UsageError(QStringLiteral("--lohnart: ") + *refused);
        // Changes are appended in the order given; the key comes from wageTypeKey for the figure
        // name.
        changes.append({PayrollSettings::wageTypeKey(figure), value});
    }
    return changes;
}

// Gives German labels to the two DATEV keys for the output of run; wage-type keys are shown as
// stored.
QString payrollSettingName(const QString &key)
{
    if (key == PayrollSettings::consultantKey())
        return QStringLiteral("DATEV-Beraternummer");
    if (key == PayrollSettings::clientKey())
        return QStringLiteral("DATEV-Mandantennummer");
    return key;
}

} // namespace

void SettingsCommand::addOptions(QCommandLineParser &parser) const
{
    DatabaseOptions::add(parser, anyDatabase);
    TimeZoneOption::add(parser,
                        QStringLiteral("Neue Zeitzone der Firma, z. B. Europe/Berlin "
                                       "(nur der Eigentümer der Datenbank)."));
    QStringList codes;
    for (const FederalState state : allFederalStates())
        codes << federalStateCode(state);
    parser.addOption(QCommandLineOption(
        QStringLiteral("state"),
        QStringLiteral("Das Bundesland der Firma, dessen Feiertage gelten: %1. Abgelehnt, "
                       "sobald ein Monat abgerechnet ist.")
            .arg(codes.join(QStringLiteral(", "))),
        QStringLiteral("XX")));
    parser.addOption(QCommandLineOption(QStringLiteral("company"),
                                        QStringLiteral("Der Name der Firma auf den "
                                                       "Stundenzetteln."),
                                        QStringLiteral("NAME")));
    // The text of REGEL is checked in run by Breaks::parse for the company; the fixed-minutes
    // limit shown in the help comes from Breaks::longestFixed.
    parser.addOption(QCommandLineOption(
        QStringLiteral("breaks"),
        QStringLiteral("Welche Pause ab --from von jedem Tag abgezogen wird: keine (Vorgabe), "
                       "gesetzlich (was das Arbeitszeitgesetz verlangt und keine gebuchte Pause "
                       "deckt) oder eine feste Pause von MINUTEN (1 bis %1) abzüglich der "
                       "gebuchten. Abgelehnt ab einem Tag in oder vor einem abgerechneten Monat.")
            .arg(Breaks::longestFixed),
        QStringLiteral("REGEL")));
    parser.addOption(QCommandLineOption(QStringLiteral("from"),
                                        QStringLiteral("Der erste Tag der Pausenregel (auch "
                                                       "JJJJ-MM-TT)."),
                                        QStringLiteral("TT.MM.JJJJ")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("vacation-expiry"),
        QStringLiteral("Der letzte Tag, an dem Resturlaub aus dem Vorjahr genommen werden kann, "
                       "etwa 31.03. (so das Gesetz, auch die Vorgabe); danach verfällt, was "
                       "übrig ist. \"keiner\": Resturlaub verfällt nicht. Gilt ab --from-year; "
                       "abgelehnt, wo ein Monat ab jenem Jahr abgerechnet ist."),
        QStringLiteral("TT.MM.|keiner")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("place"),
        QStringLiteral("Die Feiertage, die das Bundesland nur in manchen Orten kennt und die am "
                       "Ort der Firma gelten, durch Kommas getrennt: in BY mariae-himmelfahrt "
                       "(Gemeinden mit überwiegend katholischer Bevölkerung, etwa München), "
                       "friedensfest (nur Stadt Augsburg); in SN und TH fronleichnam (die "
                       "Gemeinden, die ihn halten); \"keine\": keiner. Gilt ab --from-year; "
                       "abgelehnt, wo ein Monat ab jenem Jahr abgerechnet ist."),
        QStringLiteral("FEIERTAGE|keine")));
    parser.addOption(
        QCommandLineOption(QStringLiteral("from-year"),
                           QStringLiteral("Das Jahr, ab dem --vacation-expiry oder --place gilt."),
                           QStringLiteral("JJJJ")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("datev-consultant"),
        QStringLiteral("Die Beraternummer des Steuerberaters bei DATEV (4 bis 7 Ziffern); "
                       "\"keine\" nimmt sie weg. Mit ihr und der Mandantennummer schreibt der "
                       "Lohnexport die Dateien für DATEV LODAS und Lohn und Gehalt, und "
                       "Personalnummern haben höchstens fünf Ziffern."),
        QStringLiteral("N|keine")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("datev-client"),
        QStringLiteral("Die Mandantennummer der Firma bei DATEV (1 bis 5 Ziffern); \"keine\" "
                       "nimmt sie weg."),
        QStringLiteral("N|keine")));
    {
        QStringList keys;
        // The keys shown in the help come from the same list of figures that printPayrollSettings
        // walks through.
        for (const PayrollSettings::Figure &figure : PayrollSettings::figures())
            keys << figure.key;
        parser.addOption(QCommandLineOption(
            QStringLiteral("lohnart"),
            QStringLiteral("Die Lohnart (1 bis 4 Ziffern), unter der eine Zahl in die Dateien für "
                           "DATEV und Lexware geht, etwa stunden=1000; ZAHL=keine nimmt sie weg. "
                           "Mehrere durch Kommas getrennt: stunden=1000,urlaub-tage=1200. "
                           "Zahlen: %1. Eine Zahl ohne Lohnart überträgt der "
                           "Lohnexport nicht und nennt sie.")
                .arg(keys.join(QStringLiteral(", "))),
            QStringLiteral("ZAHL=NR,...")));
    }
    parser.addOption(QCommandLineOption(QStringLiteral("reason"),
                                        QStringLiteral("Warum die Einstellung geändert wird "
                                                       "(ohne: \"Einstellung geändert\")."),
                                        QStringLiteral("TEXT")));
}

void SettingsCommand::run(const QCommandLineParser &parser, QTextStream &out) const
{
    const DatabaseTarget target = DatabaseOptions::target(parser, anyDatabase);
    const bool zone = parser.isSet(timeZoneName);
    const bool state = parser.isSet(QStringLiteral("state"));
    const bool company = parser.isSet(QStringLiteral("company"));
    const bool breaks = parser.isSet(QStringLiteral("breaks"));
    const bool expiry = parser.isSet(QStringLiteral("vacation-expiry"));
    const bool place = parser.isSet(QStringLiteral("place"));
    // Checked before anything else: --from is meaningful only as the first day of a --breaks rule.
    if (parser.isSet(QStringLiteral("from")) && !breaks)
        throw UsageError(QStringLiteral("--from gehört zu --breaks"));
    // Parsed before the mode is chosen, so a malformed payroll value is refused even before the
    // database is opened; an empty result means no payroll option was given.
    const QVector<PayrollSettings::Change> payroll = payrollChanges(parser);
    // No change option means show mode: stored settings, then break rules, account settings and
    // payroll settings, each as a name and value separated by a tab.
    if (!zone && !state && !company && !breaks && !expiry && !place && payroll.isEmpty()) {
        // In show mode --reason or --from-year would have nothing to apply to, so either one is
        // refused rather than ignored.
        if (parser.isSet(QStringLiteral("reason")) || parser.isSet(QStringLiteral("from-year")))
            throw UsageError(QStringLiteral("--reason und --from-year gehören zu einer Änderung "
                                            "(--timezone, --state, --company, --breaks, "
                                            "--vacation-expiry, --place, --datev-consultant, "
                                            "--datev-client, --lohnart)"));
        const AdminConnection connection(target);
        const auto settings = Settings::all(connection.database());
        for (const auto &setting : settings)
            out << setting.first << '\t' << setting.second << '\n';
        // Each company break rule is printed with its first day, in the form with the weekday.
        for (const BreakRuleEntry &entry : BreakRules::company(connection.database()))
            out << QStringLiteral("Pausenregel ab %1\t%2\n")
                       .arg(OfficeTime::dateText(entry.validFrom, OfficeTime::DateForm::Weekday),
                            Breaks::text(entry.rule));
        printAccountSettings(connection.database(), out);
        printPayrollSettings(connection.database(), out);
        return;
    }
    std::optional<int> fromYear;
    // --from-year is required with --vacation-expiry or --place. "2026" passes; "26" converts to a
    // number but fails the length check; "20x6" fails the conversion.
    if (expiry || place) {
        const QString text = requiredValue(parser, QStringLiteral("from-year"));
        bool ok = false;
        fromYear = text.toInt(&ok);
        if (!ok || text.size() != 4)
            throw UsageError(QStringLiteral("--from-year '%1' ist kein Jahr (JJJJ)").arg(text));
    } else if (parser.isSet(QStringLiteral("from-year"))) {
        throw UsageError(QStringLiteral("--from-year gehört zu --vacation-expiry oder --place"));
    }
    std::optional<DayOfYear> lastDay;
    if (expiry) {
        const QString text = requiredValue(parser, QStringLiteral("vacation-expiry"));
        // "keiner", in any case, leaves lastDay empty, meaning no expiry; any other text must
        // parse as a day, otherwise the option is refused.
        if (text.compare(QStringLiteral("keiner"), Qt::CaseInsensitive) != 0) {
            lastDay = DayOfYear::parse(text);
            if (!lastDay)
                throw UsageError(QStringLiteral("--vacation-expiry '%1' ist kein Tag, den jedes "
                                                "Jahr hat (TT.MM., etwa 31.03.), und nicht "
                                                "\"keiner\"")
                                     .arg(text));
        }
    }
    // Kept as raw text: the keys depend on the company's state, which is read only once the
    // connection is open.
    const QString placeText = place ? requiredValue(parser, QStringLiteral("place")) : QString();
    // Every value is read before anything changes.
    const QString newZone = zone ? TimeZoneOption::value(parser) : QString();
    std::optional<FederalState> newState;
    if (state) {
        const QString code = requiredValue(parser, QStringLiteral("state"));
        newState = federalStateFromCode(code);
        if (!newState) {
            QStringList codes;
            for (const FederalState known : allFederalStates())
                codes << federalStateCode(known);
            throw UsageError(QStringLiteral("--state '%1' ist kein Bundesland (%2)")
                                 .arg(code, codes.join(QStringLiteral(", "))));
        }
    }
    const QString newName = company ? requiredValue(parser, QStringLiteral("company")) : QString();
    std::optional<BreakRuleEntry> newBreaks;
    if (breaks) {
        const QString text = requiredValue(parser, QStringLiteral("breaks"));
        // Parsed as a company rule; an empty result means neither "gesetzlich", "keine" nor a
        // minute count in range.
        const std::optional<BreakRule> rule = Breaks::parse(text, Breaks::Of::Company);
        if (!rule)
            throw UsageError(QStringLiteral("--breaks '%1' ist keine Pausenregel (gesetzlich, "
                                            "keine oder die Minuten einer festen Pause, 1 bis %2)")
                                 .arg(text)
                                 .arg(Breaks::longestFixed));
        // --breaks without --from is refused, since a rule needs its first day.
        if (!parser.isSet(QStringLiteral("from")))
            throw UsageError(QStringLiteral("Option --from fehlt: ab welchem Tag die Pausenregel "
                                            "gilt"));
        const QString day = requiredValue(parser, QStringLiteral("from"));
        // An unreadable day is refused with the text dateRefusal gives for it.
        const std::optional<QDate> from = OfficeTime::parseDate(day);
        if (!from)
            throw UsageError(QStringLiteral("--from ") + OfficeTime::dateRefusal(day));
        newBreaks = BreakRuleEntry {*from, *rule};
    }
    // Every change in this run is audited with this one reason; without --reason it is
    // "Einstellung geändert".
    const QString why = parser.isSet(QStringLiteral("reason"))
        ? requiredValue(parser, QStringLiteral("reason"))
        : QStringLiteral("Einstellung geändert");

    // Opened only after every option has been parsed and checked, so a usage error never touches
    // the database.
    const AdminConnection connection(target);
    CompanyChanges changes(connection.database(), m_context);
    // The changes run in this order: zone, state, name, breaks, vacation expiry, local holidays,
    // payroll. Each prints its line as soon as it returns.
    try {
        if (zone) {
            const QString before = changes.setTimeZone(newZone, why);
            out << QStringLiteral("Zeitzone: %1 -> %2\n").arg(before, newZone);
        }
        if (newState) {
            const std::optional<FederalState> before = changes.setState(*newState, why);
            out << QStringLiteral("Bundesland: %1 -> %2 (%3)\n")
                       .arg(before ? federalStateCode(*before) : QStringLiteral("(keins)"),
                            federalStateCode(*newState), federalStateName(*newState));
        }
        if (company) {
            const QString before = changes.setCompanyName(newName, why);
            out << QStringLiteral("Firmenname: %1 -> %2\n")
                       .arg(before.isEmpty() ? QStringLiteral("(keiner)") : before, newName);
        }
        if (newBreaks) {
            // setCompany returns the rule it replaced, if any, which is then shown as "(ersetzt
            // …)".
            const std::optional<BreakRuleEntry> before
                = BreakRuleChanges(connection.database(), m_context).setCompany(*newBreaks, why);
            out << QStringLiteral("Pausenregel ab %1: %2%3\n")
                       .arg(OfficeTime::dateText(newBreaks->validFrom,
                                                 OfficeTime::DateForm::Weekday),
                            Breaks::text(newBreaks->rule),
                            before ? QStringLiteral(" (ersetzt %1)").arg(Breaks::text(before->rule))
                                   : QString());
        }
        if (expiry) {
            // The rule pairs the starting year with lastDay; an empty lastDay stores "no expiry"
            // from that year on.
            changes.setVacationExpiry({*fromYear, lastDay}, why);
            out << QStringLiteral("Urlaubsverfall ab %1: %2\n")
                       .arg(*fromYear)
                       .arg(expiryText(lastDay));
        }
        if (place) {
            // The keys are the state's: read it once the database is open.
            const FederalState companyState = CompanySettings::requireState(connection.database());
            std::vector<LocalHoliday> kept;
            // "keine", in any case, leaves kept empty, so no local holiday applies from fromYear
            // on.
            if (placeText.compare(QStringLiteral("keine"), Qt::CaseInsensitive) != 0) {
                for (const QString &key : placeText.split(QLatin1Char(','))) {
                    const std::optional<LocalHoliday> holiday
                        = LocalHolidays::fromKey(companyState, key.trimmed());
                    // The message depends on the state: for one without local holidays it says so,
                    // otherwise it names the unknown key and lists the valid ones.
                    if (!holiday)
                        throw UsageError(
                            LocalHolidays::ofState(companyState).empty()
                                ? QStringLiteral("--place: in %1 gibt es keine Feiertage nur "
                                                 "mancher Orte")
                                      .arg(federalStateCode(companyState))
                                : QStringLiteral("--place: '%1' ist in %2 keiner (%3 oder "
                                                 "keine)")
                                      .arg(key.trimmed(), federalStateCode(companyState),
                                           placeKeys(companyState)));
                    kept.push_back(*holiday);
                }
            }
            changes.setLocalHolidays(*fromYear, kept, why);
            out << QStringLiteral("Ortsfeiertage ab %1: %2\n")
                       .arg(*fromYear)
                       .arg(LocalHolidays::namesText(kept));
        }
        // All payroll changes go through one call, which returns each change together with its
        // previous value; an empty value on either side prints as "(keine)".
        if (!payroll.isEmpty()) {
            const auto done
                = PayrollSettings::change(connection.database(), m_context, payroll, why);
            for (const auto &[one, before] : done)
                out << QStringLiteral("%1: %2 -> %3\n")
                           .arg(payrollSettingName(one.key),
                                before.isEmpty() ? QStringLiteral("(keine)") : before,
                                one.value.isEmpty() ? QStringLiteral("(keine)") : one.value);
        }
    } catch (const UncertainCommit &uncertain) {
        // An UncertainCommit from any of the changes above is replaced by what lookingAt returns
        // for the command name "zeiterfassung-admin settings".
        throw uncertain.lookingAt(QStringLiteral("zeiterfassung-admin settings"));
    }
}

QStringList ConfigCommand::words() const
{
    return {QStringLiteral("config")};
}

QString ConfigCommand::synopsis() const
{
    // --ini comes first because run requires it; the database is named with its password alone
    // (ownDatabase).
    return QStringLiteral("--ini DATEI ") + DatabaseOptions::synopsis(ownDatabase)
        + QStringLiteral(" [--ansprechpartner TEXT] [--nachtschicht STUNDEN]");
}

QString ConfigCommand::summary() const
{
    return QStringLiteral("Schreibt die Konfigurationsdatei, die der Stempeluhr ihre Datenbank "
                          "nennt (die Uhr liest die Datei neben sich, die wie das Programm heißt, "
                          "mit \".ini\"). Eine vorhandene Datei wird ersetzt.");
}

void ConfigCommand::addOptions(QCommandLineParser &parser) const
{
    parser.addOption(QCommandLineOption(
        QStringLiteral("ini"), QStringLiteral("Die Konfigurationsdatei, die geschrieben wird."),
        QStringLiteral("DATEI")));
    DatabaseOptions::add(parser, ownDatabase);
    parser.addOption(QCommandLineOption(
        QStringLiteral("ansprechpartner"),
        QStringLiteral("Bei wem sich Mitarbeiter melden sollen, wenn ein Datensatz seit einem "
                       "früheren Tag offen ist oder \"Geht\" kein Kommen findet (Vorgabe: "
                       "\"Ilka Torwegge oder Jost Brandl\")."),
        QStringLiteral("TEXT")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("nachtschicht"),
        QStringLiteral("Stunden, 1 bis 16: ein seit dem Vortag offener Datensatz gilt noch als "
                       "anwesend, solange sein Kommen weniger lange vor dem Start der Uhr liegt, "
                       "so dass eine Nachtschicht ihr Gehen bucht (Vorgabe 0: aus)."),
        QStringLiteral("STUNDEN")));
}

void ConfigCommand::run(const QCommandLineParser &parser, QTextStream &) const
{
    // Read first: without --ini there is no file to write, and requiredValue stops the command
    // here.
    const QString iniPath = requiredValue(parser, QStringLiteral("ini"));
    const DatabaseTarget target = DatabaseOptions::target(parser, ownDatabase);
    ClockSettings uhr;
    // Taken as given; when the option is absent, QCommandLineParser::value returns an empty
    // string.
    uhr.ansprechpartner = parser.value(QStringLiteral("ansprechpartner"));
    if (parser.isSet(QStringLiteral("nachtschicht"))) {
        const QString hours = parser.value(QStringLiteral("nachtschicht"));
        // The hours go to nightShiftHours as UTF-8 bytes; an empty result is refused with the
        // allowed range taken from ClockSettings::longestNightShift.
        const std::optional<int> read = nightShiftHours(hours.toUtf8());
        if (!read)
            throw UsageError(
                QStringLiteral("--nachtschicht nimmt ganze Stunden von 0 bis %1, nicht '%2'")
                    .arg(QString::number(ClockSettings::longestNightShift), hours));
        uhr.nachtschicht = *read;
    }
    // Encoded the way the clock decodes it again.
    ConfigurationFile::write(iniPath, storedPath(target.path).toUtf8(), target.password, uhr);
}

} // namespace

// Only SettingsCommand receives the context, because it is the only one of the four that records
// changes in the audit trail.
void addSetupCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<InitCommand>());
    tool.add(std::make_unique<UpgradeCommand>());
    tool.add(std::make_unique<SettingsCommand>(context));
    tool.add(std::make_unique<ConfigCommand>());
}

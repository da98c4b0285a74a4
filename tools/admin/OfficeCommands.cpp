/*
 * Defines the office commands `open`, `close`, `correct`, `history`, `present`, `report` and
 * `bookings`, and registers them with the tool. Each command derives from a local `OfficeCommand`
 * that holds a copy of the `ChangeContext` and reads its input with the file-local helpers. It
 * then opens an `AdminConnection` on the target from `--db` or `--ini`, runs its query or change
 * inside `connection.run`, and prints tab-separated lines only after that returns. The two
 * changes, `close` and `correct`, run through `inCommandWords`, so the office's `ReasonMissing`
 * and `StillOpen` refusals reach the user as `Failure`s naming `--reason` or the `close` command.
 */
#include "OfficeCommands.h"

#include "AdminConnection.h"
#include "AdminTool.h"
#include "Bookings.h"
#include "Closing.h"
#include "Correction.h"
#include "CsvExport.h"
#include "Failure.h"
#include "MonthReport.h"
#include "OfficeChecks.h"
#include "OfficeTime.h"
#include "OpenRecords.h"
#include "OutputFile.h"
#include "PdfTimesheet.h"
#include "Presence.h"
#include "Settings.h"
#include "ZeitenRecord.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

#include <functional>

namespace {

// Shared by the synopsis, the added options and every `DatabaseOptions::target` call below, so
// each command offers and reads the same database options.
constexpr auto sources = DatabaseOptions::Sources::DbOrIni;

// The options every office command shares, and the help lines they carry.
class OfficeCommand : public AdminCommand
{
public:
    // The context is copied into the command; close and correct pass it on to `Closing` and
    // `Correction`, while open and present take the current time from it.
    explicit OfficeCommand(const ChangeContext &context)
        : m_context(context)
    {
    }

protected:
    // Commands put their own positional argument and options around this text, e.g. "ID " before
    // it for close.
    QString databaseSynopsis() const { return DatabaseOptions::synopsis(sources); }
    void addDatabaseOptions(QCommandLineParser &parser) const
    {
        DatabaseOptions::add(parser, sources);
    }

    ChangeContext m_context;
};

void addValueOption(QCommandLineParser &parser, const QString &name, const QString &help,
                    const QString &value)
{
    // Every option added this way takes a value; `valueName` is only the placeholder the help
    // shows.
    parser.addOption(QCommandLineOption(name, help, value));
}

// The one record ID after the command word.
int recordId(const QCommandLineParser &parser)
{
    // No argument, more than one, non-numeric, overflowing or non-positive text all end in a
    // `UsageError`: "42" gives 42, while "0" and "4x" are refused.
    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("missing record ID"));
    if (arguments.size() > 1)
        throw UsageError(QStringLiteral("unexpected argument '%1'").arg(arguments.at(1)));
    bool ok = false;
    const int id = arguments.first().toInt(&ok);
    if (!ok || id <= 0)
        throw UsageError(QStringLiteral("'%1' is no record ID").arg(arguments.first()));
    return id;
}

// Used by the commands that take no positional argument; the first stray argument is quoted in the
// error.
void noArguments(const QCommandLineParser &parser)
{
    if (!parser.positionalArguments().isEmpty())
        throw UsageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
}

// An option that may be left out, but not given empty.
QString optionalValue(const QCommandLineParser &parser, const QString &option)
{
    return parser.isSet(option) ? requiredValue(parser, option) : QString();
}

// The option must be given, since `requiredValue` reads it. The parsed time is the double that
// `Closing` and `Correction` receive.
double timeValue(const QCommandLineParser &parser, const QString &option)
{
    const QString text = requiredValue(parser, option);
    const std::optional<double> value = OfficeTime::parse(text);
    if (!value)
        throw UsageError(
            QStringLiteral("--%1 '%2' is no time of the form YYYY-MM-DD HH:MM").arg(option, text));
    return *value;
}

// A left-out option gives `nullopt`, leaving that end of a range open; a given one must parse as a
// day or the command stops with a usage error.
std::optional<QDate> dateValue(const QCommandLineParser &parser, const QString &option)
{
    if (!parser.isSet(option))
        return std::nullopt;
    const QString text = parser.value(option);
    const std::optional<QDate> date = OfficeTime::parseDate(text);
    if (!date)
        throw UsageError(
            QStringLiteral("--%1 '%2' is no date of the form YYYY-MM-DD").arg(option, text));
    return date;
}

// The office refuses some changes in its own words; here they point at the option or the
// command that does it.
void inCommandWords(const std::function<void()> &change)
{
    try {
        change();
    } catch (const ReasonMissing &missing) {
        throw Failure(missing.message() + QStringLiteral(" (--reason)"));
    } catch (const StillOpen &open) {
        throw Failure(QStringLiteral("record %1 is open: book its missing departure with 'close'")
                          .arg(open.id()));
    }
}

// An employee whose id is 0 is taken as not found; the column then names the `maid` that was
// looked up, so the line is still printed.
QString nameOf(const Employee &employee, int maid)
{
    return employee.id != 0 ? employee.name()
                            : QStringLiteral("(no employee with ID %1)").arg(maid);
}

// Joins the day's flags in a fixed order. One open record plus over 10 hours gives "open record,
// over 10 hours", three open records give "3 open records", and a day with no flags gives an empty
// column.
QString englishFlags(const DayRow &day)
{
    QStringList flags;
    if (day.flags & DayRow::OpenRecord)
        flags << (day.openRecords == 1 ? QStringLiteral("open record")
                                       : QStringLiteral("%1 open records").arg(day.openRecords));
    if (day.flags & DayRow::DepartureBeforeArrival)
        flags << QStringLiteral("departure before arrival");
    if (day.flags & DayRow::Over10Hours)
        flags << QStringLiteral("over 10 hours");
    if (day.flags & DayRow::BreakUnder45)
        flags << QStringLiteral("break under 45 minutes");
    if (day.flags & DayRow::BreakUnder30)
        flags << QStringLiteral("break under 30 minutes");
    return flags.join(QStringLiteral(", "));
}

class OpenCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("open")}; }
    QString synopsis() const override { return databaseSynopsis(); }
    QString summary() const override
    {
        return QStringLiteral(
            "Lists the open records, oldest first: ID, logon, name, arrival, age in hours and "
            "minutes, and 'blocks the clock' for an employee's latest record from another day, "
            "'other day' for an older one.");
    }
    void addOptions(QCommandLineParser &parser) const override { addDatabaseOptions(parser); }
    // The query runs inside `connection.run` and printing starts only after it returns, so a
    // failing query prints nothing.
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        noArguments(parser);
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        QVector<OpenRecord> records;
        // Age and the `blocksClock` and `fromOtherDay` marks come from `OpenRecords::list`, which
        // is given the context's current time; this loop only prints them.
        connection.run(
            [&](const QSqlDatabase &db) { records = OpenRecords::list(db, m_context.now()); });
        for (const OpenRecord &open : records) {
            out << open.record.id << '\t' << open.employee.logon << '\t'
                << nameOf(open.employee, open.record.maid) << '\t'
                << OfficeTime::format(open.record.zeitkommt) << '\t'
                << OfficeTime::hoursMinutes(open.ageMinutes) << '\t'
                << (open.blocksClock        ? QStringLiteral("blocks the clock")
                        : open.fromOtherDay ? QStringLiteral("other day")
                                            : QStringLiteral("today"))
                << '\n';
        }
    }
};

class CloseCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("close")}; }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        // The help puts the ID first, ahead of the database options, matching the positional
        // argument added in `addOptions`.
        return QStringLiteral("ID ") + databaseSynopsis()
            + QStringLiteral(" --at \"YYYY-MM-DD HH:MM\" --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral("Books the missing departure of open record ID, so that the clock "
                              "opens for the employee again; the change goes to the audit trail.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("The open record."));
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("at"),
                       QStringLiteral("The departure, local time, not before the arrival."),
                       QStringLiteral("YYYY-MM-DD HH:MM"));
        addValueOption(parser, QStringLiteral("reason"),
                       QStringLiteral("Why the departure is booked by hand."),
                       QStringLiteral("TEXT"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        // All input is read and checked before the connection opens. A bad ID, a bad or missing
        // `--at` or a missing `--reason` stops the command without touching the database.
        const int id = recordId(parser);
        const double at = timeValue(parser, QStringLiteral("at"));
        const QString reason = requiredValue(parser, QStringLiteral("reason"));
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        // `connection.run` sits inside `inCommandWords`, so a `StillOpen` or `ReasonMissing` from
        // `Closing` comes out as a `Failure` naming `close` or `--reason`.
        inCommandWords([&] {
            connection.run(
                [&](const QSqlDatabase &db) { Closing(db, m_context).close(id, at, reason); });
        });
        // Reached only when the change returned without throwing.
        out << "record " << id << " closed at " << OfficeTime::format(at) << '\n';
    }
};

class CorrectCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("correct")}; }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ID ") + databaseSynopsis()
            + QStringLiteral(" [--arrival \"YYYY-MM-DD HH:MM\"] [--departure \"YYYY-MM-DD "
                             "HH:MM\"] --reason TEXT");
    }
    QString summary() const override
    {
        return QStringLiteral("Changes the booked arrival or departure of record ID; the old "
                              "value stays in the audit trail.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("The record."));
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("arrival"),
                       QStringLiteral("The new arrival, local time."),
                       QStringLiteral("YYYY-MM-DD HH:MM"));
        addValueOption(parser, QStringLiteral("departure"),
                       QStringLiteral("The new departure, local time."),
                       QStringLiteral("YYYY-MM-DD HH:MM"));
        addValueOption(parser, QStringLiteral("reason"), QStringLiteral("Why the time is changed."),
                       QStringLiteral("TEXT"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        // Each of `--arrival` and `--departure` is parsed only if given; a left-out one stays
        // `nullopt` when it reaches `Correction`.
        const int id = recordId(parser);
        std::optional<double> arrival;
        std::optional<double> departure;
        if (parser.isSet(QStringLiteral("arrival")))
            arrival = timeValue(parser, QStringLiteral("arrival"));
        if (parser.isSet(QStringLiteral("departure")))
            departure = timeValue(parser, QStringLiteral("departure"));
        // At least one side must be given. Giving neither is a usage error raised before the
        // reason is read or the database is opened.
        if (!arrival && !departure)
            throw UsageError(QStringLiteral("give --arrival, --departure or both"));
        const QString reason = requiredValue(parser, QStringLiteral("reason"));
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        inCommandWords([&] {
            connection.run([&](const QSqlDatabase &db) {
                // The correction uses the same context and the same `inCommandWords` rewording as
                // close.
                Correction(db, m_context).correct(id, arrival, departure, reason);
            });
        });
        out << "record " << id << " corrected\n";
    }
};

class HistoryCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("history")}; }
    bool takesArguments() const override { return true; }
    QString synopsis() const override { return QStringLiteral("ID ") + databaseSynopsis(); }
    QString summary() const override
    {
        return QStringLiteral(
            "Shows record ID as it stands, then its changes, oldest first: time of the change, "
            "user, column, old value, new value and reason.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("The record."));
        addDatabaseOptions(parser);
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        // Record, audit trail and time zone are all read in one `connection.run`, and the printing
        // below works only on these copies.
        const int id = recordId(parser);
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        std::optional<ZeitenRecord> record;
        QVector<AuditEntry> entries;
        QTimeZone zone;
        connection.run([&](const QSqlDatabase &db) {
            record = ZeitenRecords::find(db, id);
            entries = AuditTrail::history(db, id);
            zone = Settings::timeZone(db);
        });
        // There are three cases. The record exists; or it is gone but its trail ends in a Delete
        // entry; or neither holds, which is an error. A missing record with no trail, or with a
        // trail that does not end in Delete, therefore fails.
        if (record) {
            out << "record " << record->id << "\temployee " << record->maid << "\tarrival "
                << OfficeTime::format(record->zeitkommt) << "\tdeparture "
                << (record->open()         ? QStringLiteral("open")
                        : record->zeitgeht ? OfficeTime::format(*record->zeitgeht)
                                           : QStringLiteral("none"))
                << '\n';
        } else if (!entries.isEmpty() && entries.last().vorgang == AuditEntry::Delete) {
            // A deleted record lives on in the trail: its last rows hold its values.
            out << QStringLiteral("Datensatz %1 ist gelöscht\n").arg(id);
        } else {
            // The error is thrown before any trail row is printed, so nothing but the record line
            // can precede it.
            throw Failure(QStringLiteral("no record with ID %1").arg(id));
        }
        for (const AuditEntry &entry : entries) {
            // Only a null value shows as "(none)"; an empty but non-null value is printed empty.
            const auto shown = [](const QString &value) {
                return value.isNull() ? QStringLiteral("(none)") : value;
            };
            // Change times are rendered in the zone from `Settings::timeZone`. A Delete entry
            // shows a deletion mark in place of its new value, and a null reason gets its own
            // placeholder.
            out << AuditTrail::momentText(entry, zone) << '\t' << entry.who() << '\t'
                << entry.spalte << '\t' << shown(entry.alterWert) << " -> "
                << (entry.vorgang == AuditEntry::Delete ? QStringLiteral("(gelöscht)")
                                                        : shown(entry.neuerWert))
                << '\t' << (entry.grund.isNull() ? QStringLiteral("(ohne Grund)") : entry.grund)
                << '\n';
        }
    }
};

class PresentCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("present")}; }
    QString synopsis() const override { return databaseSynopsis(); }
    QString summary() const override
    {
        return QStringLiteral("Lists who is in now (latest record open since today): logon, "
                              "name and arrival.");
    }
    void addOptions(QCommandLineParser &parser) const override { addDatabaseOptions(parser); }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        noArguments(parser);
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        QVector<OpenRecord> present;
        connection.run(
            [&](const QSqlDatabase &db) { present = Presence::present(db, m_context.now()); });
        for (const OpenRecord &open : present)
            out << open.employee.logon << '\t' << open.employee.name() << '\t'
                << OfficeTime::format(open.record.zeitkommt) << '\n';
    }
};

class ReportCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("report")}; }
    QString synopsis() const override
    {
        return databaseSynopsis()
            + QStringLiteral(" --month YYYY-MM [--employee LOGON] [--csv FILE] [--pdf FILE]");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "The month's working time per employee and day: first arrival, last departure, "
            "worked time of the closed records, break, time over 8 hours and flags (open "
            "records, over 10 hours, too short a break), with totals. --csv writes it for a "
            "spreadsheet, --pdf as a timesheet of one page per employee.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("month"), QStringLiteral("The month."),
                       QStringLiteral("YYYY-MM"));
        addValueOption(parser, QStringLiteral("employee"),
                       QStringLiteral("Only this employee (default: everyone with records)."),
                       QStringLiteral("LOGON"));
        addValueOption(parser, QStringLiteral("csv"),
                       QStringLiteral("Schreibt den Monat auch als CSV-Datei; \"-\" schreibt "
                                      "sie statt der Liste auf die Standardausgabe."),
                       QStringLiteral("FILE"));
        addValueOption(parser, QStringLiteral("pdf"),
                       QStringLiteral("Schreibt den Monat auch als PDF-Stundenzettel; \"-\" "
                                      "schreibt ihn statt der Liste auf die Standardausgabe."),
                       QStringLiteral("FILE"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        noArguments(parser);
        // `--month` is required and must parse as a month in the form YYYY-MM before anything else
        // is read.
        const QString monthText = requiredValue(parser, QStringLiteral("month"));
        const std::optional<QDate> month = OfficeTime::parseMonth(monthText);
        if (!month)
            throw UsageError(
                QStringLiteral("--month '%1' is no month of the form YYYY-MM").arg(monthText));
        // Each is empty when left out, so an empty string below means "no such file".
        const QString csv = optionalValue(parser, QStringLiteral("csv"));
        const QString pdf = optionalValue(parser, QStringLiteral("pdf"));
        // A file written to standard output is all that goes there, so that
        // "report --csv - > märz.csv" gives the file alone.
        const bool csvToOutput = !csv.isEmpty() && OutputFile::isStandardOutput(csv);
        const bool pdfToOutput = !pdf.isEmpty() && OutputFile::isStandardOutput(pdf);
        // Only one output can own standard output; both set to "-" is refused before any database
        // work.
        if (csvToOutput && pdfToOutput)
            throw UsageError(QStringLiteral("--csv und --pdf können nicht beide auf die "
                                            "Standardausgabe schreiben"));
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        MonthReportData report;
        connection.run([&](const QSqlDatabase &db) {
            // `--employee` is read here; left out it is empty, and per the option's help the
            // report then covers everyone with records.
            report
                = MonthReport::build(db, *month, optionalValue(parser, QStringLiteral("employee")));
        });
        // Both files are written from the same report after the connection work is done.
        if (!csv.isEmpty())
            CsvExport::write(csv, report);
        if (!pdf.isEmpty())
            PdfTimesheet::write(pdf, report);
        // The listing is printed unless one file went to standard output. `--csv a.csv` alone
        // writes the file and prints the listing, while `--csv -` prints only the CSV.
        if (!csvToOutput && !pdfToOutput)
            print(report, out);
    }

private:
    // Prints one header line per employee (logon, name, month) and one indented line per day. It
    // ends with an indented total line of worked time, time over 8 hours, work days, flagged days
    // and open records.
    static void print(const MonthReportData &report, QTextStream &out)
    {
        for (const EmployeeMonth &month : report.employees) {
            out << month.employee.logon << '\t' << month.employee.name() << '\t'
                << OfficeTime::isoMonth(report.month) << '\n';
            for (const DayRow &day : month.days) {
                // Days and departures use the ISO form here, matching the YYYY-MM-DD form the
                // options take.
                out << "  " << OfficeTime::dateText(day.date, OfficeTime::DateForm::Iso) << '\t'
                    << OfficeTime::timeOfDay(day.firstArrival) << '\t'
                    << day.departureText(OfficeTime::DateForm::Iso) << '\t'
                    << OfficeTime::hoursMinutes(day.workedMinutes) << '\t' << "break "
                    << OfficeTime::hoursMinutes(day.breakMinutes) << '\t' << englishFlags(day)
                    << '\n';
            }
            out << "  total\t" << OfficeTime::hoursMinutes(month.workedMinutes) << " hours\t"
                << OfficeTime::hoursMinutes(month.over8Minutes) << " over 8 hours\t"
                << month.workDays << " days\t" << month.flaggedDays << " flagged\t"
                << month.openRecords << " open\n";
        }
    }
};

class BookingsCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("bookings")}; }
    QString synopsis() const override
    {
        return databaseSynopsis()
            + QStringLiteral(" [--employee LOGON] [--from YYYY-MM-DD] [--to YYYY-MM-DD]");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Lists the raw records by arrival: ID, logon, name, arrival, departure, 'open' or "
            "'closed', the two corrections and the two remarks, separated by tabs.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("employee"), QStringLiteral("Only this employee."),
                       QStringLiteral("LOGON"));
        addValueOption(parser, QStringLiteral("from"),
                       QStringLiteral("Arrivals on or after this day."),
                       QStringLiteral("YYYY-MM-DD"));
        addValueOption(parser, QStringLiteral("to"),
                       QStringLiteral("Arrivals on or before this day."),
                       QStringLiteral("YYYY-MM-DD"));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        noArguments(parser);
        BookingFilter filter;
        // `optionalValue` leaves the logon empty when `--employee` is left out; `Bookings::list`
        // receives the filter as built here.
        filter.logon = optionalValue(parser, QStringLiteral("employee"));
        filter.from = dateValue(parser, QStringLiteral("from"));
        filter.to = dateValue(parser, QStringLiteral("to"));
        // A `--from` after `--to` is refused. Per the option help both ends include their day, so
        // equal days list a single day.
        if (filter.from && filter.to && *filter.from > *filter.to)
            throw UsageError(QStringLiteral("--from lies after --to"));
        const AdminConnection connection(DatabaseOptions::target(parser, sources));
        QVector<Booking> bookings;
        connection.run([&](const QSqlDatabase &db) { bookings = Bookings::list(db, filter); });
        for (const Booking &booking : bookings) {
            const ZeitenRecord &r = booking.record;
            // Tabs and line breaks in a remark would shift the columns of the listing.
            const auto flat = [](QString text) {
                return text.replace(QLatin1Char('\t'), QLatin1Char(' '))
                    .replace(QLatin1Char('\n'), QLatin1Char(' '))
                    .replace(QLatin1Char('\r'), QLatin1Char(' '));
            };
            out << r.id << '\t' << booking.employee.logon << '\t'
                << nameOf(booking.employee, r.maid) << '\t' << OfficeTime::format(r.zeitkommt)
                << '\t' << (r.zeitgeht && !r.open() ? OfficeTime::format(*r.zeitgeht) : QString())
                << '\t' << (r.open() ? "open" : "closed") << '\t' << r.korrekturKommt << '\t'
                << r.korrekturgeht << '\t' << flat(r.bemerkung) << '\t' << flat(r.bemerkung2)
                << '\n';
        }
    }
};

} // namespace

// Registers the seven commands, each getting its own copy of the context through the
// `OfficeCommand` constructor.
void addOfficeCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<OpenCommand>(context));
    tool.add(std::make_unique<CloseCommand>(context));
    tool.add(std::make_unique<CorrectCommand>(context));
    tool.add(std::make_unique<HistoryCommand>(context));
    tool.add(std::make_unique<PresentCommand>(context));
    tool.add(std::make_unique<ReportCommand>(context));
    tool.add(std::make_unique<BookingsCommand>(context));
}

/*
 * Registers ten command-line commands that read and change the clock's time records, each an
 * OfficeCommand subclass that addRecordCommands adds to the tool with the shared ChangeContext.
 * The reading commands (open, history, present, report, bookings) open an AdminConnection, fill
 * locals inside the lambda given to connection.run and print only after run returns. The changing
 * commands (close, correct, add, split, delete) read and check all their arguments first, then
 * pass change a command text that looks up the result, together with a lambda that builds the
 * matching office class from the database and m_context. Each command writes its confirmation only
 * after change returns.
 */
#include "admin/RecordCommands.h"

#include "admin/AdminConnection.h"
#include "admin/AdminTool.h"
#include "admin/OfficeCommand.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/OutputFile.h"
#include "data/Settings.h"
#include "office/audit/AuditTrail.h"
#include "office/common/CompanyDay.h"
#include "office/common/OfficeTime.h"
#include "office/employees/Employees.h"
#include "office/records/Addition.h"
#include "office/records/Bookings.h"
#include "office/records/Closing.h"
#include "office/records/Correction.h"
#include "office/records/Deletion.h"
#include "office/records/OpenRecords.h"
#include "office/records/Presence.h"
#include "office/records/RecordChecks.h"
#include "office/records/Splitting.h"
#include "office/records/ZeitenRecord.h"
#include "office/reports/CsvExport.h"
#include "office/reports/MonthReport.h"
#include "office/reports/PdfTimesheet.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimeZone>

namespace {

// Lists every open record with its age; the age and the state text depend on m_context.now() and
// on the night-shift setting of the chosen database target, so the same data can list differently
// at another hour.
class OpenCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("open")}; }
    QString synopsis() const override { return databaseSynopsis(); }
    QString summary() const override
    {
        return QStringLiteral(
            "Listet die offenen Datensätze, älteste zuerst: ID, Anmeldename, Name, Kommen, Alter "
            "in Stunden und Minuten und 'sperrt die Uhr' für den letzten Datensatz eines "
            "Mitarbeiters von einem früheren Tag, 'Nachtschicht' für einen vom Vortag, den die "
            "Uhr nach [uhr] nachtschicht der Datei von --ini noch als anwesend zählt, 'späteres "
            "Kommen folgt' für einen, auf den ein späterer folgt, 'heute' und 'ausgetreten' für "
            "den eines "
            "Mitarbeiters, den die Uhr nach seinem Austritt nicht mehr kennt.");
    }
    void addOptions(QCommandLineParser &parser) const override { addDatabaseOptions(parser); }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        // The target is kept in a local because both the connection and the [uhr] nachtschicht
        // value passed to OpenRecords::list come from it.
        const DatabaseTarget database = target(parser);
        const AdminConnection connection(database);
        QVector<OpenRecord> records;
        // The records are only collected inside the lambda; printing waits until connection.run
        // has returned.
        connection.run([&](const QSqlDatabase &db) {
            records = OpenRecords::list(db, m_context.now(), database.uhr.nachtschicht);
        });
        // One tab-separated line per record: ID, logon, the name that nameFor gives for the
        // record's maid, arrival, age as hours and minutes, and the state text.
        for (const OpenRecord &open : records) {
            out << open.record.id << '\t' << open.employee.logon << '\t'
                << open.employee.nameFor(open.record.maid) << '\t'
                << OfficeTime::format(open.record.zeitkommt) << '\t'
                << OfficeTime::hoursMinutes(open.ageMinutes) << '\t' << open.stateText() << '\n';
        }
    }
};

// Books the missing departure of one open record; its run works the same way as those of correct,
// split and delete.
class CloseCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("close")}; }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ID ") + databaseSynopsis()
            + QStringLiteral(" --at \"%1\" --reason TEXT").arg(timeForm);
    }
    QString summary() const override
    {
        return QStringLiteral("Trägt das fehlende Gehen des offenen Datensatzes ID nach, so dass "
                              "die Uhr den Mitarbeiter wieder bucht; die Änderung kommt mit ihrem "
                              "Grund ins Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("Der offene Datensatz."));
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("at"),
                       QStringLiteral("Das Gehen, Ortszeit, nicht vor dem Kommen."), timeForm);
        addReasonOption(parser, QStringLiteral("Warum das Gehen von Hand gebucht wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        // ID, time and reason are all read before change is called, so any failure in reading them
        // comes before the database is touched.
        const int id = recordId(parser);
        const double at = timeValue(parser, QStringLiteral("at"));
        const QString why = reason(parser);
        // The record's ID is known beforehand, so "history ID" serves as the lookup text; Closing
        // gets m_context together with the reason for the audit trail.
        change(parser, QStringLiteral("history %1").arg(id),
               [&](const QSqlDatabase &db) { Closing(db, m_context).close(id, at, why); });
        // Prints the --at value as it was given, not a value read back from the database, e.g.
        // "Datensatz 42 geschlossen: Gehen " followed by the formatted time.
        out << QStringLiteral("Datensatz %1 geschlossen: Gehen %2\n")
                   .arg(QString::number(id), OfficeTime::format(at));
    }
};

// Changes the arrival, the departure or both of one record; the option left out is passed to
// Correction as an empty optional.
class CorrectCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("correct")}; }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
        return QStringLiteral("ID ") + databaseSynopsis()
            + QStringLiteral(" [--arrival \"%1\"] [--departure \"%1\"] --reason TEXT")
                  .arg(timeForm);
    }
    QString summary() const override
    {
        return QStringLiteral("Ändert das gebuchte Kommen oder Gehen des Datensatzes ID; der alte "
                              "Wert bleibt mit dem Grund im Änderungsprotokoll.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("Der Datensatz."));
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("arrival"),
                       QStringLiteral("Das neue Kommen, Ortszeit."), timeForm);
        addValueOption(parser, QStringLiteral("departure"),
                       QStringLiteral("Das neue Gehen, Ortszeit."), timeForm);
        addReasonOption(parser, QStringLiteral("Warum die Zeit geändert wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const int id = recordId(parser);
        const std::optional<double> arrival = optionalTime(parser, QStringLiteral("arrival"));
        const std::optional<double> departure = optionalTime(parser, QStringLiteral("departure"));
        // Giving neither time stops the command here with a usage error, before a reason is read
        // or a connection opened.
        if (!arrival && !departure)
            throw UsageError(QStringLiteral("--arrival, --departure oder beide angeben"));
        const QString why = reason(parser);
        change(parser, QStringLiteral("history %1").arg(id), [&](const QSqlDatabase &db) {
            Correction(db, m_context).correct(id, arrival, departure, why);
        });
        // The confirmation shows no times; "history ID" shows the old and new values.
        out << QStringLiteral("Datensatz %1 korrigiert\n").arg(id);
    }
};

// Adds a whole record for an employee named by logon rather than by ID; the new record's ID only
// becomes known inside the change.
class AddCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("add")}; }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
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
        const double arrival = timeValue(parser, QStringLiteral("arrival"));
        const std::optional<double> departure = optionalTime(parser, QStringLiteral("departure"));
        const QString remark = parser.value(QStringLiteral("remark"));
        const QString why = reason(parser);
        // ID and employee are filled inside the lambda and declared out here, so that the line
        // printed after change can use them.
        int id = 0;
        Employee employee;
        // The new record's ID is unknown until the answer comes: its employee's records of the
        // day show it.
        const QString day
            = OfficeTime::dateText(DateTimeValue::toDate(arrival), OfficeTime::DateForm::Numeric);
        // Built before change runs, from the arrival's day alone: for logon anna and day text D it
        // reads "bookings --employee anna --from D --to D", which lists the new record among that
        // day's records.
        const QString lookup
            = QStringLiteral("bookings --employee %1 --from %2 --to %2").arg(logon, day);
        change(parser, lookup, [&](const QSqlDatabase &db) {
            // The logon is looked up inside the same lambda as the addition, so both run within
            // the one change call.
            employee = Employees::byLogon(db, logon);
            id = Addition(db, m_context).add(employee.id, arrival, departure, remark, why);
        });
        // The period text is built from the arrival and departure as given; without --departure,
        // periodText receives an empty optional.
        out << QStringLiteral("Datensatz %1 angelegt: %2, %3\n")
                   .arg(QString::number(id), employee.name(),
                        RecordChecks::periodText(arrival, departure));
    }
};

// Splits one closed record at a break into two records; split returns the ID of the second one.
class SplitCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("split")}; }
    bool takesArguments() const override { return true; }
    QString synopsis() const override
    {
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
        const std::optional<double> resume = optionalTime(parser, QStringLiteral("resume"));
        const QString why = reason(parser);
        // Stays 0 unless split returns inside change.
        int second = 0;
        // The lookup is "history ID" of the original record, whose trail the summary says holds
        // the earlier changes.
        change(parser, QStringLiteral("history %1").arg(id), [&](const QSqlDatabase &db) {
            second = Splitting(db, m_context).split(id, at, resume, why);
        });
        // Without --resume the new record begins at --at, the same value_or rule as in the
        // summary: "--at 12:00" alone prints both the end and the new start as 12:00.
        out << QStringLiteral("Datensatz %1 endet jetzt %2; Datensatz %3 beginnt %4\n")
                   .arg(QString::number(id), OfficeTime::format(at), QString::number(second),
                        OfficeTime::format(resume.value_or(at)));
    }
};

// Removes one record; its values survive in the audit trail, which HistoryCommand still reads for
// a deleted ID.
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
        // "history ID" still works as the lookup after the deletion, because HistoryCommand prints
        // a deleted line when the record itself is gone.
        change(parser, QStringLiteral("history %1").arg(id),
               [&](const QSqlDatabase &db) { Deletion(db, m_context).remove(id, why); });
        out << QStringLiteral("Datensatz %1 gelöscht; 'history %1' zeigt seine Werte\n").arg(id);
    }
};

// Shows one record as it stands, or as deleted, and then its audit trail.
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
            "Zeigt den Datensatz ID, wie er steht, mit seinem Mitarbeiter, dann seine Änderungen, "
            "älteste zuerst: Zeitpunkt, wer, was geschah (\"Datensatz angelegt für Anna Berg\", "
            "\"Gehen gebucht\", \"Geht: alt -> neu\") und Grund. Ein "
            "gelöschter Datensatz lebt in seinen Änderungen fort.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("Der Datensatz."));
        addDatabaseOptions(parser);
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const int id = recordId(parser);
        const AdminConnection connection(target(parser));
        RecordHistory found;
        QTimeZone zone;
        // The history and the database's time zone are read in the same run; the zone, not the
        // local clock, is the one that printTrail receives for the moments of the entries.
        connection.run([&](const QSqlDatabase &db) {
            found = AuditTrail::recordHistory(db, id);
            zone = Settings::timeZone(db);
        });
        // An empty found.record marks a deleted record. Otherwise the departure column reads
        // "offen" for an open record, the formatted time when zeitgeht is set, and "(leer)" for a
        // closed record without zeitgeht.
        if (const std::optional<ZeitenRecord> &record = found.record) {
            out << QStringLiteral("Datensatz %1\t%2\tKommt %3\tGeht %4\n")
                       .arg(QString::number(id), found.employeeText(),
                            OfficeTime::format(record->zeitkommt),
                            record->open()         ? QStringLiteral("offen")
                                : record->zeitgeht ? OfficeTime::format(*record->zeitgeht)
                                                   : QStringLiteral("(leer)"));
        } else {
            out << QStringLiteral("Datensatz %1 ist gelöscht\t%2\n")
                       .arg(QString::number(id), found.employeeText());
        }
        // The trail prints in both branches, with the same employee text as the heading line.
        printTrail(found.entries, zone, out, found.employeeText());
    }
};

// Lists who is present now; it collects OpenRecord values like open does, but through
// Presence::present, and prints no ID and no age.
class PresentCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("present")}; }
    QString synopsis() const override { return databaseSynopsis(); }
    QString summary() const override
    {
        return QStringLiteral(
            "Listet, wer jetzt da ist, wie die Uhr es sieht (letzter Datensatz seit heute offen, "
            "oder seit dem Vortag in der Nachtschicht aus [uhr] der Datei von --ini): "
            "Anmeldename, Name und Kommen.");
    }
    void addOptions(QCommandLineParser &parser) const override { addDatabaseOptions(parser); }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const DatabaseTarget database = target(parser);
        const AdminConnection connection(database);
        QVector<OpenRecord> present;
        connection.run([&](const QSqlDatabase &db) {
            present = Presence::present(db, m_context.now(), database.uhr.nachtschicht);
        });
        // Prints name() rather than nameFor with the record's maid, as open does.
        for (const OpenRecord &open : present)
            out << open.employee.logon << '\t' << open.employee.name() << '\t'
                << OfficeTime::format(open.record.zeitkommt) << '\n';
    }
};

// The month report as a text list, a CSV file, a PDF timesheet or a combination of these,
// optionally with the office's changes.
class ReportCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("report")}; }
    QString synopsis() const override
    {
        return databaseSynopsis()
            + QStringLiteral(" --month %1 [--employee ANMELDENAME] [--csv DATEI] [--pdf DATEI] "
                             "[--changes]")
                  .arg(monthForm);
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Die Arbeitszeit des Monats je Mitarbeiter und Tag: erstes Kommen, letztes Gehen, "
            "Arbeitszeit der geschlossenen Datensätze, gebuchte Pause, Pausenabzug nach der "
            "Pausenregel, gezählte Zeit (mit den Stunden einer Abwesenheit nach Stunden) und "
            "Hinweise (offene Datensätze, über 10 Stunden, zu kurze Pause und was dafür abgezogen "
            "wurde, Ruhezeit unter 11 Stunden, Nacht-, Sonntags- und Feiertagsarbeit, Buchungen, "
            "die sich überschneiden und einmal zählen, ein Gehen über 24 Stunden nach dem Kommen, "
            "das nicht zählt, \"korrigiert\" für einen Tag, den das Büro geändert hat), mit "
            "Summen. Mit eingetragenem Bundesland und Arbeitszeitkonto auch Soll, Ist und Saldo "
            "je Tag, Abwesenheit oder Feiertag, und je Monat Übertrag, Saldo gesamt und Urlaub; "
            "im laufenden Monat Soll und Saldo bis heute, mit dem Soll des ganzen Monats. "
            "--csv schreibt ihn für eine Tabellenkalkulation, --pdf als Stundenzettel mit einer "
            "Seite je Mitarbeiter, jedem Tag des Monats und Unterschriftszeilen.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("month"), QStringLiteral("Der Monat (auch JJJJ-MM)."),
                       monthForm);
        addValueOption(parser, QStringLiteral("employee"),
                       QStringLiteral("Nur dieser Mitarbeiter (Vorgabe: jeder mit Buchungen)."),
                       QStringLiteral("ANMELDENAME"));
        addValueOption(parser, QStringLiteral("csv"),
                       QStringLiteral("Schreibt den Monat auch als CSV-Datei; \"-\" schreibt "
                                      "sie statt der Liste auf die Standardausgabe."),
                       QStringLiteral("DATEI"));
        addValueOption(parser, QStringLiteral("pdf"),
                       QStringLiteral("Schreibt den Monat auch als PDF-Stundenzettel; \"-\" "
                                      "schreibt ihn statt der Liste auf die Standardausgabe."),
                       QStringLiteral("DATEI"));
        parser.addOption(QCommandLineOption(
            QStringLiteral("changes"),
            QStringLiteral("Listet auch die Änderungen des Büros an den Datensätzen des Monats: "
                           "in der Liste, in der CSV-Datei (eine zweite Tabelle) und im PDF.")));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        // --month is required; when it cannot be parsed, the usage error joins "--month " with the
        // refusal text for what was given.
        const QString monthText = requiredValue(parser, QStringLiteral("month"));
        const std::optional<QDate> month = OfficeTime::parseMonth(monthText);
        if (!month)
            throw UsageError(QStringLiteral("--month ") + OfficeTime::monthRefusal(monthText));
        const QString csv = optionalValue(parser, QStringLiteral("csv"));
        const QString pdf = optionalValue(parser, QStringLiteral("pdf"));
        // With --changes every change is listed; without it the mode is Marked, which the same
        // value tells the list, the CSV and the PDF writers.
        const MonthReport::Changes changes = parser.isSet(QStringLiteral("changes"))
            ? MonthReport::Changes::Listed
            : MonthReport::Changes::Marked;
        // A file written to standard output is all that goes there, so that
        // "report --csv - > märz.csv" gives the file alone.
        const bool csvToOutput = !csv.isEmpty() && OutputFile::isStandardOutput(csv);
        // "-" for both would mix two files on one stream, so this is refused before any connection
        // is opened.
        const bool pdfToOutput = !pdf.isEmpty() && OutputFile::isStandardOutput(pdf);
        if (csvToOutput && pdfToOutput)
            throw UsageError(QStringLiteral("--csv und --pdf können nicht beide auf die "
                                            "Standardausgabe schreiben"));
        const AdminConnection connection(target(parser));
        MonthReportData report;
        connection.run([&](const QSqlDatabase &db) {
            // Today's company day is computed inside the run from the database and m_context, and
            // the report is built with it, along with the optional --employee filter.
            report
                = MonthReport::build(db, *month, optionalValue(parser, QStringLiteral("employee")),
                                     CompanyDay::today(db, m_context));
        });
        // The files are written only after the connection work has finished, from the same report
        // data that the list uses.
        if (!csv.isEmpty())
            CsvExport::write(csv, report, changes);
        if (!pdf.isEmpty())
            PdfTimesheet::write(pdf, report, changes);
        // The list is printed unless one of the files went to standard output: "--csv out.csv"
        // gives both the file and the list, while "--csv - --pdf out.pdf" writes the CSV to the
        // output, the PDF to the file, and no list.
        if (!csvToOutput && !pdfToOutput)
            print(report, changes, out);
    }

private:
    // Prints an account note first; when the account needs the federal state, the note points to
    // "settings --state".
    static void print(const MonthReportData &report, MonthReport::Changes changes, QTextStream &out)
    {
        if (report.accountNeedsState)
            out << QStringLiteral("Hinweis: %1 (settings --state)\n").arg(report.accountNote);
        else if (!report.accountNote.isEmpty())
            out << QStringLiteral("Hinweis: %1\n").arg(report.accountNote);
        // A report without employees prints emptyText once and the loop below does not run.
        if (report.employees.isEmpty())
            out << report.emptyText() << '\n';
        // The account's durations to the minute, as the worked time.
        const auto hours
            = [](qint64 seconds) { return OfficeTime::hoursMinutesOfSeconds(seconds); };
        for (const EmployeeMonth &month : report.employees) {
            out << month.employee.logon << '\t' << month.employee.name() << '\t'
                << OfficeTime::monthTitle(report.month) << '\n';
            // An employee without days gets the same text, indented under his heading line.
            if (month.days.isEmpty())
                out << "  " << report.emptyText() << '\n';
            for (const DayRow &day : month.days) {
                // On a day without worked time the four time columns stay empty but keep their
                // tabs, so the later columns line up with those of other days.
                const bool worked = day.showsWorkedTime();
                out << "  " << OfficeTime::dateText(day.date, OfficeTime::DateForm::Weekday) << '\t'
                    << day.arrivalText() << '\t' << day.departureText(OfficeTime::DateForm::Weekday)
                    << '\t' << (worked ? OfficeTime::hoursMinutes(day.workedMinutes) : QString())
                    << '\t'
                    << (worked
                            ? QStringLiteral("Pause ") + OfficeTime::hoursMinutes(day.breakMinutes)
                            : QString())
                    << '\t'
                    << (worked ? QStringLiteral("Abzug ")
                                + OfficeTime::hoursMinutes(day.deductedMinutes)
                               : QString())
                    << '\t'
                    << (worked ? QStringLiteral("gezählt ")
                                + OfficeTime::hoursMinutes(day.countedMinutes())
                               : QString())
                    << '\t';
                // The account's columns wherever the company's state lets it count.
                if (day.account) {
                    // A day the account does not count writes two tabs in place of Soll, Ist and
                    // Saldo, keeping the three columns before the day's name.
                    if (day.counted())
                        out << "Soll " << hours(day.account->soll) << "\tIst "
                            << hours(day.account->ist) << "\tSaldo " << hours(day.account->saldo);
                    else
                        out << "\t\t";
                    // Days without account data skip the account columns and the day's name
                    // altogether, so their notes follow right after the counted time.
                    out << '\t' << day.dayName() << '\t';
                }
                out << day.notes().join(QStringLiteral(", ")) << '\n';
            }
            // The month's sum line, followed by the totals text.
            out << "  Summe\t" << OfficeTime::hoursMinutes(month.workedMinutes) << " Std\t"
                << month.totalsText() << '\n';
            // The account, absence and working-time-law lines appear only for an employee whose
            // month has account data.
            if (month.account) {
                out << "  Konto\t" << month.accountText(hours) << '\n'
                    << "  Abwesenheiten\t" << month.absencesText() << '\n'
                    << "  Arbeitszeitgesetz\t" << month.lawText(hours) << '\n';
            }
            // In Marked mode the changes are not listed here; the list only shows them as listed
            // changes when --changes was given.
            if (changes == MonthReport::Changes::Listed)
                printChanges(month, report.zone, out);
        }
    }

    // One line per change: the day when it is valid, else empty, then the record ID, the moment of
    // first() in the report's zone, who, the description with the employee's text, and first()'s
    // reason.
    static void printChanges(const EmployeeMonth &month, const QTimeZone &zone, QTextStream &out)
    {
        // An employee without changes gets an explicit line, so that a missing list cannot be
        // mistaken for one left out.
        if (month.changes.isEmpty()) {
            out << QStringLiteral("  Keine Änderungen des Büros\n");
            return;
        }
        out << QStringLiteral("  Änderungen des Büros:\n");
        for (const OfficeChange &change : month.changes) {
            out << "    "
                << (change.day.isValid()
                        ? OfficeTime::dateText(change.day, OfficeTime::DateForm::Weekday)
                        : QString())
                << '\t' << QStringLiteral("Datensatz %1").arg(change.zeitenId) << '\t'
                << AuditTrail::momentText(change.first(), zone) << '\t' << change.first().who()
                << '\t' << change.description(AuditTrail::employeeText(month.employee)) << '\t'
                << change.first().reasonText() << '\n';
        }
    }
};

// Lists raw records, filtered by employee and by arrival date, in fixed columns meant for scripts.
class BookingsCommand : public OfficeCommand
{
public:
    using OfficeCommand::OfficeCommand;
    QStringList words() const override { return {QStringLiteral("bookings")}; }
    QString synopsis() const override
    {
        return databaseSynopsis()
            + QStringLiteral(" [--employee ANMELDENAME] [--from %1] [--to %1]").arg(dateForm);
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Listet die Datensätze roh, nach Kommen: ID, Anmeldename, Name, Kommen, Gehen, "
            "'open' oder 'closed', die beiden Korrekturen und die beiden Bemerkungen, durch "
            "Tabulatoren getrennt. Für Skripte bleiben die Spalten, wie sie sind: Zeiten als "
            "JJJJ-MM-TT HH:MM, offen als 'open', geschlossen als 'closed'.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("employee"),
                       QStringLiteral("Nur dieser Mitarbeiter."), QStringLiteral("ANMELDENAME"));
        addValueOption(parser, QStringLiteral("from"),
                       QStringLiteral("Kommen an diesem Tag oder später (auch JJJJ-MM-TT)."),
                       dateForm);
        addValueOption(parser, QStringLiteral("to"),
                       QStringLiteral("Kommen an diesem Tag oder früher (auch JJJJ-MM-TT)."),
                       dateForm);
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        BookingFilter filter;
        filter.logon = optionalValue(parser, QStringLiteral("employee"));
        // Either date may be left out; only when both are given are they compared below.
        filter.from = dateValue(parser, QStringLiteral("from"));
        filter.to = dateValue(parser, QStringLiteral("to"));
        // Equal dates are allowed and select a single day, as in the lookup that AddCommand
        // builds.
        if (filter.from && filter.to && *filter.from > *filter.to)
            throw UsageError(QStringLiteral("--from liegt nach --to"));
        const AdminConnection connection(target(parser));
        QVector<BookedRecord> bookings;
        connection.run([&](const QSqlDatabase &db) { bookings = Bookings::list(db, filter); });
        for (const BookedRecord &booking : bookings) {
            const ZeitenRecord &r = booking.record;
            // Tabs and line breaks in a remark would shift the columns of the listing, an
            // escape sequence would run in the terminal.
            const auto flat = [](const QString &text) { return Employees::printable(text); };
            // The departure column is empty for an open record even when zeitgeht holds a value,
            // and for a closed record without zeitgeht. The two correction columns are written as
            // they are, while logon, name and both remarks pass through flat.
            out << r.id << '\t' << flat(booking.employee.logon) << '\t'
                << flat(booking.employee.nameFor(r.maid)) << '\t'
                << OfficeTime::isoText(r.zeitkommt) << '\t'
                << (r.zeitgeht && !r.open() ? OfficeTime::isoText(*r.zeitgeht) : QString()) << '\t'
                << (r.open() ? "open" : "closed") << '\t' << r.korrekturKommt << '\t'
                << r.korrekturgeht << '\t' << flat(r.bemerkung) << '\t' << flat(r.bemerkung2)
                << '\n';
        }
    }
};

} // namespace

// Adds the ten commands in this order; each one is built with context, which its run reads as
// m_context.
void addRecordCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<OpenCommand>(context));
    tool.add(std::make_unique<CloseCommand>(context));
    tool.add(std::make_unique<CorrectCommand>(context));
    tool.add(std::make_unique<AddCommand>(context));
    tool.add(std::make_unique<SplitCommand>(context));
    tool.add(std::make_unique<DeleteCommand>(context));
    tool.add(std::make_unique<HistoryCommand>(context));
    tool.add(std::make_unique<PresentCommand>(context));
    tool.add(std::make_unique<ReportCommand>(context));
    tool.add(std::make_unique<BookingsCommand>(context));
}

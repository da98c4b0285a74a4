/*
 * Three admin commands on the working-time account: "account" prints a year's account month by
 * month for each employee, "review" prints the month-end check with its notes, and "payroll"
 * exports a month for payroll and settles it, or with --reopen removes the settlement. Each run
 * checks its options first, then computes inside AdminConnection::run or change, and prints only
 * after the database work has returned. account and payroll refuse a period that has not begun
 * anywhere, using CompanyDay::latestAnywhere of the context's current time, before opening the
 * database. The company's own day comes from the database afterwards.
 */
#include "admin/AccountCommands.h"

#include "admin/AccountCommand.h"
#include "admin/AdminConnection.h"
#include "admin/AdminTool.h"
#include "data/OutputFile.h"
#include "data/Settings.h"
#include "data/WallClock.h"
#include "office/account/AccountFigures.h"
#include "office/accountdb/SettledMonths.h"
#include "office/common/CompanyDay.h"
#include "office/common/OfficeTime.h"
#include "office/employees/Employees.h"
#include "office/reports/MonthReview.h"
#include "office/reports/Payroll.h"
#include "office/reports/YearReport.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

#include <optional>

namespace {

using AccountFigures::hours;

// "account" prints, for every employee with an account (or only the one given), a header line, the
// column names, the carried balance, one line per month and a year total. Employees without an
// account are named in a single line at the end.
class AccountYearCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override { return {QStringLiteral("account")}; }
    QString synopsis() const override
    {
        return databaseSynopsis()
            + QStringLiteral(" --year JJJJ [--employee ANMELDENAME] [--surcharges]");
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Das Arbeitszeitkonto des Jahres Monat für Monat je Mitarbeiter: Soll, Ist, Saldo "
            "des Monats, Saldo gesamt (mit dem Übertrag), Urlaubstage, Resturlaub, "
            "Krankheitstage, Nacht-, Sonntags- und Feiertagsstunden und Hinweise, dann das Jahr; "
            "Stunden mit Dezimalkomma. Im laufenden Jahr bis zum laufenden Monat, der sein Soll "
            "bis heute zählt (heute eingeschlossen; das Soll des ganzen Monats steht unter "
            "Hinweise). Monate vor dem Kontobeginn und ab dem Austritt bleiben leer (\"vor "
            "Kontobeginn\", \"nach Austritt\"). Mit --surcharges stehen statt Soll bis Feiertag "
            "die Stunden der steuerfreien Zuschläge nach § 3b EStG: Nacht 25 % (20 bis 6 Uhr), "
            "Nacht 40 % (0 bis 4 Uhr, wo die Arbeit vor 0 Uhr begann), Sonntag 50 %, Feiertag "
            "125 % (gesetzliche Feiertage, 31.12. ab 14 Uhr) und Feiertag 150 % (24.12. ab 14 "
            "Uhr, 25. und 26.12., 1. Mai).");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("year"), QStringLiteral("Das Jahr."),
                       QStringLiteral("JJJJ"));
        addValueOption(parser, QStringLiteral("employee"),
                       QStringLiteral("Nur dieser Mitarbeiter (Vorgabe: jeder mit Konto)."),
                       QStringLiteral("ANMELDENAME"));
        parser.addOption(QCommandLineOption(
            QStringLiteral("surcharges"),
            QStringLiteral("Die Stunden der steuerfreien Zuschläge statt Soll bis Feiertag.")));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        // The year is mandatory here, and the refusals of malformed and missing years come from
        // requiredYear.
        const int year = requiredYear(parser);
        const bool surcharges = parser.isSet(QStringLiteral("surcharges"));
        const QString logon = optionalValue(parser, QStringLiteral("employee"));
        // A year that has not begun anywhere is refused before the database is asked; one
        // that has not begun in the company's zone, once the database has told it.
        YearReport::lastMonth(year, CompanyDay::latestAnywhere(m_context.now()));
        const AdminConnection connection(target(parser));
        AccountBook book;
        QDate today;
        connection.run([&](const QSqlDatabase &db) {
            // today is the company's day as the database's time zone gives it. It is passed to the
            // report, which uses it to decide how far the current year runs, and later to the
            // month and year notes.
            today = CompanyDay::today(db, m_context);
            // An empty --employee passes nullopt, so the report covers every employee.
            book = YearReport::compute(db, year, today,
                                       logon.isEmpty()
                                           ? std::nullopt
                                           : std::optional<int>(Employees::byLogon(db, logon).id));
        });
        QStringList without;
        // Employees without an account are not printed one by one but gathered for the closing
        // line.
        for (const EmployeeAccountOf &of : book.employees) {
            if (!of.hasAccount()) {
                without << employeeText(of.employee.employee);
                continue;
            }
            print(of, year, today, surcharges, out);
        }
        // With --employee, the closing text is withoutAccountText for the first employee of the
        // book. Without it, every employee lacking an account is joined into one comma-separated
        // line.
        if (!logon.isEmpty() && !without.isEmpty())
            out << YearReport::withoutAccountText(book.employees.front().employee.employee) << '\n';
        else if (!without.isEmpty())
            out << QStringLiteral("Ohne Arbeitszeitkonto (keine Sollstunden, kein Anfangssaldo): "
                                  "%1\n")
                       .arg(without.join(QStringLiteral(", ")));
    }

private:
    // Prints one employee: login, name, year and span texts on the first line, then the indented
    // column names (the surcharge set or the normal set), the carried balance, the months and the
    // year total.
    static void print(const EmployeeAccountOf &of, int year, const QDate &today, bool surcharges,
                      QTextStream &out)
    {
        const Employee &employee = of.employee.employee;
        out << employee.logon << '\t' << employee.name() << '\t' << year << '\t'
            << YearReport::spanTexts(of).join(QLatin1Char('\t')) << '\n'
            << "  "
            << (surcharges ? YearReport::surchargeColumns() : YearReport::columns())
                   .join(QLatin1Char('\t'))
            << '\n';
        // The total is the last entry of years. Its carried value fills the Übertrag line, and the
        // four tabs place that value in a column of the table below.
        const AccountYear &total = of.account.years.back();
        // The balance carried means nothing to the surcharges, which count each month anew.
        if (!surcharges)
            out << QStringLiteral("  Übertrag\t\t\t\t%1\n").arg(hours(total.carried));
        // Each month line starts with the name of the month's first day, followed by its figures
        // and its notes as judged against today.
        for (const AccountMonth &month : of.account.months) {
            out << "  " << YearReport::monthName(month.first) << '\t'
                << (surcharges ? YearReport::surchargeFigures(month) : YearReport::figures(month))
                       .join(QLatin1Char('\t'))
                << '\t' << YearReport::monthNotes(month, today).join(QStringLiteral(", ")) << '\n';
        }
        // The year line uses the same figure columns as the months, so its totals line up under
        // them.
        out << QStringLiteral("  Jahr %1\t").arg(year)
            << (surcharges ? YearReport::surchargeFigures(total) : YearReport::figures(total))
                   .join(QLatin1Char('\t'))
            << '\t' << YearReport::yearNotes(total, today).join(QStringLiteral(", ")) << '\n';
    }
};

// "review" prints the month-end check: a title, one figure line per employee with a count of
// notes, the notes themselves day by day beneath it, and a summary.
class ReviewCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override { return {QStringLiteral("review")}; }
    QString synopsis() const override
    {
        return databaseSynopsis() + QStringLiteral(" --month %1").arg(monthForm);
    }
    QString summary() const override
    {
        return QStringLiteral(
            "Der Monatsabschluss: je Mitarbeiter Soll, Ist, Saldo, Saldo gesamt, Urlaubs- und "
            "Krankheitstage des Monats (Stunden mit Dezimalkomma) und darunter, was vor der "
            "Lohnabrechnung zu klären ist, Tag für Tag: Arbeitstage ohne Buchung und "
            "Abwesenheit (bis gestern), offene Datensätze, ein Gehen über 24 Stunden nach dem "
            "Kommen oder in der Zukunft, Buchungen ohne Arbeitszeitkonto, sich überschneidende "
            "Buchungen, Tage über 10 Stunden, Ruhezeiten unter 11 Stunden, Konflikte der "
            "Abwesenheiten, Buchungen vor Kontobeginn oder nach dem Austritt und Soll ohne "
            "Stunden. payroll lehnt einen Monat mit Hinweisen ab, bis sie geklärt sind oder "
            "--accept-notes sie annimmt.");
    }
    void addOptions(QCommandLineParser &parser) const override
    {
        addDatabaseOptions(parser);
        addValueOption(parser, QStringLiteral("month"), QStringLiteral("Der Monat (auch JJJJ-MM)."),
                       monthForm);
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QDate month = requiredMonth(parser);
        const AdminConnection connection(target(parser));
        MonthReviewData review;
        connection.run([&](const QSqlDatabase &db) {
            // The review is built with the current time as a wall-clock value in the company's
            // time zone read from Settings. This lets it tell, for example, which days lie up to
            // yesterday.
            review = MonthReview::build(db, month,
                                        WallClock::at(m_context.now(), Settings::timeZone(db)));
        });
        out << review.title() << '\n'
            << QStringLiteral("Anmeldename\tName\tSoll\tIst\tSaldo\tSaldo gesamt\tUrlaub\tKrank\t"
                              "Hinweise\n");
        for (const ReviewEntry &entry : review.employees) {
            const Employee &employee = entry.employee.employee;
            out << employee.logon << '\t' << employee.name() << '\t';
            // An employee without figures gets five bare tabs, the same as the separators between
            // the six figures, so the note count still lands in the Hinweise column.
            if (const std::optional<AccountMonth> &figures = entry.month)
                out << QStringList {hours(figures->soll),
                                    hours(figures->ist),
                                    hours(figures->saldo),
                                    hours(figures->balance),
                                    AccountFigures::days(figures->halfDays(AbsenceKind::Urlaub)),
                                    AccountFigures::days(figures->halfDays(AbsenceKind::Krank))}
                           .join(QLatin1Char('\t'));
            else
                out << QStringLiteral("\t\t\t\t\t");
            // The Hinweise column holds only the number of notes. Each note follows on an indented
            // line, labelled with its day or with "Monat" when the note has no valid date.
            out << '\t' << entry.notes.size() << '\n';
            for (const ReviewNote &note : entry.notes)
                out << "  " << (note.date.isValid() ? dayText(note.date) : QStringLiteral("Monat"))
                    << '\t' << note.text() << '\n';
        }
        out << review.summary() << '\n';
    }
};

// "payroll" either reopens a settled month (--reopen with --reason) or exports the month as CSV or
// as an import file and settles it. The option combinations are checked before any database work.
class PayrollCommand : public AccountCommand
{
public:
    using AccountCommand::AccountCommand;
    QStringList words() const override { return {QStringLiteral("payroll")}; }
    QString synopsis() const override
    {
        return databaseSynopsis()
            + QStringLiteral(" --month %1 ((--csv DATEI | --file DATEI [--format "
                             "csv|lodas|lug|lexware]) [--accept-notes] | --reopen --reason TEXT)")
                  .arg(monthForm);
    }
    QString summary() const override
    {
        return QStringLiteral(
                   "Schreibt den Monat für die Lohnabrechnung als CSV-Datei, eine Zeile "
                   "je Mitarbeiter mit Konto, mit den Spalten %1 (Stunden mit zwei, "
                   "Tage mit einer Nachkommastelle, Dezimalkomma), und schließt den "
                   "Monat ab: was sein Soll oder seinen Saldo änderte (%2), wird dann "
                   "abgelehnt. Abgelehnt wird der Export, solange ein Datensatz des "
                   "Monats offen ist oder sein Gehen mehr als 24 Stunden nach dem "
                   "Kommen oder in der Zukunft liegt, und solange der Monatsabschluss "
                   "(review) Hinweise hat, die nicht mit --accept-notes angenommen sind. "
                   "Mit --format lodas, lug oder lexware schreibt er statt der CSV-Datei die "
                   "Importdatei für DATEV LODAS, DATEV Lohn und Gehalt oder Lexware "
                   "lohn+gehalt (Personalnummern und Lohnarten, siehe settings) und nennt, "
                   "was mangels Lohnart nicht übertragen wurde; fehlt einem Mitarbeiter die "
                   "Personalnummer, wird nichts abgeschlossen. "
                   "--reopen hebt den Abschluss wieder auf.")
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
        addValueOption(parser, QStringLiteral("file"),
                       QStringLiteral("Die Datei im Format von --format; \"-\" schreibt sie auf "
                                      "die Standardausgabe."),
                       QStringLiteral("DATEI"));
        addValueOption(parser, QStringLiteral("format"),
                       QStringLiteral("csv (Vorgabe: alle Zahlen, eigene Spalten), lodas (DATEV "
                                      "LODAS), lug (DATEV Lohn und Gehalt) oder lexware (Lexware "
                                      "lohn+gehalt)."),
                       QStringLiteral("FORMAT"));
        parser.addOption(QCommandLineOption(
            QStringLiteral("accept-notes"),
            QStringLiteral("Rechnet den Monat trotz der Hinweise des Monatsabschlusses ab; "
                           "offene und falsche Datensätze und Buchungen ohne Konto lehnt er "
                           "weiter ab.")));
        parser.addOption(QCommandLineOption(QStringLiteral("reopen"),
                                            QStringLiteral("Hebt den Abschluss des Monats auf.")));
        addReasonOption(parser, QStringLiteral("Warum der Abschluss aufgehoben wird."));
    }
    void run(const QCommandLineParser &parser, QTextStream &out) const override
    {
        const QDate month = requiredMonth(parser);
        // The reopen branch refuses every option of the export, so only --month and --reason
        // remain with it.
        if (parser.isSet(QStringLiteral("reopen"))) {
            if (parser.isSet(QStringLiteral("csv")) || parser.isSet(QStringLiteral("file"))
                || parser.isSet(QStringLiteral("format")))
                throw UsageError(QStringLiteral("entweder --csv (--file) oder --reopen angeben"));
            if (parser.isSet(QStringLiteral("accept-notes")))
                throw UsageError(QStringLiteral("--accept-notes gehört zu --csv"));
            const QString why = reason(parser);
            // Made again, the command says whether the month is open already.
            const QString lookup = QStringLiteral("payroll --month %1 --reopen --reason TEXT")
                                       .arg(month.toString(QStringLiteral("MM.yyyy")));
            change(parser, lookup, [&](const QSqlDatabase &db) {
                SettledMonths::reopen(db, m_context, month, why);
            });
            out << QStringLiteral("Der Abschluss von %1 ist aufgehoben\n")
                       .arg(OfficeTime::monthTitle(month));
            return;
        }
        // --reason belongs only to --reopen, and an export that is given one is refused.
        if (parser.isSet(QStringLiteral("reason")))
            throw UsageError(QStringLiteral("--reason gehört zu --reopen"));
        // Without --format the export is CSV. An unknown key is refused, listing the four keys.
        PayrollFormat format = PayrollFormat::Csv;
        if (parser.isSet(QStringLiteral("format"))) {
            const QString word = requiredValue(parser, QStringLiteral("format"));
            const std::optional<PayrollFormat> known = PayrollFormats::fromKey(word);
            if (!known)
                throw UsageError(QStringLiteral("--format '%1' gibt es nicht: csv, lodas, lug "
                                                "oder lexware")
                                     .arg(word));
            format = *known;
        }
        // --csv and --file exclude each other, and --csv only goes with the CSV format. --file
        // works with every format, csv included.
        if (parser.isSet(QStringLiteral("csv")) && parser.isSet(QStringLiteral("file")))
            throw UsageError(QStringLiteral("entweder --csv oder --file angeben"));
        if (parser.isSet(QStringLiteral("csv")) && format != PayrollFormat::Csv)
            throw UsageError(QStringLiteral("--csv schreibt die CSV-Datei; die Datei für "
                                            "--format %1 mit --file angeben")
                                 .arg(PayrollFormats::key(format)));
        // The target is --file when set, otherwise --csv. So when neither is given, requiredValue
        // is asked for --csv.
        const QString csv = requiredValue(
            parser,
            parser.isSet(QStringLiteral("file")) ? QStringLiteral("file") : QStringLiteral("csv"));
        // A month that has not begun anywhere is refused before the database is asked; one
        // that has not begun in the company's zone, by the export.
        Payroll::requireBegun(month, CompanyDay::latestAnywhere(m_context.now()));
        const AdminConnection connection(target(parser));
        Payroll::Export result;
        // --accept-notes accepts all notes of the review. Without it, the accepted set is empty.
        const Payroll::AcceptedNotes accepted = parser.isSet(QStringLiteral("accept-notes"))
            ? Payroll::AcceptedNotes::all()
            : Payroll::AcceptedNotes();
        const QString monthText = month.toString(QStringLiteral("MM.yyyy"));
        // Unsettled review notes arrive as NotesToSettle and are rethrown as a Failure that adds
        // the review command for the month and the --accept-notes option.
        try {
            connection.run([&](const QSqlDatabase &db) {
                result = Payroll::exportMonth(db, m_context, month, csv, accepted, {}, format);
            });
        } catch (const NotesToSettle &notes) {
            throw Failure(QStringLiteral("%1. Erst klären ('review --month %2') oder trotzdem "
                                         "abrechnen (--accept-notes)")
                              .arg(notes.message(), monthText));
        }
        // A file written to standard output is all that goes there.
        if (OutputFile::isStandardOutput(csv))
            return;
        // result.text(csv) reports what was written to the file. It is printed only when the file
        // is not standard output.
        out << result.text(csv) << '\n';
        // Accepted, the notes are counted, not listed again: `review` has them, day by day.
        if (result.data.review.noteCount() > 0)
            out << QStringLiteral("Angenommen: %1; siehe 'review --month %2'\n")
                       .arg(result.data.review.summary(), monthText);
    }
};

} // namespace

// The three commands share one context, which gives the login name for the audit trail and the
// current time.
void addAccountCommands(AdminTool &tool, const ChangeContext &context)
{
    tool.add(std::make_unique<AccountYearCommand>(context));
    tool.add(std::make_unique<ReviewCommand>(context));
    tool.add(std::make_unique<PayrollCommand>(context));
}

/*
 * Turns a MonthReportData into the bytes of a semicolon-separated spreadsheet file and hands them
 * to OutputFile. render writes one header line, then for each employee a row per listed day and a
 * totals row, and optionally a second table of office changes built by changeLines. Day rows get
 * empty total cells and the totals row gets totals(), so every row has as many cells as the
 * header. Free text such as names, logons, day names and notes passes through field before line
 * joins the cells.
 */
#include "office/reports/CsvExport.h"

#include "data/OutputFile.h"
#include "office/account/AccountFigures.h"
#include "office/common/OfficeTime.h"

#include <QStringList>

namespace CsvExport {

// Example: -5 becomes '-5, a;b becomes "a;b", say "x" becomes "say ""x""", and =a;b becomes
// "'=a;b". An empty text stays empty.
QString field(const QString &text)
{
    QString value = text;
    // A name that starts like a formula must stay a name in the spreadsheet.
    if (!value.isEmpty() && QStringLiteral("=+-@").contains(value.front()))
        value.prepend(QLatin1Char('\''));
    // Quoting comes after the apostrophe, so the apostrophe lands inside the quotes. Each quote
    // inside is doubled, which is how a quoted field in such a file holds a quote.
    if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"'))
        || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        value = QLatin1Char('"') + value.replace(QLatin1String("\""), QLatin1String("\"\""))
            + QLatin1Char('"');
    return value;
}

// Every line gets CR LF, the last one included. An empty list yields only the byte order mark.
QByteArray document(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

namespace {

constexpr auto form = OfficeTime::DateForm::Numeric;

// Joins the cells with semicolons and quotes nothing, so any cell that may hold a separator must
// already have passed through field. The line ends with CR LF.
QString line(const QStringList &fields)
{
    return fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}

// A header of eight columns, then one row per office change of each employee in report order. The
// date cell stays empty for a change whose day is invalid. The moment and the person come from the
// change's first entry, and description is given the employee's text.
QString changeLines(const MonthReportData &report)
{
    QString text
        = line({QStringLiteral("Mitarbeiter"), QStringLiteral("Anmeldename"),
                QStringLiteral("Datum"), QStringLiteral("Datensatz"), QStringLiteral("Geändert am"),
                QStringLiteral("Von"), QStringLiteral("Änderung"), QStringLiteral("Grund")});
    for (const EmployeeMonth &month : report.employees) {
        for (const OfficeChange &change : month.changes) {
            text += line({field(month.employee.name()), field(month.employee.logon),
                          change.day.isValid() ? OfficeTime::dateText(change.day, form) : QString(),
                          QString::number(change.zeitenId),
                          AuditTrail::momentText(change.first(), report.zone),
                          field(change.first().who()),
                          field(change.description(AuditTrail::employeeText(month.employee))),
                          field(change.first().grund)});
        }
    }
    return text;
}

// The month's totals, each in a cell of its own after the day's columns: counts as whole
// numbers, hours and days as AccountFigures writes them, so that a spreadsheet adds them up.
QStringList totalsHeader()
{
    return {QStringLiteral("Arbeitstage"),
            QStringLiteral("Tage mit Hinweis"),
            QStringLiteral("Offene Datensätze"),
            QStringLiteral("Korrigierte Tage"),
            QStringLiteral("Übertrag (Std)"),
            QStringLiteral("Saldo gesamt (Std)"),
            QStringLiteral("Urlaub im Monat (Tage)"),
            QStringLiteral("Urlaub im Jahr (Tage)"),
            QStringLiteral("Resturlaub (Tage)"),
            QStringLiteral("Krank (Tage)"),
            QStringLiteral("Sonderurlaub (Tage)"),
            QStringLiteral("Freizeitausgleich (Tage)"),
            QStringLiteral("Nachtarbeit (Std)"),
            QStringLiteral("Sonntagsarbeit (Std)"),
            QStringLiteral("Feiertagsarbeit (Std)"),
            QStringLiteral("Tage mit Ruhezeit unter 11 Std"),
            QStringLiteral("Unbezahlter Urlaub (Tage)"),
            QStringLiteral("Mutterschutz (Tage)"),
            QStringLiteral("Elternzeit (Tage)"),
            QStringLiteral("Dienstreise (Tage)"),
            QStringLiteral("Berufsschule (Tage)"),
            QStringLiteral("Stunden abwesend (Std)")};
}

// The totals of an employee's month; the account's stay empty without one, never a zero that
// payroll could take for one.
QStringList totals(const EmployeeMonth &month)
{
    using AccountFigures::days;
    using AccountFigures::hours;
    // The four counts are filled even without an account. The cells after them must follow
    // totalsHeader's order, so a new column goes in at the same position in both.
    QStringList cells {QString::number(month.workDays), QString::number(month.flaggedDays),
                       QString::number(month.openRecords), QString::number(month.correctedDays)};
    const std::optional<AccountMonth> &account = month.account;
    if (!account) {
        // Without an account, the row is padded with empty cells up to totalsHeader's size, so it
        // stays aligned with the header.
        while (cells.size() < totalsHeader().size())
            cells << QString();
        return cells;
    }
    // The year's vacation taken and remaining stay empty when the account has no vacation figure.
    // Absences go to days as half days, and rest violations are a plain count.
    cells << hours(account->carried) << hours(account->balance)
          << days(account->halfDays(AbsenceKind::Urlaub))
          << (account->vacation ? days(account->vacation->taken) : QString())
          << (account->vacation ? days(account->vacation->remaining) : QString())
          << days(account->halfDays(AbsenceKind::Krank))
          << days(account->halfDays(AbsenceKind::Sonderurlaub))
          << days(account->halfDays(AbsenceKind::Freizeitausgleich)) << hours(account->nightSeconds)
          << hours(account->sundaySeconds) << hours(account->holidaySeconds)
          << QString::number(account->restUnder11Hours)
          << days(account->halfDays(AbsenceKind::UnbezahlterUrlaub))
          << days(account->halfDays(AbsenceKind::Mutterschutz))
          << days(account->halfDays(AbsenceKind::Elternzeit))
          << days(account->halfDays(AbsenceKind::Dienstreise))
          << days(account->halfDays(AbsenceKind::Berufsschule)) << hours(account->away);
    return cells;
}

} // namespace

// The header has fourteen day columns followed by the totals columns.
QByteArray render(const MonthReportData &report, MonthReport::Changes changes)
{
    QString text
        = line(QStringList {QStringLiteral("Mitarbeiter"), QStringLiteral("Anmeldename"),
                            QStringLiteral("Datum"), QStringLiteral("Kommt"),
                            QStringLiteral("Geht"), QStringLiteral("Arbeitszeit (Std)"),
                            QStringLiteral("Pause (Std)"), QStringLiteral("Pausenabzug (Std)"),
                            QStringLiteral("Gezählt (Std)"), QStringLiteral("Soll (Std)"),
                            QStringLiteral("Ist (Std)"), QStringLiteral("Saldo (Std)"),
                            QStringLiteral("Abwesenheit/Feiertag"), QStringLiteral("Hinweise")}
               + totalsHeader());
    // Holds as many empty strings as the totals header has columns. It is appended to every day
    // row, so the totals columns stay empty there.
    const QStringList noTotals(totalsHeader().size());
    // The account's hours where the day or the month counts in the account; empty cells
    // otherwise, never a zero that payroll could take for one.
    const auto hours = [](qint64 seconds) { return AccountFigures::hours(seconds); };
    for (const EmployeeMonth &month : report.employees) {
        const QString name = field(month.employee.name());
        const QString logon = field(month.employee.logon);
        for (const DayRow &day : month.days) {
            // Worked, break, deducted and counted minutes appear only where showsWorkedTime holds.
            // Soll, Ist and Saldo appear only where counted holds.
            const bool counted = day.counted();
            text += line(
                QStringList {
                    name, logon, OfficeTime::dateText(day.date, form), day.arrivalText(),
                    day.departureText(form),
                    day.showsWorkedTime() ? OfficeTime::decimalHours(day.workedMinutes) : QString(),
                    day.showsWorkedTime() ? OfficeTime::decimalHours(day.breakMinutes) : QString(),
                    day.showsWorkedTime() ? OfficeTime::decimalHours(day.deductedMinutes)
                                          : QString(),
                    day.showsWorkedTime() ? OfficeTime::decimalHours(day.countedMinutes())
                                          : QString(),
                    counted ? hours(day.account->soll) : QString(),
                    counted ? hours(day.account->ist) : QString(),
                    counted ? hours(day.account->saldo) : QString(), field(day.dayName()),
                    field(day.notes().join(QStringLiteral(", ")))}
                + noTotals);
        }
        // In the totals row the date, arrival, departure, break and day name cells stay empty. The
        // account cells depend only on whether the month has an account. The notes cell reads
        // "Summe" with the month title.
        const bool counted = month.account.has_value();
        text += line(
            QStringList {name, logon, QString(), QString(), QString(),
                         OfficeTime::decimalHours(month.workedMinutes), QString(),
                         OfficeTime::decimalHours(month.deductedMinutes),
                         OfficeTime::decimalHours(month.countedMinutes()),
                         counted ? hours(month.account->soll) : QString(),
                         counted ? hours(month.account->ist) : QString(),
                         counted ? hours(month.account->saldo) : QString(), QString(),
                         QStringLiteral("Summe %1").arg(OfficeTime::monthTitle(report.month))}
            + totals(month));
    }
    // The last row already ends with CR LF, so this adds the empty line between the two tables.
    if (changes == MonthReport::Changes::Listed)
        text += QStringLiteral("\r\n") + changeLines(report);
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

void write(const QString &path, const MonthReportData &report, MonthReport::Changes changes)
{
    // render finishes before the write starts, so a failure while rendering never reaches
    // OutputFile::write.
    OutputFile::write(path, render(report, changes));
}

} // namespace CsvExport

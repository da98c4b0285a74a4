/*
 * Turns a month report into semicolon-separated text for a spreadsheet. It writes a header row,
 * then one row per day for each employee followed by that employee's sum row with the month's
 * counts. Every line ends in CRLF, and the bytes are UTF-8 with a byte order mark in front. Free
 * text goes through field, which keeps formulas from running and quotes any special characters.
 */
#include "CsvExport.h"

#include "OfficeTime.h"
#include "OutputFile.h"

#include <QStringList>

namespace CsvExport {

namespace {

QString field(const QString &text)
{
    QString value = text;
    // A name that starts like a formula must stay a name in the spreadsheet.
    if (!value.isEmpty() && QStringLiteral("=+-@").contains(value.front()))
        value.prepend(QLatin1Char('\''));
    // A semicolon, quote or line break would split the cell, so the whole value is quoted and
    // inner quotes are doubled: Mai "B" becomes "Mai ""B""".
    if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"'))
        || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        value = QLatin1Char('"') + value.replace(QLatin1String("\""), QLatin1String("\"\""))
            + QLatin1Char('"');
    return value;
}

// The numeric form is used for every date and time in the file.
constexpr auto form = OfficeTime::DateForm::Numeric;

QString line(const QStringList &fields)
{
    // The CRLF ends every line, the last one included.
    return fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}

} // namespace

QByteArray render(const MonthReportData &report)
{
    QString text = line({QStringLiteral("Mitarbeiter"), QStringLiteral("Anmeldename"),
                         QStringLiteral("Datum"), QStringLiteral("Kommt"), QStringLiteral("Geht"),
                         QStringLiteral("Arbeitszeit (Std)"), QStringLiteral("Pause (Std)"),
                         QStringLiteral("Über 8 Std"), QStringLiteral("Hinweise")});
    for (const EmployeeMonth &month : report.employees) {
        // Name and logon are escaped once per employee and then reused on each of that employee's
        // rows.
        const QString name = field(month.employee.name());
        const QString logon = field(month.employee.logon);
        for (const DayRow &day : month.days) {
            text += line({name, logon, OfficeTime::dateText(day.date, form),
                          OfficeTime::timeOnDay(day.firstArrival, day.date, form),
                          day.departureText(form), OfficeTime::decimalHours(day.workedMinutes),
                          OfficeTime::decimalHours(day.breakMinutes),
                          OfficeTime::decimalHours(day.over8Minutes()),
                          field(day.notes().join(QStringLiteral(", ")))});
        }
        QStringList notes;
        notes.append(QStringLiteral("Arbeitstage: %1").arg(month.workDays));
        if (month.flaggedDays > 0)
            notes.append(QStringLiteral("Tage mit Hinweis: %1").arg(month.flaggedDays));
        if (month.openRecords > 0)
            notes.append(QStringLiteral("offene Datensätze: %1").arg(month.openRecords));
        // In the sum row, the Datum column holds "Summe", and Kommt, Geht and Pause are left
        // empty.
        text += line({name, logon, QStringLiteral("Summe"), QString(), QString(),
                      OfficeTime::decimalHours(month.workedMinutes), QString(),
                      OfficeTime::decimalHours(month.over8Minutes),
                      field(notes.join(QStringLiteral(", ")))});
    }
    // The byte order mark lets a spreadsheet read the text, including the umlaut in "Über", as
    // UTF-8.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

void write(const QString &path, const MonthReportData &report)
{
    OutputFile::write(path, render(report));
}

} // namespace CsvExport

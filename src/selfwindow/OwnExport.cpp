/*
 * Gathers the signed-in employee's data copy and turns it into CSV or PDF bytes. `collect` loads
 * the employee record once and fills four tables in a fixed order: records, office changes,
 * absences and account. Each table builder sets a note when it has no rows or cannot compute its
 * figures. `csv` and `pdf` both walk the same tables in that order, and `write` renders completely
 * before handing the bytes to `OutputFile::write`. `pdf` needs a QGuiApplication and throws
 * Failure otherwise.
 */
#include "selfwindow/OwnExport.h"

#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/OutputFile.h"
#include "office/account/AccountFigures.h"
#include "office/accountdb/AccountBook.h"
#include "office/accountdb/AccountSettings.h"
#include "office/accountdb/CompanySettings.h"
#include "office/audit/AuditTrail.h"
#include "office/common/OfficeTime.h"
#include "office/employees/EmployeeChanges.h"
#include "office/records/Bookings.h"
#include "office/reports/CsvExport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

QString dayText(const QDate &date)
{
    return OfficeTime::dateText(date, OfficeTime::DateForm::Numeric);
}

QString hours(qint64 seconds)
{
    return AccountFigures::hours(seconds);
}

// Lists every record `Bookings::list` returns for the logon, one row each. The departure cell is
// empty while `zeitgeht` is unset. Only non-empty remarks are joined, so a record with `bemerkung`
// "Arzt" and an empty `bemerkung2` shows "Arzt", with no trailing " / ".
OwnCopy::Table recordsTable(const QSqlDatabase &db, const QString &logon)
{
    OwnCopy::Table table {QStringLiteral("Datensätze"),
                          {QStringLiteral("Datensatz"), QStringLiteral("Kommt"),
                           QStringLiteral("Geht"), QStringLiteral("Offen"),
                           QStringLiteral("Bemerkung")},
                          {}};
    BookingFilter filter;
    filter.logon = logon;
    for (const BookedRecord &booked : Bookings::list(db, filter)) {
        const ZeitenRecord &record = booked.record;
        QStringList remarks;
        for (const QString &remark : {record.bemerkung, record.bemerkung2}) {
            if (!remark.isEmpty())
                remarks.append(remark);
        }
        table.rows.append({QString::number(record.id), OfficeTime::format(record.zeitkommt),
                           record.zeitgeht ? OfficeTime::format(*record.zeitgeht) : QString(),
                           record.open() ? QStringLiteral("ja") : QStringLiteral("nein"),
                           remarks.join(QStringLiteral(" / "))});
    }
    // With no rows the note stands in; the CSV still prints the header line above it, while the
    // PDF prints only the heading and the note.
    if (table.rows.isEmpty())
        table.note = QStringLiteral("Keine Datensätze.");
    return table;
}

// Lists the office's changes of the employee's records. Each row shows the record id, the day
// (empty when the change names no valid day), the moment and author of the change's first entry in
// the company zone, the description, and that first entry's reason. The span ends two days after
// today.
OwnCopy::Table changesTable(const QSqlDatabase &db, const Employee &employee, const QDate &today)
{
    OwnCopy::Table table {QStringLiteral("Änderungen durch das Büro"),
                          {QStringLiteral("Datensatz"), QStringLiteral("Tag"),
                           QStringLiteral("Geändert am"), QStringLiteral("Von"),
                           QStringLiteral("Änderung"), QStringLiteral("Grund")},
                          {}};
    // The company's zone name from the settings is passed to QTimeZone as UTF-8 bytes; it is used
    // only to render each change's moment.
    const QTimeZone zone(CompanySettings::timeZone(db).toUtf8());
    // From the first day a date-time value names: a change may have moved a record anywhere.
    const QVector<OfficeChange> changes = AuditTrail::officeChanges(
        db, DateTimeValue::toDate(0).addYears(-100), today.addDays(2), employee.id);
    for (const OfficeChange &change : changes) {
        // Besides the employee's, the trail names records that counted on these days for
        // others before a change; the copy holds the employee's alone.
        if (change.maid != employee.id)
            continue;
        table.rows.append({QString::number(change.zeitenId),
                           change.day.isValid() ? dayText(change.day) : QString(),
                           AuditTrail::momentText(change.first(), zone), change.first().who(),
                           change.description(AuditTrail::employeeText(employee)),
                           change.first().grund});
    }
    if (table.rows.isEmpty())
        table.note = QStringLiteral("Das Büro hat keinen Ihrer Datensätze geändert.");
    return table;
}

// Lists all absences of the employee with no year filter, unlike `OwnTimes::absences`. Dates use
// the numeric form. In the fourth column "halber Tag" takes precedence over an hours value, and
// the cell is empty when neither is set.
OwnCopy::Table absencesTable(const QSqlDatabase &db, int maid)
{
    OwnCopy::Table table {QStringLiteral("Abwesenheiten"),
                          {QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("Art"),
                           QStringLiteral("Halber Tag/Stunden"), QStringLiteral("Grund")},
                          {}};
    for (const AbsenceEntry &entry : AccountSettings::absences(db, maid)) {
        const Absence &absence = entry.absence;
        table.rows.append({dayText(absence.from), dayText(absence.to),
                           absenceKindName(absence.kind),
                           absence.half        ? QStringLiteral("halber Tag")
                               : absence.hours ? AbsenceEntry::hoursText(*absence.hours)
                                               : QString(),
                           entry.reason});
    }
    if (table.rows.isEmpty())
        table.note = QStringLiteral("Keine Abwesenheiten eingetragen.");
    return table;
}

// Builds one row per month from the account's start month up to today's month. When the settings
// yield no start, the table gets only a note and no rows.
OwnCopy::Table accountTable(const QSqlDatabase &db, const EmployeeRecord &record,
                            const QDate &today)
{
    OwnCopy::Table table {
        QStringLiteral("Arbeitszeitkonto"),
        {QStringLiteral("Monat"), QStringLiteral("Soll (Std)"), QStringLiteral("Ist (Std)"),
         QStringLiteral("Saldo (Std)"), QStringLiteral("Übertrag (Std)"),
         QStringLiteral("Saldo gesamt (Std)"), QStringLiteral("Urlaub im Monat (Tage)"),
         QStringLiteral("Urlaubsanspruch (Tage)"), QStringLiteral("Resturlaub (Tage)")},
        {}};
    const std::optional<QDate> start
        = Account::start(AccountSettings::ofEmployee(db, record.employee.id));
    if (!start) {
        table.note = QStringLiteral("Für Sie führt das Büro kein Arbeitszeitkonto.");
        return table;
    }
    const QDate thisMonth(today.year(), today.month(), 1);
    // Takes whichever month comes first, so a start later than today still gives this month alone.
    // Example: start 2025-03-17 and today 2026-12-14 give 2025-03-01 to 2026-12-01.
    const QDate firstMonth = std::min(QDate(start->year(), start->month(), 1), thisMonth);
    try {
        const AccountBook book = AccountBook::compute(db, {record}, firstMonth, thisMonth,
                                                      Account::Detail::Months, today);
        // `front()` relies on the book holding an entry for the single record passed in.
        for (const AccountMonth &month : book.employees.front().account.months) {
            // Months outside `AccountSpan::Within` are skipped and give no row. The vacation
            // columns stay empty when a month carries no vacation balance.
            if (month.span != AccountSpan::Within)
                continue;
            table.rows.append(
                {OfficeTime::monthTitle(month.first), hours(month.soll), hours(month.ist),
                 hours(month.saldo), hours(month.carried), hours(month.balance),
                 AccountFigures::days(month.halfDays(AbsenceKind::Urlaub)),
                 month.vacation ? AccountFigures::days(month.vacation->entitlement) : QString(),
                 month.vacation ? AccountFigures::days(month.vacation->remaining) : QString()});
        }
    } catch (const Failure &failure) {
        // A Failure from the computation becomes the table's note, so the other three tables of
        // the copy are still produced.
        table.note = failure.message();
    }
    return table;
}

QString htmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// The record is loaded once and reused for the logon, the employee text, the changes and the
// account. `made` is `now` formatted through DateTimeValue.
OwnCopy OwnCopy::collect(const QSqlDatabase &db, const SelfService::OwnEmployee &employee,
                         const QDate &today, const QDateTime &now)
{
    const EmployeeRecord record = EmployeeRecords::load(db, employee.id);
    OwnCopy copy;
    copy.employee = AuditTrail::employeeText(record.employee);
    copy.made = OfficeTime::format(DateTimeValue::fromDateTime(now));
    copy.tables.append(recordsTable(db, record.employee.logon));
    copy.tables.append(changesTable(db, record.employee, today));
    copy.tables.append(absencesTable(db, employee.id));
    copy.tables.append(accountTable(db, record, today));
    return copy;
}

// Writes a title line with the employee and `made`, then for each table: an empty line, the title,
// the header, the rows, and finally the note if there is one. Every field, titles and notes
// included, passes through `CsvExport::field`, and fields on a line are joined with ';'.
QByteArray OwnCopy::csv() const
{
    QStringList lines;
    lines.append(
        CsvExport::field(QStringLiteral("Kopie meiner Daten: %1, Stand %2").arg(employee, made)));
    for (const Table &table : tables) {
        lines.append(QString());
        lines.append(CsvExport::field(table.title));
        QStringList header;
        for (const QString &column : table.header)
            header.append(CsvExport::field(column));
        lines.append(header.join(QLatin1Char(';')));
        for (const QStringList &row : table.rows) {
            QStringList fields;
            for (const QString &cell : row)
                fields.append(CsvExport::field(cell));
            lines.append(fields.join(QLatin1Char(';')));
        }
        if (!table.note.isEmpty())
            lines.append(CsvExport::field(table.note));
    }
    return CsvExport::document(lines);
}

QByteArray OwnCopy::pdf() const
{
    // Checked before any drawing, since QTextDocument and QPdfWriter need the GUI application's
    // fonts; without one the caller gets a Failure.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw Failure(QStringLiteral("Ein PDF zeichnet das Programm nur als QGuiApplication"));
    QString html = QStringLiteral("<h2>Kopie meiner Daten</h2><p>%1<br>Stand %2</p>")
                       .arg(htmlEscaped(employee), htmlEscaped(made));
    for (const Table &table : tables) {
        html += QStringLiteral("<h3>%1</h3>").arg(htmlEscaped(table.title));
        // A table without rows gets no HTML table at all, only its heading and, below, its note.
        if (!table.rows.isEmpty()) {
            html += QStringLiteral(
                "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr>");
            for (const QString &column : table.header)
                html += QStringLiteral("<th>%1</th>").arg(htmlEscaped(column));
            html += QStringLiteral("</tr>");
            for (const QStringList &row : table.rows) {
                html += QStringLiteral("<tr>");
                for (const QString &cell : row)
                    html += QStringLiteral("<td>%1</td>").arg(htmlEscaped(cell));
                html += QStringLiteral("</tr>");
            }
            html += QStringLiteral("</table>");
        }
        if (!table.note.isEmpty())
            html += QStringLiteral("<p>%1</p>").arg(htmlEscaped(table.note));
    }
    QTextDocument document;
    QFont font = document.defaultFont();
    // All text of the document is set to 8 point before the HTML is laid out, together with the
    // landscape A4 page and 12 mm margins set below.
    font.setPointSizeF(8);
    document.setDefaultFont(font);
    document.setHtml(html);
    // Drawn into memory: the file is replaced only by the finished PDF.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        writer.setTitle(QStringLiteral("Kopie meiner Daten"));
        writer.setCreator(QStringLiteral("zeiterfassung-meine"));
        document.print(&writer);
    }
    buffer.close();
    // An empty result becomes a Failure instead of an empty file.
    if (pdf.isEmpty())
        throw Failure(QStringLiteral("Das PDF lässt sich nicht zeichnen"));
    return pdf;
}

void OwnCopy::write(const QString &path, bool asPdf) const
{
    // The bytes are rendered first, so a Failure from `pdf()` is thrown before `OutputFile::write`
    // is called.
    OutputFile::write(path, asPdf ? pdf() : csv());
}

QString OwnCopy::defaultName(const QString &logon, const QDate &today, bool pdf)
{
    // The logon is used as given, and the date is in ISO form.
    return QStringLiteral("Zeiterfassung_Kopie_%1_%2.%3")
        .arg(logon, today.toString(Qt::ISODate),
             pdf ? QStringLiteral("pdf") : QStringLiteral("csv"));
}

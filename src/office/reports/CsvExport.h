#pragma once

#include "office/reports/MonthReport.h"

#include <QByteArray>
#include <QString>

// The monthly report as a file that a spreadsheet opens as it is: UTF-8 with a byte order
// mark, fields separated by semicolons, hours with a decimal comma, lines ended by CR LF.
// One row per employee and day (the days the report lists), then the employee's totals in a
// row of their own whose date cell stays empty, so that the date column holds dates alone,
// and whose notes say "Summe März 2026". Where the employee has a working-time account, each
// row holds Soll, Ist and Saldo. The month's further totals (working days, days with a note,
// the balance carried, vacation, the law's hours, ...) follow in columns of their own, each a
// number a spreadsheet adds up, empty in the days' rows and, for the account's, without one. With
// the changes listed, a second table follows after an empty line: the office's changes, one row
// each.
namespace CsvExport {

// A text as one field of such a file: quoted where it holds a semicolon, a quote or a line
// break, and with an apostrophe in front where it starts like a formula (= + - @), so that a
// spreadsheet never runs a name.
QString field(const QString &text);
// The lines of such a file, each ended by CR LF, as UTF-8 with a byte order mark.
QByteArray document(const QStringList &lines);

QByteArray render(const MonthReportData &report,
                  MonthReport::Changes changes = MonthReport::Changes::Marked);
// Writes the file where OutputFile::write puts it: a regular file whole or not at all,
// standard output ("-"), a device or a named pipe as a stream. Throws Failure when it cannot.
void write(const QString &path, const MonthReportData &report,
           MonthReport::Changes changes = MonthReport::Changes::Marked);

} // namespace CsvExport

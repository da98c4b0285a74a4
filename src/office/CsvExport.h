#pragma once

#include "MonthReport.h"

#include <QByteArray>
#include <QString>

// The monthly report as a file that a spreadsheet opens as it is: UTF-8 with a byte order
// mark, fields separated by semicolons, hours with a decimal comma, lines ended by CR LF.
// One row per employee and day, then the employee's totals in a row of their own whose date
// cell stays empty, so that the date column holds dates alone. With the changes listed, a
// second table follows after an empty line: the office's changes, one row each.
namespace CsvExport {

QByteArray render(const MonthReportData &report,
                  MonthReport::Changes changes = MonthReport::Changes::Marked);
// Writes the file where OutputFile::write puts it: a regular file whole or not at all,
// standard output ("-"), a device or a named pipe as a stream. Throws Failure when it cannot.
void write(const QString &path, const MonthReportData &report,
           MonthReport::Changes changes = MonthReport::Changes::Marked);

} // namespace CsvExport

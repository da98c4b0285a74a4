#pragma once

#include "office/reports/MonthReport.h"

#include <QString>

// The monthly report as a PDF timesheet: one A4 page per employee with every day of the month
// (weekends, holidays and absences shaded or named), the company's name, the month's totals
// (with the working-time account's where the employee has one), a small bar chart of the
// hours per day and two lines to sign on, for the employee and the employer; with the
// changes listed, the office's changes follow (on further pages where they need them). Needs a
// QGuiApplication (fonts); no screen.
namespace PdfTimesheet {

// Writes the file where OutputFile::write puts it: a regular file whole or not at all,
// standard output ("-"), a device or a named pipe as a stream. Throws Failure when it cannot.
void write(const QString &path, const MonthReportData &report,
           MonthReport::Changes changes = MonthReport::Changes::Marked);

} // namespace PdfTimesheet

#pragma once

#include "office/accountdb/SettledMonths.h"
#include "office/records/ZeitenRecord.h"
#include "office/reports/MonthReport.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVector>

#include <optional>

// One day of an employee's month as the office works on it: the day's figures of the
// monthly report, as its timesheet has every day (the account's Soll, Ist, Saldo, absence
// and holiday on days without records too), and the records whose arrival lies on that day.
struct SheetDay
{
    QDate date;
    std::optional<DayRow> figures; // none where the report does not count the employee
    QVector<ZeitenRecord> records; // by arrival
    // Whether the report lists the day (MonthReport's days): then the account's Soll, Ist
    // and Saldo are shown as it writes them, "0:00" too; other days show them only where
    // the timesheet does (DayRow::showsAccount).
    bool listed = false;

    bool showsAccount() const
    {
        return figures && figures->inAccount() && (listed || figures->showsAccount());
    }
};

// One employee's month, every day of it, with the month's totals: what the office window
// shows and corrects. The figures are the monthly report's (MonthReport), so the window,
// the command line, the CSV and the PDF add up alike.
struct MonthSheet
{
    Employee employee;
    QDate month; // first day
    QVector<SheetDay> days; // every day of the month, in order
    EmployeeMonth totals; // the report's month of the employee
    // Why the report counts no account (MonthReportData::accountNote); empty otherwise.
    QString accountNote = {};
    // The month's payroll export, once the month is settled: its records and absences are
    // refused changes until it is reopened.
    std::optional<SettledMonth> settled = {};
};

namespace MonthSheets {

// month is any day of the month. The office's changes of the month are the report's
// (totals.changes), deleted records and records moved away included. With `today` (the
// company's day), the days after it count nothing yet in the account, as in the report.
MonthSheet build(const QSqlDatabase &db, const QDate &month, const Employee &employee,
                 const std::optional<QDate> &today = std::nullopt);

} // namespace MonthSheets

#include "office/reports/MonthSheet.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"

namespace MonthSheets {

MonthSheet build(const QSqlDatabase &db, const QDate &month, const Employee &employee,
                 const std::optional<QDate> &today)
{
    MonthSheet sheet;
    sheet.employee = employee;
    sheet.month = QDate(month.year(), month.month(), 1);
    for (QDate day = sheet.month; day.month() == sheet.month.month(); day = day.addDays(1))
        sheet.days.append(SheetDay {day, std::nullopt, {}, false});

    // The report finds an employee by the login name; one without a login name (a table
    // kept by hand) is found among everyone's.
    const MonthReportData report = MonthReport::build(db, sheet.month, employee.logon, today);
    for (const EmployeeMonth &month : report.employees) {
        if (month.employee.id == employee.id)
            sheet.totals = month;
    }
    sheet.totals.employee = employee;
    sheet.accountNote = report.accountNote;
    sheet.settled = SettledMonths::of(db, sheet.month);
    for (const DayRow &day : std::as_const(sheet.totals.everyDay))
        sheet.days[day.date.day() - 1].figures = day;
    for (const DayRow &day : std::as_const(sheet.totals.days))
        sheet.days[day.date.day() - 1].listed = true;

    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select %1 from zeiten where maid=? and zeitkommt>=? and zeitkommt<?"
                       " order by zeitkommt, id")
            .arg(ZeitenRecords::columns()),
        {employee.id, DateTimeValue::fromDate(sheet.month),
         DateTimeValue::fromDate(sheet.month.addMonths(1))});
    while (query.next()) {
        const ZeitenRecord record = ZeitenRecords::fromQuery(query);
        // Records count on the day of their arrival, as in the report.
        const QDate day = DateTimeValue::toDate(record.zeitkommt);
        if (day.year() == sheet.month.year() && day.month() == sheet.month.month())
            sheet.days[day.day() - 1].records.append(record);
    }
    return sheet;
}

} // namespace MonthSheets

#pragma once

#include "office/reports/MonthSheet.h"
#include "officewindow/models/BueroTableModel.h"

// One employee's month for "Monat": a row for every day, with the day's arrivals and
// departures (one per record), the worked time, the breaks, the account's Soll, Ist and
// Saldo, the absence or holiday and the working-time notes, "korrigiert" among them, all as
// the month's report and timesheet give them. What a day does not have stays empty; days
// without work (weekends, holidays, days off by the contract) are shaded; a day the office
// changed is marked.
class MonthModel : public BueroTableModel
{
    Q_OBJECT

public:
    enum Column {
        Day,
        Arrivals,
        Departures,
        Worked,
        Break,
        Deducted,
        Counted,
        Soll,
        Ist,
        Saldo,
        DayName,
        Notes
    };

    explicit MonthModel(QObject *parent = nullptr);

    void setSheet(const MonthSheet &sheet);
    const MonthSheet &sheet() const { return m_sheet; }
    const SheetDay &day(int row) const { return m_sheet.days.at(row); }

protected:
    int rows() const override { return static_cast<int>(m_sheet.days.size()); }
    QVariant cell(int row, int column, int role) const override;

private:
    MonthSheet m_sheet;
};

#pragma once

#include "office/reports/MonthSheet.h"
#include "officewindow/models/BueroTableModel.h"

// The records of one day of the month, for correcting them: ID, arrival, departure, the two
// remarks the clock took, and what the report says of the record (an overlap).
class DayRecordsModel : public BueroTableModel
{
    Q_OBJECT

public:
    // The note before the remarks: beside the month the day's table is narrow, and the note
    // says how a record counts.
    enum Column { Id, Arrival, Departure, Note, Remark, Remark2 };

    explicit DayRecordsModel(QObject *parent = nullptr);

    void setDay(const SheetDay &day);
    const SheetDay &day() const { return m_day; }
    const ZeitenRecord &record(int row) const { return m_day.records.at(row); }

protected:
    int rows() const override { return static_cast<int>(m_day.records.size()); }
    QVariant cell(int row, int column, int role) const override;

private:
    SheetDay m_day;
};

#pragma once

#include "office/records/OpenRecords.h"
#include "officewindow/models/BueroTableModel.h"

#include <QVector>

// The open records for "Heute": those that stop the clock first, then the others, each
// group oldest first.
class OpenRecordsModel : public BueroTableModel
{
    Q_OBJECT

public:
    enum Column { Id, Name, Logon, Arrival, Age, State };

    explicit OpenRecordsModel(QObject *parent = nullptr);

    void setRecords(const QVector<OpenRecord> &records);
    const OpenRecord &record(int row) const { return m_records.at(row); }

protected:
    int rows() const override { return static_cast<int>(m_records.size()); }
    QVariant cell(int row, int column, int role) const override;

private:
    QVector<OpenRecord> m_records;
};

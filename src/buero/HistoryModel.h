#pragma once

#include "AuditTrail.h"
#include "BueroTableModel.h"

#include <QTimeZone>
#include <QVector>

// Changes from the audit trail for "Verlauf", in the order they were made: when (the
// company's wall clock), which record, what was done to which column, the old and the new
// value, the reason and who made it.
class HistoryModel : public BueroTableModel
{
    Q_OBJECT

public:
    enum Column { Moment, Record, Operation, Field, Before, After, Reason, Who };

    explicit HistoryModel(QObject *parent = nullptr);

    void setEntries(const QVector<AuditEntry> &entries, const QTimeZone &zone);
    const AuditEntry &entry(int row) const { return m_entries.at(row); }

protected:
    int rows() const override { return static_cast<int>(m_entries.size()); }
    QVariant cell(int row, int column, int role) const override;

private:
    QVector<AuditEntry> m_entries;
    QTimeZone m_zone;
};

#pragma once

#include "office/audit/AuditTrail.h"
#include "officewindow/models/BueroTableModel.h"

#include <QDate>
#include <QTimeZone>
#include <QVector>

// Changes from the audit trail for "Verlauf", a row per changed column: the day of the
// record (for the changes of a month), when (the company's wall clock), which record, what
// happened in the library's words (AuditEntry::happened, as `history` prints it), the reason
// and who made it.
class HistoryModel : public BueroTableModel
{
    Q_OBJECT

public:
    enum Column { Day, Moment, Record, Change, Reason, Who };

    explicit HistoryModel(QObject *parent = nullptr);

    // The trail of one record, in the order made; the day stays empty. employee names the
    // records' employee ("Anna Berg (anna)").
    void setEntries(const QVector<AuditEntry> &entries, const QTimeZone &zone,
                    const QString &employee = QString());
    // The office's changes of a month (AuditTrail::officeChanges), by the record's day.
    void setChanges(const QVector<OfficeChange> &changes, const QTimeZone &zone,
                    const QString &employee = QString());
    const AuditEntry &entry(int row) const { return m_rows.at(row).entry; }

protected:
    int rows() const override { return static_cast<int>(m_rows.size()); }
    QVariant cell(int row, int column, int role) const override;

private:
    struct Row
    {
        QDate day;
        AuditEntry entry;
    };

    QVector<Row> m_rows;
    QTimeZone m_zone;
    QString m_employee;
};

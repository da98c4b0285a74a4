/*
 * Lists open records with those that block the clock first. setRecords copies the list and
 * partitions it inside one reset. cell() keys each row by the record ID and shows the state bold
 * and red when the record blocks the clock.
 */
#include "officewindow/models/OpenRecordsModel.h"

#include "office/common/OfficeTime.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

OpenRecordsModel::OpenRecordsModel(QObject *parent)
    : BueroTableModel({QStringLiteral("Datensatz"), QStringLiteral("Name"),
                       QStringLiteral("Anmeldename"), QStringLiteral("Gekommen"),
                       QStringLiteral("Offen seit"), QStringLiteral("Zustand")},
                      parent)
{
}

void OpenRecordsModel::setRecords(const QVector<OpenRecord> &records)
{
    beginResetModel();
    m_records = records;
    // The ones that keep an employee from booking are what the office sees to first.
    std::stable_partition(m_records.begin(), m_records.end(),
                          [](const OpenRecord &open) { return open.blocksClock; });
    endResetModel();
}

QVariant OpenRecordsModel::cell(int row, int column, int role) const
{
    const OpenRecord &open = m_records.at(row);
    if (role == KeyRole)
        return open.record.id;
    // Bold and red apply only to the State column of a blocking record; all other cells keep the
    // view's defaults.
    if (role == Qt::FontRole && open.blocksClock && column == State) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::ForegroundRole && open.blocksClock && column == State)
        return QBrush(QColor(0xa0, 0x10, 0x10));
    if (role == Qt::TextAlignmentRole && (column == Age || column == Id))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (static_cast<Column>(column)) {
    case Id:
        return open.record.id;
    case Name:
        return open.employee.nameFor(open.record.maid);
    case Logon:
        return open.employee.logon;
    case Arrival:
        return OfficeTime::format(open.record.zeitkommt);
    case Age:
        // The age is shown from the record's minutes as OfficeTime::openFor formats them.
        return OfficeTime::openFor(open.ageMinutes);
    case State:
        return open.stateText();
    }
    return QVariant();
}

/*
 * Serves Qt's row, column, data and header queries from the header texts given at construction and
 * from the derived model's rows() and cell(). Indexes with a parent get no rows or columns, so
 * views see one flat table.
 */
#include "officewindow/models/BueroTableModel.h"

BueroTableModel::BueroTableModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers(headers)
{
}

int BueroTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows();
}

int BueroTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant BueroTableModel::data(const QModelIndex &index, int role) const
{
    // Only indexes inside rowCount() and columnCount() with no parent reach cell(), so derived
    // models can index their lists without range checks.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    // A screen reader reads a cell as it is shown.
    if (role == Qt::AccessibleTextRole)
        role = Qt::DisplayRole;
    return cell(index.row(), index.column(), role);
}

QVariant BueroTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_headers.size()
        && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

int BueroTableModel::rowOfKey(const QVariant &key) const
{
    if (!key.isValid())
        return -1;
    // This is a linear scan over column 0's KeyRole, because every model here returns the key for
    // any column. With duplicate keys, the first matching row wins.
    for (int row = 0; row < rows(); ++row) {
        if (cell(row, 0, KeyRole) == key)
            return row;
    }
    return -1;
}

/*
 * Compares two cells by the proxy's sort role. When both values are strings it uses
 * Employees::collate; otherwise Qt's default comparison decides, so numeric IDs and SortRole dates
 * sort by value.
 */
#include "officewindow/models/NameSortProxy.h"

#include "office/employees/Employees.h"

bool NameSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return Employees::collate(a.toString(), b.toString()) < 0;
    return QSortFilterProxyModel::lessThan(left, right);
}

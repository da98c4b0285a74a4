#pragma once

#include <QSortFilterProxyModel>

// Sorts a list as German readers look names up (Employees::collate): "Özdemir" with the O's,
// on every machine, whatever the regional settings; numbers and dates sort as themselves.
class NameSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

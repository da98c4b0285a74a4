/*
 * Keeps a copy of the employee list and answers the base model's cell queries from it, one row per
 * employee in the order given. The row's id is also served under KeyRole.
 */
#include "EmployeesModel.h"

EmployeesModel::EmployeesModel(QObject *parent)
    : BueroTableModel({QStringLiteral("ID"), QStringLiteral("Nachname"), QStringLiteral("Vorname"),
                       QStringLiteral("Anmeldename")},
                      parent)
{
}

void EmployeesModel::setEmployees(const QVector<Employee> &employees)
{
    // The whole list is replaced inside one reset, so attached views and the proxy drop their old
    // rows.
    beginResetModel();
    m_employees = employees;
    endResetModel();
}

QVariant EmployeesModel::cell(int row, int column, int role) const
{
    const Employee &employee = m_employees.at(row);
    // Every column answers KeyRole with the id, so a row can be identified whatever column is
    // asked.
    if (role == KeyRole)
        return employee.id;
    // Only the ID column is right-aligned.
    if (role == Qt::TextAlignmentRole && column == Id)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (static_cast<Column>(column)) {
    case Id:
        // A number, so that the proxy sorts IDs as numbers.
        return employee.id;
    case Nachname:
        return employee.nachname;
    case Vorname:
        return employee.vorname;
    case Logon:
        return employee.logon;
    }
    return QVariant();
}

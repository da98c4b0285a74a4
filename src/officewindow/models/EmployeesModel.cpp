/*
 * Shows employee records to a sorting proxy. setEmployees replaces the list inside a reset, and
 * cell() answers the display text, the employee ID as key, and SortRole values. The leaving day
 * and the personnel number sort by value through SortRole; the other columns sort by what they
 * show.
 */
#include "officewindow/models/EmployeesModel.h"

#include "office/common/OfficeTime.h"

#include <limits>

EmployeesModel::EmployeesModel(QObject *parent)
    : BueroTableModel({QStringLiteral("ID"), QStringLiteral("Nachname"), QStringLiteral("Vorname"),
                       QStringLiteral("Anmeldename"), QStringLiteral("Letzter Arbeitstag"),
                       QStringLiteral("Personalnummer")},
                      parent)
{
}

void EmployeesModel::setEmployees(const QVector<EmployeeRecord> &employees)
{
    beginResetModel();
    m_employees = employees;
    endResetModel();
}

QVariant EmployeesModel::cell(int row, int column, int role) const
{
    const EmployeeRecord &record = m_employees.at(row);
    const Employee &employee = record.employee;
    if (role == KeyRole)
        return employee.id;
    if (role == Qt::TextAlignmentRole && column == Id)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // The leaving day sorts as a date, and those who have not left last.
    if (role == SortRole && column == LastWorkingDay)
        return record.ausgetretenAb ? QVariant(*record.lastWorkingDay())
                                    : QVariant(QDate(9999, 12, 31));
    // Numbers sort as numbers, those without one last.
    if (role == SortRole && column == Personalnummer)
        return record.personalnummer.isEmpty() ? QVariant(std::numeric_limits<qulonglong>::max())
                                               : QVariant(record.personalnummer.toULongLong());
    // The other columns sort by their display text, so the switch below serves both roles.
    if (role == SortRole)
        role = Qt::DisplayRole;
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
    case LastWorkingDay:
        return record.ausgetretenAb
            ? OfficeTime::dateText(*record.lastWorkingDay(), OfficeTime::DateForm::Weekday)
            : QString();
    case Personalnummer:
        return record.personalnummer;
    }
    return QVariant();
}

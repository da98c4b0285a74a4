/*
 * Declares the employee table model. The Column values 0 to 3 are the column indexes and must keep
 * the order of the headers the constructor passes: ID, Nachname, Vorname, Anmeldename.
 */
#pragma once

#include "BueroTableModel.h"
#include "Employees.h"

#include <QVector>

// The employees for "Mitarbeiter"; sorted and searched through a proxy.
class EmployeesModel : public BueroTableModel
{
    Q_OBJECT

public:
    enum Column { Id, Nachname, Vorname, Logon };

    explicit EmployeesModel(QObject *parent = nullptr);

    void setEmployees(const QVector<Employee> &employees);
    const QVector<Employee> &employees() const { return m_employees; }
    const Employee &employee(int row) const { return m_employees.at(row); }

protected:
    int rows() const override { return static_cast<int>(m_employees.size()); }
    QVariant cell(int row, int column, int role) const override;

private:
    QVector<Employee> m_employees;
};

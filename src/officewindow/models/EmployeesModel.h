#pragma once

#include "office/employees/EmployeeChanges.h"
#include "officewindow/models/BueroTableModel.h"

#include <QVector>

// The employees for "Mitarbeiter", with the last day each works where they leave and the
// company's personnel number; sorted
// and searched through a proxy.
class EmployeesModel : public BueroTableModel
{
    Q_OBJECT

public:
    enum Column { Id, Nachname, Vorname, Logon, LastWorkingDay, Personalnummer };
    // What the proxy sorts by: the shown text, but days as days.
    static constexpr int SortRole = KeyRole + 1;

    explicit EmployeesModel(QObject *parent = nullptr);

    void setEmployees(const QVector<EmployeeRecord> &employees);
    const QVector<EmployeeRecord> &employees() const { return m_employees; }
    const EmployeeRecord &employee(int row) const { return m_employees.at(row); }

protected:
    int rows() const override { return static_cast<int>(m_employees.size()); }
    QVariant cell(int row, int column, int role) const override;

private:
    QVector<EmployeeRecord> m_employees;
};

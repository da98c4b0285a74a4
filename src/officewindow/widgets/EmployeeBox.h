#pragma once

#include "office/employees/Employees.h"

#include <QComboBox>
#include <QVector>

#include <optional>

// The list box of employees on "Monat" and "Konto", each as "Berg, Anna (anna)"; a reload
// keeps the employee chosen where they are still there.
class EmployeeBox : public QComboBox
{
    Q_OBJECT

public:
    explicit EmployeeBox(QWidget *parent = nullptr);

    // The employees to choose from; the one chosen stays chosen where it is still there, else
    // the first is. No signal per item: true when the choice is another employee (or another
    // name) now, for the page to say so once.
    bool setEmployees(const QVector<Employee> &employees);
    std::optional<Employee> employee() const;
    void chooseEmployee(int id);

private:
    QVector<Employee> m_employees;
};

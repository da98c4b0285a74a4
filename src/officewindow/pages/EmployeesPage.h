#pragma once

#include "office/employees/EmployeeChanges.h"

#include <QVector>
#include <QWidget>

#include <optional>

class EmployeesModel;
class QAction;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

// "Mitarbeiter": the employees, sorted by any column and searched as typed, with what the
// office does to them.
class EmployeesPage : public QWidget
{
    Q_OBJECT

public:
    EmployeesPage(const QList<QAction *> &actions, QWidget *parent = nullptr);

    // Keeps the selected employee selected where there is still.
    void show(const QVector<EmployeeRecord> &employees);
    std::optional<EmployeeRecord> selected() const;
    void select(int id);

    QTableView *view() const { return m_view; }
    QLineEdit *search() const { return m_search; }

signals:
    void selectionChanged();
    // Enter or a double click on an employee.
    void employeeActivated();

private:
    EmployeesModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QLineEdit *m_search;
    QTableView *m_view;
};

#pragma once

#include "office/account/AccountInput.h"
#include "office/employees/EmployeeChanges.h"
#include "officewindow/OfficeSession.h"
#include "officewindow/pages/OfficePage.h"

#include <QVector>

#include <functional>
#include <optional>

class ChangeDialog;
class EmployeesModel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

// "Mitarbeiter": the employees, sorted by any column and searched as typed, with what the
// office does to them: enter one, rename one, give a new login name or a leaving day, set the
// hours, vacation and opening balance of the working-time account, show one's month.
class EmployeesPage : public OfficePage
{
    Q_OBJECT

public:
    explicit EmployeesPage(OfficeSession &session, QWidget *parent = nullptr);

    void load() override;
    QWidget *firstControl() const override;
    void updateActions() override;

    // Shows the employees loaded; keeps the selected employee selected where there is still.
    void show(const QVector<EmployeeRecord> &employees);
    std::optional<EmployeeRecord> selected() const;
    void select(int id);

    QTableView *view() const { return m_view; }
    QLineEdit *search() const { return m_search; }

    // "Mitarbeiter hinzufügen" (Ctrl+N), from anywhere in the window.
    QAction *addAction() const { return m_add; }
    // The actions on the employee chosen here, in the menu's order: Umbenennen, Neuer
    // Anmeldename, Austritt, Sollstunden, Urlaub, Anfangssaldo.
    QList<QAction *> changeActions() const;
    // "Monat anzeigen" (Ctrl+M).
    QAction *monthAction() const { return m_month; }

    // The employees by name, for choosing a month, and as the office changes them.
    struct Data
    {
        QVector<Employee> byName;
        QVector<EmployeeRecord> records;
    };
    static Data read(const QSqlDatabase &db);

signals:
    // The employees were loaded: every page that chooses one gets them.
    void loaded(const QVector<Employee> &byName);
    // "Monat anzeigen": the window shows the employee's month.
    void monthRequested(int employeeId);

private:
    // The employee chosen, while the page is shown.
    std::optional<EmployeeRecord> chosen() const;
    void showMonth();
    // Opens the dialog made for the employee chosen from the account's settings stored for
    // them now.
    void editAccount(
        std::function<ChangeDialog *(const Employee &employee, const AccountInput &input)> dialog);

    EmployeesModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QLineEdit *m_search;
    QTableView *m_view;
    QAction *m_add;
    QAction *m_rename;
    QAction *m_logon;
    QAction *m_number;
    QAction *m_leave;
    QAction *m_month;
    QAction *m_hours;
    QAction *m_vacation;
    QAction *m_balance;
    QAction *m_breaks;
    QAction *m_pin;
    Reload m_reload;
};

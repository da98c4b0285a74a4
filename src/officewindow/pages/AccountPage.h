#pragma once

#include "office/accountdb/AccountBook.h"
#include "office/employees/Employees.h"
#include "officewindow/OfficeSession.h"
#include "officewindow/pages/OfficePage.h"
#include "officewindow/widgets/EmployeeBox.h"

#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

class AccountModel;
class QComboBox;
class QLabel;
class QSpinBox;
class QTableView;

// "Konto": one employee's year in the working-time account, month by month with the year's
// total, as `account --year` lists it. The year is loaded while the page is shown, whenever
// the employee or the year is changed here.
class AccountPage : public OfficePage
{
    Q_OBJECT

public:
    // followed gives the employee chosen elsewhere ("Monat"), whose account the page shows
    // when the window shows it.
    AccountPage(OfficeSession &session, std::function<std::optional<Employee>()> followed,
                QWidget *parent = nullptr);

    void load() override;
    QWidget *firstControl() const override;
    bool step(int by) override;

    // The employees to choose from; the one chosen stays chosen where it is still there,
    // otherwise the first is.
    void setEmployees(const QVector<Employee> &employees);
    std::optional<Employee> employee() const;
    void chooseEmployee(int id);

    int year() const;
    void setYear(int year);
    void stepYear(int years);
    // The last year that can be chosen: the running one.
    void setLastYear(int year);

    // Shows the year as counted; today marks the running month.
    void showAccount(const EmployeeAccountOf &of, int year, const QDate &today);
    // Shows why the year cannot be counted, in the library's words, and no figures.
    void showFailure(const QString &message);
    // Whether what is shown is the employee's and year chosen.
    bool showsChoice() const;

    QComboBox *employeeBox() const { return m_employee; }
    QSpinBox *yearBox() const { return m_year; }
    QTableView *view() const { return m_view; }
    QLabel *note() const { return m_note; }

private:
    // Loads the year of the employee chosen here.
    void loadYear();

    AccountModel *m_model;
    EmployeeBox *m_employee;
    QSpinBox *m_year;
    QLabel *m_title;
    QTableView *m_view;
    QLabel *m_note;
    int m_shownEmployee = 0;
    int m_shownYear = 0;
    std::function<std::optional<Employee>()> m_followed;
    Reload m_reload;
};

#pragma once

#include "office/employees/EmployeeChanges.h"
#include "officewindow/dialogs/ChangeDialog.h"

#include <QDate>

class QCheckBox;
class QDateEdit;
class QLineEdit;

// The dialogs on employees. Those that change an employee keep the employee as the window
// showed them and hand it to the office library with the change: an employee someone
// changed meanwhile is refused (ChangedMeanwhile), and nothing is stored.

// "Mitarbeiter hinzufügen": a new employee with first and last name and the login name by
// which the clock finds him or her (EmployeeChanges::add, with its checks). The reason is
// proposed, as the command line gives it when none is given.
class AddEmployeeDialog : public ChangeDialog
{
    Q_OBJECT

public:
    explicit AddEmployeeDialog(QWidget *parent = nullptr);

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    QLineEdit *m_vorname;
    QLineEdit *m_nachname;
    QLineEdit *m_logon;
    QLineEdit *m_number;
};

// "Umbenennen": a new first or last name, after a marriage say (EmployeeChanges::rename).
class RenameEmployeeDialog : public ChangeDialog
{
    Q_OBJECT

public:
    explicit RenameEmployeeDialog(const EmployeeRecord &employee, QWidget *parent = nullptr);

    QLineEdit *vorname() const { return m_vorname; }
    QLineEdit *nachname() const { return m_nachname; }

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    EmployeeRecord m_employee;
    QLineEdit *m_vorname;
    QLineEdit *m_nachname;
};

// "Neuer Anmeldename": the login name under which the clock finds the employee from then on
// (EmployeeChanges::changeLogon).
class LogonDialog : public ChangeDialog
{
    Q_OBJECT

public:
    explicit LogonDialog(const EmployeeRecord &employee, QWidget *parent = nullptr);

    QLineEdit *logon() const { return m_logon; }

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    EmployeeRecord m_employee;
    QLineEdit *m_logon;
};

// "Personalnummer": the company's number of the employee, or none
// (EmployeeChanges::changeNumber).
class PersonnelNumberDialog : public ChangeDialog
{
    Q_OBJECT

public:
    explicit PersonnelNumberDialog(const EmployeeRecord &employee, QWidget *parent = nullptr);

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    EmployeeRecord m_employee;
    QLineEdit *m_number;
};

// "Austritt": the employee's last working day, from the day after which the clock no longer
// knows the login name, or a leaving day taken back (EmployeeChanges::leave).
class LeaveDialog : public ChangeDialog
{
    Q_OBJECT

public:
    // proposed is the day offered where the employee has none yet.
    LeaveDialog(const EmployeeRecord &employee, const QDate &proposed, QWidget *parent = nullptr);

    // Checked: the employee leaves on the day below; unchecked: has not left.
    QCheckBox *leaves() const { return m_leaves; }
    QDateEdit *day() const { return m_day; }

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    std::optional<QDate> chosen() const;

    EmployeeRecord m_employee;
    QCheckBox *m_leaves;
    QDateEdit *m_day;
};

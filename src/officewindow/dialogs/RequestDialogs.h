#pragma once

#include "office/employees/EmployeeChanges.h"
#include "office/requests/Requests.h"
#include "officewindow/dialogs/ChangeDialog.h"

class QLineEdit;

// A correction an employee asked for, with the employee's name, as the office decides it.
struct RequestOfEmployee
{
    CorrectionRequest request;
    Employee employee;
};

// "Annehmen…": the request's change made as the office makes it (Requests::accept), with
// the employee's words as its reason.
class AcceptRequestDialog : public ChangeDialog
{
    Q_OBJECT

public:
    explicit AcceptRequestDialog(const RequestOfEmployee &request, QWidget *parent = nullptr);

protected:
    Change change() const override;

private:
    int m_id;
};

// "Ablehnen…": the request declined with a reason the employee sees (Requests::decline).
class DeclineRequestDialog : public ChangeDialog
{
    Q_OBJECT

public:
    explicit DeclineRequestDialog(const RequestOfEmployee &request, QWidget *parent = nullptr);

protected:
    Change change() const override;

private:
    int m_id;
};

// "PIN setzen…": the employee's PIN for "Meine Zeiten", typed twice without showing it
// (SelfService::setPin); it also lifts a lock after too many wrong tries.
class PinDialog : public ChangeDialog
{
    Q_OBJECT

public:
    explicit PinDialog(const EmployeeRecord &employee, QWidget *parent = nullptr);

    QLineEdit *pin() const { return m_pin; }
    QLineEdit *again() const { return m_again; }

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    EmployeeRecord m_employee;
    QLineEdit *m_pin;
    QLineEdit *m_again;
};

#pragma once

#include "ChangeDialog.h"

class QLineEdit;

// "Mitarbeiter hinzufügen": a new employee with first and last name and the login name by
// which the clock finds him or her (Employees::add, with its checks).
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
};

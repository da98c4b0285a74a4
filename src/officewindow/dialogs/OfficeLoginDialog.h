#pragma once

#include "officewindow/BueroPrompts.h"

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;

// Asks for the office's user name (its PostgreSQL role) and its password where the
// configuration file names the clock's, which may only book. The password stays in memory.
class OfficeLoginDialog : public QDialog
{
    Q_OBJECT

public:
    OfficeLoginDialog(const QString &database, const QString &role, const QString &problem,
                      QWidget *parent = nullptr);

    OfficeLogin login() const;

private:
    void updateButtons();

    QLineEdit *m_role;
    QLineEdit *m_password;
    QDialogButtonBox *m_buttons;
};

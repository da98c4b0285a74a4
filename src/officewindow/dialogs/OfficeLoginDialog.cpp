/*
 * Asks for a user name and a password to sign in to the named database, with the caller's problem
 * text above the form; login() hands back what was typed once the dialog is accepted. Anmelden is
 * enabled only while the user name holds more than blanks.
 */
#include "officewindow/dialogs/OfficeLoginDialog.h"

#include "officewindow/BueroTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OfficeLoginDialog::OfficeLoginDialog(const QString &database, const QString &role,
                                     const QString &problem, QWidget *parent)
    : QDialog(parent)
    , m_role(new QLineEdit(role, this))
    , m_password(new QLineEdit(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(QStringLiteral("Anmeldung für das Büro – %1").arg(BueroTexts::title()));
    setObjectName(QStringLiteral("Anmeldung"));

    auto *explanation = new QLabel(problem, this);
    explanation->setWordWrap(true);
    // Plain text, so a problem or database name that looks like markup is shown as written.
    explanation->setTextFormat(Qt::PlainText);
    auto *where = new QLabel(QStringLiteral("Datenbank: %1").arg(database), this);
    where->setTextFormat(Qt::PlainText);

    // PostgreSQL calls it a role; people sign in with a user name.
    m_role->setObjectName(QStringLiteral("Benutzername"));
    m_role->setAccessibleName(QStringLiteral("Benutzername des Büros"));
    m_password->setObjectName(QStringLiteral("Kennwort"));
    m_password->setAccessibleName(QStringLiteral("Kennwort des Benutzers"));
    m_password->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Benutzername:"), m_role);
    form->addRow(QStringLiteral("&Kennwort:"), m_password);

    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Anmelden"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only the user name gates the button: an empty password may still be sent.
    connect(m_role, &QLineEdit::textChanged, this, &OfficeLoginDialog::updateButtons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(where);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
    // Called once here because textChanged does not fire for the name passed to the constructor.
    updateButtons();
    // With a user name proposed, the password is what is missing.
    (role.isEmpty() ? m_role : m_password)->setFocus();
}

OfficeLogin OfficeLoginDialog::login() const
{
    // The name is trimmed but the password is not, so spaces in it count; the password goes out as
    // local 8-bit bytes.
    return OfficeLogin {m_role->text().trimmed(), m_password->text().toLocal8Bit()};
}

void OfficeLoginDialog::updateButtons()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_role->text().trimmed().isEmpty());
}

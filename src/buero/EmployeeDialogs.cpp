/*
 * A dialog that asks for first name, last name and login name of a new employee. Every edit reruns
 * updateSave, and the dialog counts as complete only when all three fields hold non-blank text.
 * Its change adds the employee through EmployeeChanges with the fixed reason "Neu eingetragen".
 */
#include "EmployeeDialogs.h"

#include "EmployeeChanges.h"

#include <QLineEdit>

AddEmployeeDialog::AddEmployeeDialog(QWidget *parent)
    : ChangeDialog(QStringLiteral("Mitarbeiter hinzufügen"), Reason::None, parent)
    , m_vorname(new QLineEdit(this))
    , m_nachname(new QLineEdit(this))
    , m_logon(new QLineEdit(this))
{
    // Fixed object names let findChild locate the dialog and its fields; the accessible names are
    // what assistive tools read out.
    setObjectName(QStringLiteral("MitarbeiterHinzufuegen"));
    m_vorname->setObjectName(QStringLiteral("Vorname"));
    m_vorname->setAccessibleName(QStringLiteral("Vorname"));
    m_nachname->setObjectName(QStringLiteral("Nachname"));
    m_nachname->setAccessibleName(QStringLiteral("Nachname"));
    m_logon->setObjectName(QStringLiteral("Anmeldename"));
    m_logon->setAccessibleName(QStringLiteral("Anmeldename"));
    m_logon->setAccessibleDescription(
        QStringLiteral("Der Anmeldename am Arbeitsplatz, an dem die Uhr den Mitarbeiter erkennt"));
    addInput(QStringLiteral("&Vorname:"), m_vorname);
    addInput(QStringLiteral("&Nachname:"), m_nachname);
    addInput(QStringLiteral("&Anmeldename:"), m_logon);
    for (QLineEdit *edit : {m_vorname, m_nachname, m_logon})
        connect(edit, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    // Run once here as well, so the save state matches the empty fields before anything is typed.
    updateSave();
    m_vorname->setFocus();
}

bool AddEmployeeDialog::isComplete() const
{
    // Text is trimmed, so a field holding only spaces counts as empty.
    return !m_vorname->text().trimmed().isEmpty() && !m_nachname->text().trimmed().isEmpty()
        && !m_logon->text().trimmed().isEmpty();
}

ChangeDialog::Change AddEmployeeDialog::change() const
{
    // Exactly as typed, as the command line passes them: the library decides what it takes.
    const QString vorname = m_vorname->text();
    const QString nachname = m_nachname->text();
    const QString logon = m_logon->text();
    // Captures copies of the texts, so running the change no longer needs the dialog's widgets.
    return [vorname, nachname, logon](const QSqlDatabase &db, const ChangeContext &context) {
        EmployeeChanges(db, context)
            .add(vorname, nachname, logon, QStringLiteral("Neu eingetragen"));
    };
}

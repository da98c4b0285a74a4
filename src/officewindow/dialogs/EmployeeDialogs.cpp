/*
 * Five change dialogs for an employee's master data: adding, renaming, logon name, personnel
 * number and leaving, each needing a reason. Each constructor adds its facts and inputs, connects
 * the inputs that isComplete reads to updateSave, and calls updateSave once so Save starts in the
 * right state. isComplete says when the inputs describe a change, mostly by comparing them with
 * the EmployeeRecord the dialog was opened with. change() copies the new values and the reason
 * into a lambda that runs the matching EmployeeChanges call on the database and context it is
 * given, passing that record along with the employee's id.
 */
#include "officewindow/dialogs/EmployeeDialogs.h"

#include "officewindow/BueroTexts.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

using BueroWidgets::textInput;

namespace {

// An empty date means the employee has not left; any date goes to LastWorkingDay::text as it is.
QString leavingText(const std::optional<QDate> &day)
{
    return day ? LastWorkingDay::text(*day) : QStringLiteral("nicht ausgetreten");
}

} // namespace

AddEmployeeDialog::AddEmployeeDialog(QWidget *parent)
    : ChangeDialog(QStringLiteral("Mitarbeiter hinzufügen"), Reason::Required, parent)
    , m_vorname(textInput(QStringLiteral("Vorname"), QString(), this))
    , m_nachname(textInput(QStringLiteral("Nachname"), QString(), this))
    , m_logon(textInput(QStringLiteral("Anmeldename"), QString(), this))
    , m_number(textInput(QStringLiteral("Personalnummer"), QString(), this))
{
    setObjectName(QStringLiteral("MitarbeiterHinzufuegen"));
    m_number->setAccessibleDescription(
        QStringLiteral("Die Personalnummer der Firma für die Lohnabrechnung; leer: noch keine"));
    m_logon->setAccessibleDescription(
        QStringLiteral("Der Anmeldename am Arbeitsplatz, an dem die Uhr den Mitarbeiter erkennt"));
    addInput(QStringLiteral("&Vorname:"), m_vorname);
    addInput(QStringLiteral("&Nachname:"), m_nachname);
    addInput(QStringLiteral("&Anmeldename:"), m_logon);
    addInput(QStringLiteral("&Personalnummer:"), m_number);
    // The personnel number is left out because isComplete does not read it; it may stay empty.
    for (QLineEdit *edit : {m_vorname, m_nachname, m_logon})
        connect(edit, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    // A reason is proposed, so Save comes on as soon as the three names are filled in.
    proposeReason(EmployeeChanges::addedReason());
    updateSave();
    m_vorname->setFocus();
}

bool AddEmployeeDialog::isComplete() const
{
    // Each of the three is checked trimmed, so a field of spaces only keeps Save disabled.
    return !m_vorname->text().trimmed().isEmpty() && !m_nachname->text().trimmed().isEmpty()
        && !m_logon->text().trimmed().isEmpty();
}

ChangeDialog::Change AddEmployeeDialog::change() const
{
    // Exactly as typed, as the command line passes them: the library decides what it takes.
    const QString vorname = m_vorname->text();
    const QString nachname = m_nachname->text();
    const QString logon = m_logon->text();
    // Only the number is trimmed, so one of spaces only is handed over as empty.
    const QString number = m_number->text().trimmed();
    const QString why = reason();
    // Everything is captured by value, so the lambda reads no widget when it runs.
    return [vorname, nachname, logon, number, why](const QSqlDatabase &db,
                                                   const ChangeContext &context) {
        EmployeeChanges(db, context).add(vorname, nachname, logon, why, number);
    };
}

RenameEmployeeDialog::RenameEmployeeDialog(const EmployeeRecord &employee, QWidget *parent)
    : ChangeDialog(QStringLiteral("Mitarbeiter umbenennen"), Reason::Required, parent)
    , m_employee(employee)
    , m_vorname(textInput(QStringLiteral("Vorname"), employee.employee.vorname, this))
    , m_nachname(textInput(QStringLiteral("Nachname"), employee.employee.nachname, this))
{
    setObjectName(QStringLiteral("Umbenennen"));
    addFact(QStringLiteral("Mitarbeiter"), employee.employee.name());
    addFact(QStringLiteral("Anmeldename"), employee.employee.logon);
    addInput(QStringLiteral("&Vorname:"), m_vorname);
    addInput(QStringLiteral("&Nachname:"), m_nachname);
    for (QLineEdit *edit : {m_vorname, m_nachname})
        connect(edit, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    // Here only an example is given, not a proposed reason, so Save stays disabled until a reason
    // is typed.
    exampleReason(QStringLiteral("Heirat"));
    updateSave();
    m_nachname->setFocus();
}

bool RenameEmployeeDialog::isComplete() const
{
    // The names are compared exactly as typed, so a space added to a name already counts as a
    // change.
    return m_vorname->text() != m_employee.employee.vorname
        || m_nachname->text() != m_employee.employee.nachname;
}

ChangeDialog::Change RenameEmployeeDialog::change() const
{
    // Only the name that was changed is handed over, as the command line's --first or --last.
    std::optional<QString> vorname;
    std::optional<QString> nachname;
    // Example: only the surname changed from Meier to Schulz, so the first name stays empty and
    // the surname carries Schulz.
    if (m_vorname->text() != m_employee.employee.vorname)
        vorname = m_vorname->text();
    if (m_nachname->text() != m_employee.employee.nachname)
        nachname = m_nachname->text();
    // The record as the dialog was opened with it goes to rename along with its id.
    const EmployeeRecord seen = m_employee;
    const QString why = reason();
    return [seen, vorname, nachname, why](const QSqlDatabase &db, const ChangeContext &context) {
        EmployeeChanges(db, context).rename(seen.employee.id, vorname, nachname, why, seen);
    };
}

LogonDialog::LogonDialog(const EmployeeRecord &employee, QWidget *parent)
    : ChangeDialog(QStringLiteral("Neuer Anmeldename"), Reason::Required, parent)
    , m_employee(employee)
    , m_logon(textInput(QStringLiteral("Anmeldename"), employee.employee.logon, this))
{
    setObjectName(QStringLiteral("NeuerAnmeldename"));
    m_logon->setAccessibleName(QStringLiteral("Neuer Anmeldename"));
    m_logon->setAccessibleDescription(
        QStringLiteral("Der Anmeldename am Arbeitsplatz, an dem die Uhr den Mitarbeiter erkennt"));
    addFact(QStringLiteral("Mitarbeiter"), employee.employee.name());
    addFact(QStringLiteral("Bisher"), employee.employee.logon);
    addInput(QStringLiteral("&Anmeldename:"), m_logon);
    connect(m_logon, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    exampleReason(QStringLiteral("neues Konto am Rechner"));
    updateSave();
    m_logon->setFocus();
    // The old name is selected, so typing replaces it at once.
    m_logon->selectAll();
}

bool LogonDialog::isComplete() const
{
    // An empty logon name or the one already stored keeps Save disabled; the comparison is
    // untrimmed.
    return !m_logon->text().isEmpty() && m_logon->text() != m_employee.employee.logon;
}

ChangeDialog::Change LogonDialog::change() const
{
    const EmployeeRecord seen = m_employee;
    const QString logon = m_logon->text();
    const QString why = reason();
    return [seen, logon, why](const QSqlDatabase &db, const ChangeContext &context) {
        EmployeeChanges(db, context).changeLogon(seen.employee.id, logon, why, seen);
    };
}

PersonnelNumberDialog::PersonnelNumberDialog(const EmployeeRecord &employee, QWidget *parent)
    : ChangeDialog(QStringLiteral("Personalnummer"), Reason::Required, parent)
    , m_employee(employee)
    , m_number(textInput(QStringLiteral("Personalnummer"), employee.personalnummer, this))
{
    setObjectName(QStringLiteral("Personalnummer"));
    m_number->setAccessibleDescription(
        QStringLiteral("Die Personalnummer der Firma für die Lohnabrechnung; leer: keine"));
    addFact(QStringLiteral("Mitarbeiter"), employee.employee.name());
    addFact(QStringLiteral("Bisher"),
            employee.personalnummer.isEmpty() ? QStringLiteral("keine") : employee.personalnummer);
    addInput(QStringLiteral("&Personalnummer:"), m_number);
    connect(m_number, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    exampleReason(QStringLiteral("Personalakte"));
    updateSave();
    m_number->setFocus();
    m_number->selectAll();
}

bool PersonnelNumberDialog::isComplete() const
{
    // Example: a stored 123 cleared to an empty field is a change and hands over an empty number;
    // spaces only against no stored number are none.
    return m_number->text().trimmed() != m_employee.personalnummer;
}

ChangeDialog::Change PersonnelNumberDialog::change() const
{
    const EmployeeRecord seen = m_employee;
    const QString number = m_number->text().trimmed();
    const QString why = reason();
    return [seen, number, why](const QSqlDatabase &db, const ChangeContext &context) {
        EmployeeChanges(db, context).changeNumber(seen.employee.id, number, why, seen);
    };
}

LeaveDialog::LeaveDialog(const EmployeeRecord &employee, const QDate &proposed, QWidget *parent)
    : ChangeDialog(QStringLiteral("Austritt"), Reason::Required, parent)
    , m_employee(employee)
    , m_leaves(new QCheckBox(QStringLiteral("&Austritt"), this))
    , m_day(BueroWidgets::dayInput(QStringLiteral("LetzterArbeitstag"),
                                   QStringLiteral("Letzter Arbeitstag"),
                                   employee.lastWorkingDay().value_or(proposed), this))
{
    setObjectName(QStringLiteral("Austritt"));
    m_leaves->setObjectName(QStringLiteral("Ausgetreten"));
    m_leaves->setAccessibleName(QStringLiteral("Austritt"));
    m_leaves->setAccessibleDescription(
        QStringLiteral("Ohne Haken ist der Mitarbeiter nicht ausgetreten; ein Austritt wird "
                       "zurückgenommen"));
    m_day->setAccessibleDescription(
        QStringLiteral("Der letzte Tag, an dem der Mitarbeiter arbeitet; vom Tag danach an kennt "
                       "die Uhr den Anmeldenamen nicht mehr"));
    // The box starts checked, so the day field starts enabled with the stored last working day, or
    // the proposed one where there is none.
    m_leaves->setChecked(true);
    addFact(QStringLiteral("Mitarbeiter"), employee.employee.name());
    addFact(QStringLiteral("Anmeldename"), employee.employee.logon);
    addFact(QStringLiteral("Bisher"), leavingText(employee.ausgetretenAb));
    addInput(QString(), m_leaves);
    addInput(QStringLiteral("&Letzter Arbeitstag:"), m_day);
    // Unchecking disables the day, and chosen() then returns no date, which takes a leaving back.
    connect(m_leaves, &QCheckBox::toggled, m_day, &QWidget::setEnabled);
    connect(m_leaves, &QCheckBox::toggled, this, &ChangeDialog::updateSave);
    connect(m_day, &QDateEdit::dateChanged, this, &ChangeDialog::updateSave);
    exampleReason(QStringLiteral("Kündigung zum 30.06."));
    updateSave();
    m_day->setFocus();
}

// Returns the first day away for the day entered while the box is checked, otherwise no date, in
// the same form as ausgetretenAb.
std::optional<QDate> LeaveDialog::chosen() const
{
    // Stored is the first day away.
    return m_leaves->isChecked() ? std::optional<QDate>(LastWorkingDay::firstDayAway(m_day->date()))
                                 : std::nullopt;
}

bool LeaveDialog::isComplete() const
{
    // Example: an employee who has not left, with the box unchecked, compares no date with no
    // date, so Save stays off.
    return chosen() != m_employee.ausgetretenAb;
}

ChangeDialog::Change LeaveDialog::change() const
{
    const EmployeeRecord seen = m_employee;
    // The date is worked out once here, so the lambda stores what the dialog showed when Save was
    // pressed.
    const std::optional<QDate> from = chosen();
    const QString why = reason();
    return [seen, from, why](const QSqlDatabase &db, const ChangeContext &context) {
        EmployeeChanges(db, context).leave(seen.employee.id, from, why, seen);
    };
}

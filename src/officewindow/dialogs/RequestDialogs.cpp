/*
 * Builds the office's dialogs that decide an employee's correction request and the dialog that
 * sets an employee's PIN. Each constructor fills the ChangeDialog with read-only facts and, for
 * the PIN, two inputs. Each change() copies what it needs out of the dialog into a lambda, which
 * later runs against the database with the ChangeContext. PinDialog re-checks isComplete through
 * updateSave on every keystroke, so the save button follows the two PIN inputs.
 */
#include "officewindow/dialogs/RequestDialogs.h"

#include "office/selfservice/OwnSession.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QLineEdit>

namespace {

// Accept and decline both use this, so they show the same four facts in the same order. The
// callback lets each dialog feed its own addFact without this helper being a member.
void addRequestFacts(const RequestOfEmployee &request,
                     const std::function<void(const QString &, const QString &)> &addFact)
{
    addFact(QStringLiteral("Mitarbeiter"), request.employee.name());
    addFact(QStringLiteral("Antrag"), Requests::kindText(request.request));
    addFact(QStringLiteral("Beantragt"), Requests::whatText(request.request));
    addFact(QStringLiteral("Worte"), request.request.text);
}

} // namespace

// Reason::None: this dialog asks for no reason of its own, unlike the decline dialog.
AcceptRequestDialog::AcceptRequestDialog(const RequestOfEmployee &request, QWidget *parent)
    : ChangeDialog(QStringLiteral("Antrag annehmen"), Reason::None, parent)
    , m_id(request.request.id)
{
    setObjectName(QStringLiteral("AntragAnnehmen"));
    addRequestFacts(request,
                    [this](const QString &label, const QString &text) { addFact(label, text); });
    setSaveText(QStringLiteral("Annehmen"));
}

ChangeDialog::Change AcceptRequestDialog::change() const
{
    // Only the id is captured, by value, so the returned change holds nothing of the dialog and
    // does not depend on its lifetime.
    const int id = m_id;
    return [id](const QSqlDatabase &db, const ChangeContext &context) {
        Requests::accept(db, context, id);
    };
}

DeclineRequestDialog::DeclineRequestDialog(const RequestOfEmployee &request, QWidget *parent)
    : ChangeDialog(QStringLiteral("Antrag ablehnen"), Reason::Required, parent)
    , m_id(request.request.id)
{
    setObjectName(QStringLiteral("AntragAblehnen"));
    addRequestFacts(request,
                    [this](const QString &label, const QString &text) { addFact(label, text); });
    exampleReason(QStringLiteral("Inventur in der Woche"));
    setSaveText(QStringLiteral("Ablehnen"));
    focusReason();
}

ChangeDialog::Change DeclineRequestDialog::change() const
{
    const int id = m_id;
    // The reason is read when change() is called, not when the lambda later runs.
    const QString why = reason();
    return [id, why](const QSqlDatabase &db, const ChangeContext &context) {
        Requests::decline(db, context, id, why);
    };
}

PinDialog::PinDialog(const EmployeeRecord &employee, QWidget *parent)
    : ChangeDialog(QStringLiteral("PIN setzen"), Reason::Required, parent)
    , m_employee(employee)
    , m_pin(BueroWidgets::textInput(QStringLiteral("PIN"), QString(), this))
    , m_again(BueroWidgets::textInput(QStringLiteral("PINWiederholen"), QString(), this))
{
    setObjectName(QStringLiteral("PinSetzen"));
    // Both inputs hide what is typed, and every keystroke re-runs updateSave so saving follows
    // isComplete.
    for (QLineEdit *input : {m_pin, m_again}) {
        input->setEchoMode(QLineEdit::Password);
        connect(input, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    }
    m_pin->setAccessibleName(QStringLiteral("Neue PIN"));
    m_pin->setAccessibleDescription(
        QStringLiteral("4 bis 8 Ziffern, mit denen sich der Mitarbeiter in Meine Zeiten anmeldet"));
    m_again->setAccessibleName(QStringLiteral("PIN wiederholen"));
    addFact(QStringLiteral("Mitarbeiter"), employee.employee.name());
    addFact(QStringLiteral("Anmeldename"), employee.employee.logon);
    addInput(QStringLiteral("Neue &PIN:"), m_pin);
    addInput(QStringLiteral("PIN &wiederholen:"), m_again);
    proposeReason(QStringLiteral("PIN gesetzt"));
    // Sets the save state for the still-empty inputs before anything is typed.
    updateSave();
    m_pin->setFocus();
}

bool PinDialog::isComplete() const
{
    // Saving needs a PIN that pinProblem raises nothing against, and a repeat that is the same
    // text exactly. For example, "1234" and "1243" keep saving disabled.
    return !SelfService::pinProblem(m_pin->text()) && m_pin->text() == m_again->text();
}

ChangeDialog::Change PinDialog::change() const
{
    // The PIN text is copied into the change here, and the change is the only place it goes from
    // this dialog.
    const int id = m_employee.employee.id;
    const QString pin = m_pin->text();
    const QString why = reason();
    return [id, pin, why](const QSqlDatabase &db, const ChangeContext &context) {
        SelfService::setPin(db, context, id, pin, why);
    };
}

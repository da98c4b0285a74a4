#include "officewindow/dialogs/ChangeDialog.h"

#include "officewindow/BueroTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ChangeDialog::ChangeDialog(const QString &title, Reason reason, QWidget *parent)
    : QDialog(parent)
    , m_reasonNeed(reason)
    , m_form(new QFormLayout)
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this))
    , m_save(m_buttons->button(QDialogButtonBox::Save))
{
    setWindowTitle(QStringLiteral("%1 – %2").arg(title, BueroTexts::title()));
    m_save->setText(QStringLiteral("Speichern"));
    m_save->setAccessibleName(QStringLiteral("Speichern"));
    QPushButton *cancel = m_buttons->button(QDialogButtonBox::Cancel);
    cancel->setText(QStringLiteral("Abbrechen"));
    cancel->setAccessibleName(QStringLiteral("Abbrechen"));
    // Enter saves wherever the focus is; Escape cancels (QDialog).
    m_save->setDefault(true);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ChangeDialog::save);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    if (m_reasonNeed == Reason::Required) {
        m_reason = new QLineEdit(this);
        m_reason->setObjectName(QStringLiteral("Grund"));
        m_reason->setAccessibleName(QStringLiteral("Grund"));
        m_reason->setAccessibleDescription(
            QStringLiteral("Warum die Änderung nötig ist; ohne Grund wird nichts gespeichert"));
        connect(m_reason, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
        auto *reasonForm = new QFormLayout;
        reasonForm->addRow(QStringLiteral("&Grund:"), m_reason);
        layout->addLayout(reasonForm);
    }
    layout->addWidget(m_buttons);
}

QString ChangeDialog::reason() const
{
    return m_reason ? m_reason->text() : QString();
}

void ChangeDialog::focusReason()
{
    if (m_reason)
        m_reason->setFocus();
}

void ChangeDialog::proposeReason(const QString &text)
{
    if (m_reason)
        m_reason->setText(text);
}

void ChangeDialog::exampleReason(const QString &text)
{
    if (m_reason)
        m_reason->setPlaceholderText(QStringLiteral("z. B. %1").arg(text));
}

void ChangeDialog::setSaveText(const QString &text)
{
    m_save->setText(text);
    m_save->setAccessibleName(text);
}

void ChangeDialog::addFact(const QString &label, const QString &text)
{
    auto *fact = new QLabel(text, this);
    fact->setTextFormat(Qt::PlainText);
    // Read by a screen reader and selectable, so the office can copy an ID.
    fact->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fact->setAccessibleName(label);
    m_form->addRow(label + QLatin1Char(':'), fact);
}

void ChangeDialog::addInput(const QString &label, QWidget *input)
{
    m_form->addRow(label, input);
    m_inputs.append(input);
}

void ChangeDialog::showEvent(QShowEvent *event)
{
    // The reason is made before the inputs of the change, which come above it: Tab goes
    // through the inputs in their order, then to the reason, Save and Cancel. An input that
    // takes the keyboard itself is one stop, a day with its own text field included; one
    // that only holds others (a date and a time, the workdays) stops at each of them.
    QList<QWidget *> chain;
    for (QWidget *input : std::as_const(m_inputs)) {
        if (input->focusPolicy() & Qt::TabFocus) {
            chain.append(input);
            continue;
        }
        for (QWidget *part : input->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (part->focusPolicy() & Qt::TabFocus)
                chain.append(part);
        }
    }
    if (m_reason)
        chain.append(m_reason);
    chain << m_save << m_buttons->button(QDialogButtonBox::Cancel);
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
    QDialog::showEvent(event);
}

void ChangeDialog::updateSave()
{
    const bool reasonGiven = m_reasonNeed == Reason::None || !reason().trimmed().isEmpty();
    m_save->setEnabled(!m_saving && reasonGiven && isComplete());
}

void ChangeDialog::setSaving(bool saving)
{
    if (saving)
        m_focusBeforeSaving = focusWidget();
    m_saving = saving;
    for (QWidget *child : findChildren<QWidget *>())
        if (child != m_buttons && child->parentWidget() == this)
            child->setEnabled(!saving);
    m_buttons->button(QDialogButtonBox::Cancel)->setEnabled(!saving);
    updateSave();
    if (!saving && m_focusBeforeSaving)
        m_focusBeforeSaving->setFocus();
}

void ChangeDialog::reject()
{
    if (!m_saving)
        QDialog::reject();
}

void ChangeDialog::save()
{
    updateSave();
    // Enter reaches here also while Save is disabled.
    if (!m_save->isEnabled())
        return;
    emit saveRequested(change());
}

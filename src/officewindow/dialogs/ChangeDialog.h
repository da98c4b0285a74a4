#pragma once

#include "office/common/ChangeContext.h"

#include <QDialog>
#include <QPointer>
#include <QSqlDatabase>

#include <functional>

class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The one pattern of the office window for a change: what it is about, the new values and,
// where the change is audited, the reason, without which it cannot be saved. Save (also
// Enter) hands the change to the window, which runs it in the office library and closes the
// dialog once it is stored; a refusal is shown and leaves the dialog open with everything
// as entered. Escape cancels and changes nothing.
class ChangeDialog : public QDialog
{
    Q_OBJECT

public:
    // A change as the office library makes it: one transaction with its audit rows.
    using Change = std::function<void(const QSqlDatabase &db, const ChangeContext &context)>;

    enum class Reason { Required, None };

    ChangeDialog(const QString &title, Reason reason, QWidget *parent = nullptr);

    QString reason() const;
    // While the change is being stored, nothing can be entered or pressed.
    void setSaving(bool saving);
    QPushButton *saveButton() const { return m_save; }

    // Nothing is cancelled while a change is being stored: it may be stored already.
    void reject() override;

    // Enables Save when the inputs are complete; called whenever an input changed.
    void updateSave();

signals:
    // Save was pressed on a complete input.
    void saveRequested(const ChangeDialog::Change &change);

protected:
    // Rows above the reason: what the change is about and the new values.
    void addFact(const QString &label, const QString &text);
    void addInput(const QString &label, QWidget *input);
    QFormLayout *form() const { return m_form; }
    // Where the keyboard starts when the change asks for nothing but its reason.
    void focusReason();
    // Proposes a reason, which the office may keep or replace.
    void proposeReason(const QString &text);
    // An example of a reason for this change, shown in the empty field.
    void exampleReason(const QString &text);
    // What Save says where the change is no plain storing ("Löschen").
    void setSaveText(const QString &text);

    void showEvent(QShowEvent *event) override;

    // The change the inputs describe; called only when isComplete().
    virtual Change change() const = 0;
    // Whether the inputs describe a change (the reason aside); Save is enabled only then.
    virtual bool isComplete() const { return true; }

private:
    void save();

    Reason m_reasonNeed;
    QFormLayout *m_form;
    QLineEdit *m_reason = nullptr;
    QDialogButtonBox *m_buttons;
    QPushButton *m_save;
    bool m_saving = false;
    QPointer<QWidget> m_focusBeforeSaving;
    QList<QWidget *> m_inputs;
};

/*
 * Builds the five record actions, keeps their enabled state and tooltips in step with the record
 * chosen on the page shown, and turns each trigger into a dialog handed to the session's
 * openChange. Each handler asks chosen() again when it runs and checks the record's state itself,
 * so it never relies on the enabled state set by the last updateActions. Until setPage names a
 * page, or while the session is not ready, chosen() is empty and every action does nothing. A
 * refused record keeps only the history action; the refusal text then replaces the four changes'
 * tooltips.
 */
#include "officewindow/actions/RecordActions.h"

#include "officewindow/BueroPrompts.h"
#include "officewindow/OfficeSession.h"
#include "officewindow/dialogs/RecordDialogs.h"

#include <QAction>

// Creating the actions here only builds them; their keys work only once attachTo has added them to
// a page.
RecordActions::RecordActions(OfficeSession &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_close(action(QStringLiteral("GehenNachtragen"), QStringLiteral("&Gehen nachtragen…"),
                     QKeySequence(Qt::CTRL | Qt::Key_G)))
    , m_correct(action(QStringLiteral("Korrigieren"), QStringLiteral("&Korrigieren…"),
                       QKeySequence(Qt::Key_F2)))
    , m_split(action(QStringLiteral("Teilen"), QStringLiteral("&Teilen…"),
                     QKeySequence(Qt::CTRL | Qt::Key_T)))
    , m_remove(action(QStringLiteral("Loeschen"), QStringLiteral("&Löschen…"),
                      QKeySequence(Qt::Key_Delete)))
    , m_history(action(QStringLiteral("VerlaufDatensatz"),
                       QStringLiteral("&Verlauf des Datensatzes"),
                       QKeySequence(Qt::CTRL | Qt::Key_H)))
{
    m_split->setToolTip(
        QStringLiteral("Eine Pause in den Datensatz einfügen: er wird zu zweien (Strg+T)"));
    m_remove->setToolTip(QStringLiteral("Den Datensatz löschen, etwa ein doppeltes Kommen (Entf)"));
    // The tooltips are saved before updateActions first runs, since setRefusal overwrites them and
    // restores them from this property.
    for (QAction *change : {m_close, m_correct, m_split, m_remove})
        change->setProperty("ownToolTip", change->toolTip());
    connect(m_close, &QAction::triggered, this, &RecordActions::closeRecord);
    connect(m_correct, &QAction::triggered, this, &RecordActions::correctRecord);
    connect(m_split, &QAction::triggered, this, &RecordActions::splitRecord);
    connect(m_remove, &QAction::triggered, this, &RecordActions::deleteRecord);
    connect(m_history, &QAction::triggered, this, &RecordActions::showHistory);
    // m_page is still null here, so this first call disables all five actions.
    updateActions();
}

QAction *RecordActions::action(const QString &name, const QString &text, const QKeySequence &key)
{
    auto *a = new QAction(text, this);
    a->setObjectName(name);
    a->setShortcut(key);
    // With this context a key fires only while the focus is in a widget holding the action, or in
    // one of its children.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return a;
}

void RecordActions::attachTo(OfficePage *page)
{
    // Both pages may hold the same actions; which record they act on is still decided by m_page
    // alone.
    page->addActions({m_close, m_correct, m_split, m_remove, m_history});
}

void RecordActions::setPage(OfficePage *page)
{
    m_page = page;
    updateActions();
}

std::optional<RecordChoice> RecordActions::chosen() const
{
    // The page itself may also return no choice, for example when nothing is selected.
    if (!m_session.ready() || !m_page)
        return std::nullopt;
    return m_page->chosenRecord();
}

void RecordActions::updateActions()
{
    const std::optional<RecordChoice> record = chosen();
    // Close needs an open record and split a closed one, so at most one of the two is ever
    // enabled; history needs only a chosen record, refused or not.
    const bool changeable = record && record->refused.isEmpty();
    m_close->setEnabled(changeable && record->record.open());
    m_correct->setEnabled(changeable);
    m_split->setEnabled(changeable && !record->record.open());
    m_remove->setEnabled(changeable);
    m_history->setEnabled(record.has_value());
    // With no record the changes' own tooltips come back.
    setRefusal(record ? record->refused : QString());
}

void RecordActions::setRefusal(const QString &refused)
{
    for (QAction *change : {m_close, m_correct, m_split, m_remove})
        change->setToolTip(refused.isEmpty() ? change->property("ownToolTip").toString() : refused);
}

void RecordActions::activate()
{
    const std::optional<RecordChoice> choice = chosen();
    if (!choice)
        return;
    // Enter on a refused record shows the refusal, so the key does not do nothing without a word.
    if (!choice->refused.isEmpty()) {
        m_session.prompts().information(m_session.window(), choice->refused);
        return;
    }
    // An open record goes to closing, any other to correcting.
    if (choice->record.open())
        closeRecord();
    else
        correctRecord();
}

void RecordActions::closeRecord()
{
    const std::optional<RecordChoice> choice = chosen();
    // The record may have changed since the enabled state was last set, so the same conditions as
    // in updateActions are checked again.
    if (!choice || !choice->refused.isEmpty() || !choice->record.open())
        return;
    m_session.openChange(
        new CloseRecordDialog(choice->record, choice->employee, m_session.window()));
}

void RecordActions::correctRecord()
{
    const std::optional<RecordChoice> choice = chosen();
    if (!choice || !choice->refused.isEmpty())
        return;
    m_session.openChange(
        new CorrectRecordDialog(choice->record, choice->employee, m_session.window()));
}

void RecordActions::splitRecord()
{
    const std::optional<RecordChoice> choice = chosen();
    if (!choice || !choice->refused.isEmpty() || choice->record.open())
        return;
    m_session.openChange(
        new SplitRecordDialog(choice->record, choice->employee, m_session.window()));
}

void RecordActions::deleteRecord()
{
    const std::optional<RecordChoice> choice = chosen();
    if (!choice || !choice->refused.isEmpty())
        return;
    m_session.openChange(
        new DeleteRecordDialog(choice->record, choice->employee, m_session.window()));
}

void RecordActions::showHistory()
{
    // A refused record still shows its history; only the changes are blocked.
    if (const std::optional<RecordChoice> choice = chosen())
        emit historyRequested(choice->record.id, choice->employee);
}

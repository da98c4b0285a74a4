/*
 * Base of the office window's pages: it keeps the session, names the widget and supplies defaults.
 * step refuses, there is no chosen record, and updateActions does nothing. setCurrent records
 * whether the page is current. The two action helpers differ only in how far their shortcuts
 * reach.
 */
#include "officewindow/pages/OfficePage.h"

#include "officewindow/OfficeSession.h"

#include <QAction>

OfficePage::OfficePage(OfficeSession &session, const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(name);
}

// False means the page has nothing to step; MonthPage returns true.
bool OfficePage::step(int)
{
    return false;
}

std::optional<RecordChoice> OfficePage::chosenRecord() const
{
    return std::nullopt;
}

void OfficePage::setCurrent(bool current)
{
    m_current = current;
    // Overrides see the new m_current at once.
    updateActions();
}

void OfficePage::updateActions() { }

QAction *OfficePage::pageAction(const QString &name, const QString &text,
                                const QList<QKeySequence> &keys)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    // Fires only while focus is in this page or one of its children.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    return action;
}

QAction *OfficePage::windowAction(const QString &name, const QString &text,
                                  const QList<QKeySequence> &keys)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // A page that is not shown takes no keys: the window does for it.
    m_session.window()->addAction(action);
    return action;
}

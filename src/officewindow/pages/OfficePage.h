#pragma once

#include "office/employees/Employees.h"
#include "office/records/ZeitenRecord.h"

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <optional>

class OfficeSession;
class QAction;

// A record chosen on a page, with its employee.
struct RecordChoice
{
    ZeitenRecord record;
    Employee employee;
    // Why the record cannot be changed (its month is settled), as the office reads it; empty
    // where it can. The library refuses such a change anyway: the window says so first.
    QString refused = {};
};

// A page of the office window: one view with its choice, its loading and its actions. The
// window shows one page at a time, tells it when it is the one shown and when to load again;
// the page does the rest through the session.
class OfficePage : public QWidget
{
    Q_OBJECT

public:
    OfficePage(OfficeSession &session, const QString &name, QWidget *parent = nullptr);

    // Loads what the page shows again from the database; nothing before the window is ready.
    virtual void load() = 0;
    // Where the keyboard goes when the page is shown.
    virtual QWidget *firstControl() const = 0;
    // Steps the page's month or year; false on a page without one.
    virtual bool step(int by);
    // The record the page has chosen, where it shows records.
    virtual std::optional<RecordChoice> chosenRecord() const;

    // Whether the page is the one shown: its actions work only then.
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);
    // Enables the page's actions as its choice and the session allow.
    virtual void updateActions();

signals:
    // What the page has chosen changed: what the actions work on.
    void selectionChanged();

protected:
    // An action of the page: its keys work wherever the keyboard is on the page, its text and
    // state show in the window's menus.
    QAction *pageAction(const QString &name, const QString &text,
                        const QList<QKeySequence> &keys = {});
    // An action on the page's choice whose keys work wherever the keyboard is in the window.
    QAction *windowAction(const QString &name, const QString &text,
                          const QList<QKeySequence> &keys = {});

    OfficeSession &m_session;

private:
    bool m_current = false;
};

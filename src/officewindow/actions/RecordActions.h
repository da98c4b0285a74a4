#pragma once

#include "officewindow/pages/OfficePage.h"

#include <QObject>

class OfficeSession;
class QAction;

// The actions on the record chosen on "Heute" or on "Monat": Gehen nachtragen, Korrigieren,
// Teilen, Löschen and Verlauf des Datensatzes. The changes are disabled for a record of a
// settled month, their tooltips saying why; Enter on such a record says it. Both pages show them
// and take their keys, which work wherever the keyboard is on either page; they act on the record
// of the page shown, and do nothing on the others.
class RecordActions : public QObject
{
    Q_OBJECT

public:
    RecordActions(OfficeSession &session, QObject *parent = nullptr);

    QAction *close() const { return m_close; }
    QAction *correct() const { return m_correct; }
    QAction *split() const { return m_split; }
    QAction *remove() const { return m_remove; }
    QAction *history() const { return m_history; }

    // Gives the actions' keys to a page that shows records.
    void attachTo(OfficePage *page);
    // The page shown, whose chosen record the actions work on; none on other pages.
    void setPage(OfficePage *page);
    void updateActions();

    // Enter or a double click on a record: an open one is closed, another corrected.
    void activate();

signals:
    // "Verlauf des Datensatzes": the window shows the record's changes.
    void historyRequested(int recordId, const Employee &employee);

private:
    std::optional<RecordChoice> chosen() const;
    QAction *action(const QString &name, const QString &text, const QKeySequence &key);
    void closeRecord();
    void correctRecord();
    void splitRecord();
    void deleteRecord();
    void showHistory();

    // The changes' own tooltips, shown again where a record can be changed.
    void setRefusal(const QString &refused);

    OfficeSession &m_session;
    OfficePage *m_page = nullptr;
    QAction *m_close;
    QAction *m_correct;
    QAction *m_split;
    QAction *m_remove;
    QAction *m_history;
};

#pragma once

#include "office/records/OpenRecords.h"

#include <QWidget>

#include <optional>

class OpenRecordsModel;
class PresenceModel;
class QAction;
class QLabel;
class QTableView;

// "Heute", the view the window opens on: who is in now, and the open records, those that
// stop the clock first, with "Gehen nachtragen" beside them.
class TodayPage : public QWidget
{
    Q_OBJECT

public:
    // closeAction books the selected open record's departure, historyAction shows its
    // changes; both belong to the window.
    TodayPage(QAction *closeAction, QAction *historyAction, QWidget *parent = nullptr);

    // Keeps the selected open record selected where it is still open.
    void show(const QVector<OpenRecord> &open, const QVector<OpenRecord> &present);

    // The open record selected, if any.
    std::optional<OpenRecord> selectedOpen() const;

    QTableView *openView() const { return m_openView; }
    QTableView *presentView() const { return m_presentView; }

signals:
    void selectionChanged();
    // Enter or a double click on an open record.
    void openActivated();

private:
    PresenceModel *m_present;
    OpenRecordsModel *m_open;
    QTableView *m_presentView;
    QTableView *m_openView;
    QLabel *m_presentHeading;
    QLabel *m_openHeading;
};

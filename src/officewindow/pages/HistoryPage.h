#pragma once

#include "office/audit/AuditTrail.h"

#include <QTimeZone>
#include <QVector>
#include <QWidget>

class HistoryModel;
class QAction;
class QLabel;
class QTableView;

// "Verlauf": the changes of one record, or the office's changes of one employee's month, from
// the audit trail.
class HistoryPage : public QWidget
{
    Q_OBJECT

public:
    HistoryPage(const QList<QAction *> &actions, QWidget *parent = nullptr);

    // title says whose changes they are.
    void showRecord(const QString &title, const QVector<AuditEntry> &entries,
                    const QTimeZone &zone);
    void showMonth(const QString &title, const QVector<OfficeChange> &changes,
                   const QTimeZone &zone);

    QTableView *view() const { return m_view; }
    QString title() const;

private:
    void shown(const QString &title, bool empty, bool byDay);

    HistoryModel *m_model;
    QLabel *m_heading;
    QTableView *m_view;
};

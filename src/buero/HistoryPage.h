#pragma once

#include "AuditTrail.h"

#include <QTimeZone>
#include <QVector>
#include <QWidget>

class HistoryModel;
class QAction;
class QLabel;
class QTableView;

// "Verlauf": the changes of one record, or of one employee's month, from the audit trail.
class HistoryPage : public QWidget
{
    Q_OBJECT

public:
    HistoryPage(const QList<QAction *> &actions, QWidget *parent = nullptr);

    // title says whose changes they are.
    void show(const QString &title, const QVector<AuditEntry> &entries, const QTimeZone &zone);

    QTableView *view() const { return m_view; }
    QString title() const;

private:
    HistoryModel *m_model;
    QLabel *m_heading;
    QTableView *m_view;
};

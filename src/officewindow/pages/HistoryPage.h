#pragma once

#include "office/audit/AuditTrail.h"
#include "officewindow/OfficeSession.h"
#include "officewindow/pages/OfficePage.h"

#include <QDate>
#include <QTimeZone>
#include <QVector>

class HistoryModel;
class QLabel;
class QTableView;

// "Verlauf": the changes of one record, or the office's changes of one employee's month, from
// the audit trail.
class HistoryPage : public OfficePage
{
    Q_OBJECT

public:
    // monthHistory ("Verlauf des Monats") is the month page's, shown here as a button.
    HistoryPage(OfficeSession &session, QAction *monthHistory, QWidget *parent = nullptr);

    // What the page shows when it is loaded next: a record's changes, or the office's changes
    // of an employee's month.
    void chooseRecord(int recordId, const Employee &employee);
    void chooseMonth(const Employee &employee, const QDate &month);

    void load() override;
    QWidget *firstControl() const override;

    // title says whose changes they are; employee names the records' employee ("Anna Berg
    // (anna)").
    void showRecord(const QString &title, const QVector<AuditEntry> &entries, const QTimeZone &zone,
                    const QString &employee = QString());
    void showMonth(const QString &title, const QVector<OfficeChange> &changes,
                   const QTimeZone &zone, const QString &employee = QString());

    QTableView *view() const { return m_view; }
    QString title() const;

private:
    struct Scope
    {
        enum Kind { None, Record, Month } kind = None;
        int recordId = 0;
        Employee employee;
        QDate month;
    };
    struct Data
    {
        QString title;
        QString employee; // "Anna Berg (anna)"
        bool month = false;
        QVector<AuditEntry> entries; // a record's trail
        QVector<OfficeChange> changes; // the office's changes of a month
    };
    static Data read(const QSqlDatabase &db, const Scope &scope);
    void shown(const QString &title, bool empty, bool byDay);

    HistoryModel *m_model;
    QLabel *m_heading;
    QTableView *m_view;
    Scope m_scope;
    Reload m_reload;
};

#pragma once

#include "office/reports/ReportFiles.h"
#include "office/reports/payroll/PayrollFile.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

class MonthPage;
class OfficeSession;
class QAction;

// What the "Datei" menu does with the month chosen on "Monat": export it as CSV or PDF, for
// everyone with records or for the employee chosen only; export it for payroll, which settles
// it, and reopen a settled month. Their keys work wherever the keyboard is in the window; the
// files are written on the worker's thread.
class ExportActions : public QObject
{
    Q_OBJECT

public:
    ExportActions(OfficeSession &session, const MonthPage &month, QObject *parent = nullptr);

    // The four exports of the month, in the menu's order.
    QList<QAction *> exports() const;
    QAction *payroll() const { return m_payroll; }
    QAction *reopen() const { return m_reopen; }

    void updateActions();

    // Exports the month shown, for everyone with records or for the employee shown only.
    void exportMonth(ReportFiles::Format format, bool employeeOnly);

private:
    QAction *action(const QString &name, const QString &text, const QKeySequence &key = {});
    void exportPayroll();
    void reopenMonth();

    OfficeSession &m_session;
    const MonthPage &m_month;
    QString m_directory;
    // The payroll file chosen last, offered first the next time while it is set up.
    PayrollFormat m_payrollFormat = PayrollFormat::Csv;
    QAction *m_csv;
    QAction *m_pdf;
    QAction *m_employeeCsv;
    QAction *m_employeePdf;
    QAction *m_payroll;
    QAction *m_reopen;
};

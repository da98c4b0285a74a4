#pragma once

#include "office/reports/Payroll.h"
#include "officewindow/dialogs/ChangeDialog.h"

#include <QDate>

#include <memory>

// "Lohnexport": says which month goes to which file and what settling the month means,
// before anything is written. Save (also Enter) writes the month's payroll CSV and closes
// the month, as `payroll --month … --csv` does (Payroll::exportMonth); a refusal is shown in
// the library's words and leaves nothing, neither a file nor a settled month. Escape cancels.
class PayrollDialog : public ChangeDialog
{
    Q_OBJECT

public:
    // settledAlready: the month was settled before, and stays settled.
    PayrollDialog(const QDate &month, const QString &path, bool settledAlready,
                  QWidget *parent = nullptr);

    QDate month() const { return m_month; }
    QString path() const { return m_path; }
    // What was written, once the dialog was accepted.
    const Payroll::Export &result() const { return *m_result; }

protected:
    Change change() const override;

private:
    QDate m_month;
    QString m_path;
    std::shared_ptr<Payroll::Export> m_result;
};

// "Abschluss aufheben": opens a settled month again with a reason, as `payroll --reopen`
// does (SettledMonths::reopen); a month that is not settled is refused.
class ReopenMonthDialog : public ChangeDialog
{
    Q_OBJECT

public:
    explicit ReopenMonthDialog(const QDate &month, QWidget *parent = nullptr);

    QDate month() const { return m_month; }

protected:
    Change change() const override;

private:
    QDate m_month;
};

#pragma once

#include "office/reports/Payroll.h"
#include "officewindow/dialogs/ChangeDialog.h"

#include <QDate>
#include <QVector>

#include <memory>

class QLabel;

// "Lohnexport": says which month goes to which file and what settling the month means,
// and lists the notes of the month-end review still to settle, before anything is written.
// Save (also Enter) writes the month's payroll CSV and closes the month, as `payroll --month
// … --csv` does (Payroll::exportMonth), going past the notes listed (and only those: one that
// came up since is refused); a refusal is shown in the library's words and leaves nothing,
// neither a file nor a settled month. Escape cancels.
//
// Where the company has set up more than our CSV (PayrollFormats::setUp), "Ziel" offers the
// files for DATEV and Lexware, `chosen` first; a file name that was the proposed one for the
// target follows the choice.
class PayrollDialog : public ChangeDialog
{
    Q_OBJECT

public:
    // The month's review as it stands (its month and whether it is settled already).
    PayrollDialog(const MonthReviewData &review, const QString &path,
                  const QVector<PayrollFormat> &formats = {PayrollFormat::Csv},
                  PayrollFormat chosen = PayrollFormat::Csv, QWidget *parent = nullptr);

    QDate month() const { return m_month; }
    QString path() const { return m_path; }
    PayrollFormat format() const { return m_format; }
    // What was written, once the dialog was accepted.
    const Payroll::Export &result() const { return *m_result; }

protected:
    Change change() const override;

private:
    void choose(PayrollFormat format);

    QDate m_month;
    QString m_path;
    PayrollFormat m_format;
    QLabel *m_file = nullptr;
    Payroll::AcceptedNotes m_accepted;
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

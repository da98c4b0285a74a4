#pragma once

#include "office/accountdb/AccountBook.h"
#include "officewindow/models/BueroTableModel.h"

#include <QDate>

#include <optional>

// One employee's year in the working-time account for "Konto", as `account --year` lists
// it: the balance carried into the year (Übertrag), a row per month counted, and the year.
// The columns are the command's (YearReport::columns()), its figures the same texts. No
// rows for an employee without an account.
class AccountModel : public BueroTableModel
{
    Q_OBJECT

public:
    // The command's columns, in its order.
    enum Column {
        Month,
        Soll,
        Ist,
        Saldo,
        Balance, // "Saldo gesamt"
        Vacation,
        RemainingVacation,
        Sick,
        Night,
        Sunday,
        Holiday,
        Notes,
    };

    explicit AccountModel(QObject *parent = nullptr);

    // of as counted for year up to its last month; today marks the running month.
    void setAccount(const EmployeeAccountOf &of, int year, const QDate &today);
    void clear();
    const std::optional<EmployeeAccountOf> &account() const { return m_of; }
    int year() const { return m_year; }

protected:
    int rows() const override;
    QVariant cell(int row, int column, int role) const override;

private:
    // The texts of a row, in the order of the columns.
    QStringList rowTexts(int row) const;

    std::optional<EmployeeAccountOf> m_of;
    int m_year = 0;
    QDate m_today;
};

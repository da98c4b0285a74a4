#pragma once

#include "office/account/Account.h"
#include "office/employees/EmployeeChanges.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVector>

#include <optional>
#include <vector>

// The working-time accounts of employees as the database holds them: the company's calendar
// (its state's public holidays, its own holidays, its time zone) and rules of breaks, each
// employee's contracts, vacation, opening balance, absences and own rules of breaks, and the
// records, each read with one query for all the employees asked for, never per employee or
// day; then the account's rules (Account.h) count each employee. Worked time, breaks booked
// and hours away are counted as the month report counts them (WorkedTime.h).
struct EmployeeAccountOf
{
    EmployeeRecord employee;
    AccountInput input; // what was counted, the records included
    EmployeeAccount account;

    bool hasAccount() const { return account.start.has_value(); }
};

struct AccountBook
{
    QDate firstMonth; // first days
    QDate lastMonth;
    std::optional<CompanyCalendar> calendar;
    std::vector<EmployeeAccountOf> employees; // in the order asked for

    // Whether the accounts keep their year rows. Where nobody reads them, the records before
    // the months only carry the balance, which a server hands over far faster.
    enum class YearRows { Kept, Left };

    // The accounts of the given employees for the whole months from firstMonth to lastMonth
    // (any day of each); with `today`, the days after it count nothing yet (Account.h). Throws
    // Failure without a state (CompanySettings::requireState) and where the rules refuse (a
    // year before 1991, invalid settings), naming the employee. With YearRows::Left the
    // accounts have no year rows.
    static AccountBook compute(const QSqlDatabase &db, const QVector<EmployeeRecord> &employees,
                               const QDate &firstMonth, const QDate &lastMonth,
                               Account::Detail detail = Account::Detail::Months,
                               const std::optional<QDate> &today = std::nullopt,
                               YearRows yearRows = YearRows::Kept);
};

#pragma once

#include "office/account/Account.h"
#include "office/accountdb/AccountSettings.h"
#include "office/records/OpenRecords.h"
#include "office/reports/MonthSheet.h"
#include "office/requests/Requests.h"
#include "office/selfservice/OwnSession.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <vector>

// The signed-in employee's own time, read through the office's functions only, so that the
// employee sees the figures the office sees, and on a server only what its views let the
// employee read. Each reading is made when its view is first shown; nothing here holds a
// widget.
struct OwnToday
{
    QDate date;
    // One row per record that arrived today: arrival, departure ("offen" while open).
    QVector<QStringList> records;
    // The records that are still open, the one that keeps the clock from booking among them.
    QVector<OpenRecord> open;
    // What today's closed records count, after the break the rule takes off, and what the
    // open one of today adds up to now.
    qint64 countedMinutes = 0;
    qint64 runningMinutes = 0;

    // "Anwesend seit 08:00", "Nicht anwesend", or the stale record that stops the clock.
    QString stateText() const;
    // "Bisher gezählt: 4:00 Std" with the running record's time in words.
    QString countedText() const;
};

// One line of the month as the office's "Monat" shows it: the columns' texts, and how it is
// painted.
struct OwnMonthRow
{
    QDate date;
    QStringList cells; // OwnTimes::monthColumns()
    bool dayOff = false;
    bool corrected = false;
};

// The account for the running year, as of today.
struct OwnAccount
{
    bool hasAccount = false;
    QString note; // why there is none: no hours entered, no state of the company, ...
    qint64 balance = 0; // to date, seconds
    AccountMonth month; // the running month, to date
    std::optional<VacationBalance> vacation; // the whole year's, planned days included
    qint64 vacationTaken = 0; // half days, up to today
    qint64 vacationPlanned = 0; // half days, after today

    // The rows of "Konto": what each figure is, and its value.
    QVector<QStringList> rows() const;
};

class OwnTimes
{
public:
    OwnTimes(const QSqlDatabase &db, const SelfService::OwnEmployee &employee, int nachtschicht);

    const SelfService::OwnEmployee &employee() const { return m_employee; }
    const QSqlDatabase &database() const { return m_db; }
    Employee asEmployee() const;

    // The month of any of its days; `today` counts the account to date.
    MonthSheet month(const QDate &month, const QDate &today) const;
    // The company's day `day` of the sheet, at the moment now.
    OwnToday today(const MonthSheet &sheet, const QDate &day, const QDateTime &now) const;
    OwnAccount account(const QDate &today) const;
    QVector<AbsenceEntry> absences(int year) const;
    std::vector<CorrectionRequest> requests() const;
    // The employee's open records, oldest first.
    QVector<OpenRecord> openRecords(const QDateTime &now) const;

    static QStringList monthColumns();
    static QVector<OwnMonthRow> monthRows(const MonthSheet &sheet);
    static QStringList absenceColumns();
    static QStringList absenceRow(const AbsenceEntry &entry);
    static QStringList requestColumns();
    static QStringList requestRow(const CorrectionRequest &request);
    // "offen", "angenommen", "abgelehnt".
    static QString stateText(CorrectionRequest::State state);

private:
    QSqlDatabase m_db;
    SelfService::OwnEmployee m_employee;
    int m_nachtschicht = 0;
};

#pragma once

#include "office/account/Account.h"
#include "office/audit/AuditTrail.h"
#include "office/common/OfficeTime.h"
#include "office/employees/Employees.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVector>

#include <functional>
#include <optional>

// One employee's day: the records whose arrival lies on it, or a day whose records the office
// deleted or moved away.
struct DayRow
{
    enum Flag {
        OpenRecord = 1, // not counted in the worked time
        Over10Hours = 2,
        BreakUnder30 = 4, // more than 6 hours worked
        BreakUnder45 = 8, // more than 9 hours worked
        DepartureBeforeArrival = 16, // not counted in the worked time
        // The working-time account's checks, where the employee has an account:
        RestUnder11Hours = 32, // since the last departure of the day before with records
        AbsenceWithBookings = 64, // a whole-day absence on a day with records
        OverlappingAbsences = 128, // two absences that may not share the day
        // Records that count nothing in the account: before its start, from the leaving
        // day on.
        RecordsBeforeStart = 256,
        RecordsAfterLeaving = 512,
        // Records of the employee that overlap, counted once (WorkedTime.h).
        RecordsOverlap = 1024,
        // A departure more than 24 hours after its arrival: not counted in the worked time.
        RecordTooLong = 2048,
    };

    QDate date;
    std::optional<double> firstArrival; // none when the office left the day without records
    std::optional<double> lastDeparture; // none while no record of the day is closed
    qint64 workedMinutes = 0; // the presence: what the closed records count (WorkedTime.h)
    qint64 breakMinutes = 0; // gaps of 15 minutes or more between the records and hours away
    qint64 awayMinutes = 0; // hours away by the hour that count beyond the records
    qint64 deductedMinutes = 0; // the break the rule of breaks takes off (Breaks.h)
    // The absences by the hour on the day, in order: "Arztbesuch 10:00 bis 11:30".
    QStringList hoursAway = {};
    int records = 0;
    int openRecords = 0;
    int flags = 0;
    // The day's records that overlap another record of the employee (RecordsOverlap), by ID.
    QVector<int> overlapping = {};
    // The office changed a record of the day (added, corrected, closed, split, deleted it):
    // "korrigiert". Not one of the flags, which are the working-time rules.
    bool corrected = false;
    // The day in the working-time account, where the company's state is known and the day
    // lies in a month the account counts: Soll, Ist, Saldo, absences, the holiday, the
    // law's hours and the rest before the day.
    std::optional<AccountDay> account = {};
    // The public or company holiday's name; empty on another day or without the state.
    QString holiday = {};

    // Whether the day counts in the employee's account (from its start up to the leaving day).
    bool inAccount() const { return account && account->inAccount; }
    // Whether its Soll, Ist and Saldo count yet: a day in the account up to today.
    bool counted() const { return inAccount() && !account->afterToday; }
    // The time that counts as worked: presence and hours away, less the break deducted.
    qint64 countedMinutes() const { return workedMinutes + awayMinutes - deductedMinutes; }
    // Whether the day has records or hours away, or had records before the office changed
    // it: its worked time, break, deduction and time counted are shown, as "0:00" too; other
    // days leave them empty.
    bool showsWorkedTime() const { return records > 0 || corrected || !hoursAway.isEmpty(); }
    // Whether the day's Soll, Ist and Saldo are shown: a day in the account with a Soll, an
    // Ist or records; other days leave them empty.
    bool showsAccount() const
    {
        return counted() && (account->soll != 0 || account->ist != 0 || records > 0);
    }
    // A day without work of the employee's: a weekend, a holiday, a day off by the contract.
    bool isDayOff() const;
    // The absence taking the day, or the holiday: "Urlaub", "Krank (halber Tag)", "Urlaub,
    // Krank" (two halves), "Karfreitag", "Heiligabend (halber Tag)", then the absences by the
    // hour ("Arztbesuch 10:00 bis 11:30"); empty on other days.
    QString dayName() const;
    // The first arrival's time of day; empty when the day has no records.
    QString arrivalText() const;
    // The last departure's time (OfficeTime::timeOnDay); empty while none is known.
    QString departureText(OfficeTime::DateForm form) const;
    // The flags in words, and "korrigiert" for a day the office changed ("offen", "über 10
    // Std", "Pause unter 30 Min" with what was deducted for it, "20 Min abgezogen", ...,
    // "Buchungen überschneiden sich", "vor Kontobeginn", "nach Austritt"), then the hours the
    // working-time law looks at ("Nachtarbeit 2:00 Std").
    QStringList notes() const;
};

struct EmployeeMonth
{
    Employee employee;
    // The days to list, in order: days with records or changed by the office, and where the
    // employee has an account, days with a Soll, an absence, a holiday on a workday or a
    // flag of the account.
    QVector<DayRow> days;
    // Every day of the month, for the timesheet: the listed ones and the others, empty.
    QVector<DayRow> everyDay = {};
    qint64 workedMinutes = 0;
    qint64 awayMinutes = 0;
    qint64 deductedMinutes = 0;
    int workDays = 0;
    int flaggedDays = 0;
    int openRecords = 0;
    int correctedDays = 0;
    // What the office changed on the records of these days, by day.
    QVector<OfficeChange> changes;
    // The month in the working-time account (Soll, Ist, Saldo, Übertrag, balance, vacation,
    // the law's hours), where the state is known and the account has started by the month's
    // end.
    std::optional<AccountMonth> account = {};

    // The time counted as worked: presence and hours away, less the breaks deducted.
    qint64 countedMinutes() const { return workedMinutes + awayMinutes - deductedMinutes; }
    // The month's totals for people: "3 Arbeitstage, 3 Tage mit Hinweis, 1 offener
    // Datensatz, 1 korrigierter Tag, Pausenabzug 1:30 Std, Stunden abwesend 2:00 Std" (what is
    // zero is left out, but for the working days).
    QString totalsText() const;
    // The account's month for people, durations as `hours` writes them (OfficeTime's
    // "160:00" or AccountFigures' "160,00"): "Soll 160:00 Std, Ist 162:30 Std, Saldo 2:30
    // Std, Übertrag 10:00 Std, Saldo gesamt 12:30 Std"; in the running month, whose days
    // after today count nothing yet, "Soll bis heute 64:00 Std (ganzer Monat 168:00 Std), Ist
    // ..., Saldo bis heute ..."; empty without an account.
    QString accountText(const std::function<QString(qint64 seconds)> &hours) const;
    // "Urlaub im Monat 2,0 Tage, im Jahr 12,0 Tage, Resturlaub 18,0 Tage; Krank 1,0 Tage";
    // empty without an account.
    QString absencesText() const;
    // "Nachtarbeit 3:00 Std, Sonntagsarbeit 0:00 Std, Feiertagsarbeit 8:00 Std, 1 Tag mit
    // Ruhezeit unter 11 Std"; empty without an account.
    QString lawText(const std::function<QString(qint64 seconds)> &hours) const;
};

struct MonthReportData
{
    QDate month; // first day
    QTimeZone zone; // the company's, in which the moments of changes are shown
    QVector<EmployeeMonth> employees;
    // The company's name, for the timesheet's head; empty when none is set.
    QString companyName = {};
    // Why the report counts no account where contracted hours are entered: the company's state
    // is not ("Kein Bundesland eingetragen: ...", accountNeedsState), or the month lies before
    // the years whose holidays are known ("Für März 1990 sind keine Feiertage bekannt: ...").
    // Empty otherwise.
    QString accountNote = {};
    bool accountNeedsState = false;

    // "Keine Buchungen im Dezember 2026": what the report says of a month without records.
    QString emptyText() const;
};

// The monthly working-time report: per employee and day the first arrival, the last
// departure, the worked time (presence), the break booked, the break the rule of breaks
// deducts and the time counted, with the month's totals. Days that break the working-time
// rules (more than 10 hours, too short a break, a rest under 11 hours) and open records are
// flagged, never left out; days the office changed are marked, and the changes are kept for
// listing. Where the company's state is known, each employee's working-time account
// (AccountBook.h) adds Soll, Ist and Saldo per day and month, absences and holidays, the
// balance carried (Übertrag), vacation and the hours the working-time law looks at.
namespace MonthReport {

// Whether a report lists the office's changes of the month beside marking their days.
enum class Changes { Marked, Listed };

// month is any day of the month. Without a login name, every employee with records in the
// month or with records the office changed there, and, where the state is known, every
// employee whose account runs in the month or who is absent in it; with one, that employee
// even without records (Failure for an unknown name). With `today` (the company's day), the
// days after it count nothing yet in the account (Account.h).
MonthReportData build(const QSqlDatabase &db, const QDate &month, const QString &logon = QString(),
                      const std::optional<QDate> &today = std::nullopt);

} // namespace MonthReport

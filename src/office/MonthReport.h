#pragma once

#include "AuditTrail.h"
#include "Employees.h"
#include "OfficeTime.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVector>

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
    };

    QDate date;
    std::optional<double> firstArrival; // none when the office left the day without records
    std::optional<double> lastDeparture; // none while no record of the day is closed
    qint64 workedMinutes = 0; // the closed records
    qint64 breakMinutes = 0; // gaps of 15 minutes or more between the records
    int records = 0;
    int openRecords = 0;
    int flags = 0;
    // The office changed a record of the day (added, corrected, closed, split, deleted it):
    // "korrigiert". Not one of the flags, which are the working-time rules.
    bool corrected = false;

    // Time beyond 8 hours, which the employer has to record.
    qint64 over8Minutes() const;
    // The first arrival's time of day; empty when the day has no records.
    QString arrivalText() const;
    // The last departure's time (OfficeTime::timeOnDay); empty while none is known.
    QString departureText(OfficeTime::DateForm form) const;
    // The flags in words, and "korrigiert" for a day the office changed ("offen", "über 10
    // Std", ...).
    QStringList notes() const;
};

struct EmployeeMonth
{
    Employee employee;
    QVector<DayRow> days; // days with records only, in order
    qint64 workedMinutes = 0;
    qint64 over8Minutes = 0;
    int workDays = 0;
    int flaggedDays = 0;
    int openRecords = 0;
    int correctedDays = 0;
    // What the office changed on the records of these days, by day.
    QVector<OfficeChange> changes;

    // The month's totals for people: "3 Arbeitstage, 3 Tage mit Hinweis, 1 offener
    // Datensatz, 1 korrigierter Tag" (what is zero is left out, but for the working days).
    QString totalsText() const;
};

struct MonthReportData
{
    QDate month; // first day
    QTimeZone zone; // the company's, in which the moments of changes are shown
    QVector<EmployeeMonth> employees;

    // "Keine Buchungen im Dezember 2026": what the report says of a month without records.
    QString emptyText() const;
};

// The monthly working-time report: per employee and day the first arrival, the last
// departure and the worked time, with the month's totals. Days that break the working-time
// rules (more than 10 hours, too short a break) and open records are flagged, never left out;
// days the office changed are marked, and the changes are kept for listing.
namespace MonthReport {

// Whether a report lists the office's changes of the month beside marking their days.
enum class Changes { Marked, Listed };

// month is any day of the month. Without a login name, every employee with records in the
// month or with records the office changed there; with one, that employee even without
// records (Failure for an unknown name).
MonthReportData build(const QSqlDatabase &db, const QDate &month, const QString &logon = QString());

} // namespace MonthReport

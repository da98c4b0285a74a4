/*
 * Builds the monthly working-time report. build reads the month's records in one query ordered by
 * arrival and id, groups them by employee, keeps the office changes that touch a day of the month,
 * and passes each employee to monthOf. monthOf groups the records by arrival date and has dayOf
 * compute each day's worked time, breaks and flags, then sums the days into the month's totals.
 * The DayRow, EmployeeMonth and MonthReportData methods turn these numbers into text.
 */
#include "MonthReport.h"

#include "Database.h"
#include "DateTimeValue.h"
#include "OfficeTime.h"
#include "Settings.h"
#include "ZeitenRecord.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// Working-time rules: a break counts from 15 minutes on; more than 6 hours need 30 minutes
// of break, more than 9 hours 45 minutes, and a day may not exceed 10 hours.
constexpr qint64 shortestBreak = 15;
// Minutes beyond which worked time counts as over 8 hours: 545 worked minutes give over8Minutes
// 65, and 470 give 0.
constexpr qint64 recordedBeyond = 8 * 60;

// Expects the day's records in arrival order, as build reads them: firstArrival is just the first
// record's arrival, and each break runs from the latest departure so far to the next arrival.
DayRow dayOf(const QDate &date, const QVector<ZeitenRecord> &records, const QTimeZone &zone)
{
    DayRow day;
    day.date = date;
    day.records = records.size();
    if (!records.isEmpty())
        day.firstArrival = records.first().zeitkommt;
    // The latest known departure so far; none before the first record and after an open one.
    bool known = false;
    double end = 0;
    double last = 0;
    for (const ZeitenRecord &record : records) {
        if (known) {
            const qint64 gap = OfficeTime::minutesBetween(end, record.zeitkommt, zone);
            // Shorter gaps are no break: 08:00-12:00 then 12:10-13:00 gives no break, while a
            // following arrival at 13:30 adds 30 minutes.
            if (gap >= shortestBreak)
                day.breakMinutes += gap;
        }
        if (record.open()) {
            ++day.openRecords;
            day.flags |= DayRow::OpenRecord;
            known = false; // nobody knows when this one ended
            continue;
        }
        const double geht = record.zeitgeht.value_or(record.zeitkommt);
        const qint64 minutes = OfficeTime::minutesBetween(record.zeitkommt, geht, zone);
        // Such a record is flagged and then skipped entirely, so it adds no time and moves neither
        // end nor lastDeparture; the next gap is still measured from the earlier departure.
        if (minutes < 0) {
            day.flags |= DayRow::DepartureBeforeArrival;
            continue;
        }
        day.workedMinutes += minutes;
        // The maximum keeps overlapping records right: after 08:00-17:00 and 12:00-13:00 the end
        // stays 17:00, and a negative gap to a later arrival is under 15 and counts as no break.
        end = known ? std::max(end, geht) : geht;
        known = true;
        last = day.lastDeparture ? std::max(last, geht) : geht;
        day.lastDeparture = last;
    }
    if (day.workedMinutes > 10 * 60)
        day.flags |= DayRow::Over10Hours;
    // The two break rules exclude each other: 9:30 worked with a 30-minute break gets only
    // BreakUnder45, and 7:00 worked with 20 minutes gets only BreakUnder30.
    if (day.workedMinutes > 9 * 60 && day.breakMinutes < 45)
        day.flags |= DayRow::BreakUnder45;
    else if (day.workedMinutes > 6 * 60 && day.breakMinutes < 30)
        day.flags |= DayRow::BreakUnder30;
    return day;
}

// Groups records by the date of their arrival, so a shift past midnight stays on the day it began,
// and adds every day of this month that one of the changes names.
EmployeeMonth monthOf(const Employee &employee, const QVector<ZeitenRecord> &records,
                      const QVector<OfficeChange> &changes, const QDate &first,
                      const QTimeZone &zone)
{
    EmployeeMonth month;
    month.employee = employee;
    month.changes = changes;
    QMap<QDate, QVector<ZeitenRecord>> byDay;
    for (const ZeitenRecord &record : records)
        byDay[DateTimeValue::toDate(record.zeitkommt)].append(record);
    // A day the office changed is shown even when no record is left on it: a deleted
    // duplicate, a record moved to another day.
    QSet<QDate> corrected;
    for (const OfficeChange &change : changes) {
        for (const QDate &date : change.days) {
            // A change may name days outside the month; only the days inside it become rows.
            if (date >= first && date < first.addMonths(1)) {
                corrected.insert(date);
                byDay[date]; // the day, with or without records
            }
        }
    }
    for (auto it = byDay.cbegin(); it != byDay.cend(); ++it) {
        DayRow day = dayOf(it.key(), it.value(), zone);
        day.corrected = corrected.contains(day.date);
        if (day.corrected)
            ++month.correctedDays;
        month.days.append(day);
        month.workedMinutes += day.workedMinutes;
        month.over8Minutes += day.over8Minutes();
        month.openRecords += day.openRecords;
        // A day whose records are all open, or a corrected day left without records, is not
        // counted as a work day.
        if (day.workedMinutes > 0)
            ++month.workDays;
        if (day.flags != 0)
            ++month.flaggedDays;
    }
    return month;
}

} // namespace

qint64 DayRow::over8Minutes() const
{
    return std::max<qint64>(0, workedMinutes - recordedBeyond);
}

QString DayRow::arrivalText() const
{
    return firstArrival ? OfficeTime::timeOfDay(*firstArrival) : QString();
}

QString DayRow::departureText(OfficeTime::DateForm form) const
{
    return lastDeparture ? OfficeTime::timeOnDay(*lastDeparture, date, form) : QString();
}

QStringList DayRow::notes() const
{
    QStringList notes;
    if (flags & OpenRecord)
        notes.append(openRecords == 1 ? QStringLiteral("offen")
                                      : QStringLiteral("%1 offen").arg(openRecords));
    if (flags & DepartureBeforeArrival)
        notes.append(QStringLiteral("Gehen vor Kommen"));
    if (flags & Over10Hours)
        notes.append(QStringLiteral("über 10 Std"));
    if (flags & BreakUnder45)
        notes.append(QStringLiteral("Pause unter 45 Min"));
    if (flags & BreakUnder30)
        notes.append(QStringLiteral("Pause unter 30 Min"));
    if (corrected)
        notes.append(QStringLiteral("korrigiert"));
    return notes;
}

QString EmployeeMonth::totalsText() const
{
    // The working days always appear, even when zero; the other counts appear only when above
    // zero.
    QStringList totals {
        OfficeTime::counted(workDays, QStringLiteral("Arbeitstag"), QStringLiteral("Arbeitstage"))};
    if (flaggedDays > 0)
        totals << OfficeTime::counted(flaggedDays, QStringLiteral("Tag mit Hinweis"),
                                      QStringLiteral("Tage mit Hinweis"));
    if (openRecords > 0)
        totals << OfficeTime::counted(openRecords, QStringLiteral("offener Datensatz"),
                                      QStringLiteral("offene Datensätze"));
    if (correctedDays > 0)
        totals << OfficeTime::counted(correctedDays, QStringLiteral("korrigierter Tag"),
                                      QStringLiteral("korrigierte Tage"));
    return totals.join(QStringLiteral(", "));
}

QString MonthReportData::emptyText() const
{
    return QStringLiteral("Keine Buchungen im %1").arg(OfficeTime::monthTitle(month));
}

namespace MonthReport {

MonthReportData build(const QSqlDatabase &db, const QDate &month, const QString &logon)
{
    MonthReportData report;
    report.month = QDate(month.year(), month.month(), 1);
    const QTimeZone zone = Settings::timeZone(db);
    report.zone = zone;
    QVector<Employee> employees;
    QString where;
    // A half-open range from the first of the month up to, but not including, the first of the
    // next: a record arriving exactly at midnight on the next month's 1st is not read.
    QVariantList bindings {DateTimeValue::fromDate(report.month),
                           DateTimeValue::fromDate(report.month.addMonths(1))};
    if (!logon.isEmpty()) {
        // byLogon throws Failure for an unknown or ambiguous logon before any record is read; its
        // id becomes the third binding, after the two dates, matching the placeholder order.
        employees.append(Employees::byLogon(db, logon));
        where = QStringLiteral(" and z.maid=?");
        bindings.append(employees.first().id);
    } else {
        employees = Employees::all(db);
    }
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select %1 from zeiten z where z.zeitkommt>=? and z.zeitkommt<?%2"
                       " order by z.zeitkommt, z.id")
            .arg(ZeitenRecords::columns(QStringLiteral("z.")), where),
        bindings);
    QMap<int, QVector<ZeitenRecord>> byEmployee;
    while (query.next()) {
        const ZeitenRecord record = ZeitenRecords::fromQuery(query);
        // Records whose id is not among employees are read but never reported, because the report
        // walks employees only.
        byEmployee[record.maid].append(record);
    }
    QHash<int, QVector<OfficeChange>> changesOf;
    const QVector<OfficeChange> changes = AuditTrail::officeChanges(
        db, report.month, report.month.addMonths(1),
        logon.isEmpty() ? std::nullopt : std::optional<int>(employees.first().id));
    for (const OfficeChange &change : changes) {
        // A record moved out of the month may have been changed again where it lies now.
        const bool inMonth
            = std::any_of(change.days.cbegin(), change.days.cend(), [&](const QDate &date) {
                  return date >= report.month && date < report.month.addMonths(1);
              });
        if (inMonth)
            changesOf[change.maid].append(change);
    }
    for (const Employee &employee : std::as_const(employees)) {
        // Without a logon, an employee appears only with records or changes this month; with a
        // logon, that employee always appears, possibly without any days.
        if (logon.isEmpty() && !byEmployee.contains(employee.id)
            && !changesOf.contains(employee.id))
            continue;
        report.employees.append(monthOf(employee, byEmployee.value(employee.id),
                                        changesOf.value(employee.id), report.month, zone));
    }
    return report;
}

} // namespace MonthReport

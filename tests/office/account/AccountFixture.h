#pragma once

// Small readable inputs for the account's tests: records, absences and contracts written
// as the office would type them.

#include "data/DateTimeValue.h"
#include "office/account/Account.h"
#include "office/account/AccountFigures.h"
#include "office/account/WorkedTime.h"

#include <QMap>
#include <QStringList>
#include <QTime>
#include <QTimeZone>
#include <QtTest/QTest>

namespace AccountFixture {

inline QDate date(const QString &text)
{
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        qFatal("bad date in a test: %s", qPrintable(text));
    return day;
}

// The wall-clock value of "2026-03-02" at "08:00".
inline double wall(const QString &day, const QString &time)
{
    return DateTimeValue::combine(DateTimeValue::fromDate(date(day)),
                                  DateTimeValue::fromTime(QTime::fromString(time, "HH:mm")));
}

inline qint64 hours(double h)
{
    return static_cast<qint64>(h * AccountFigures::secondsPerHour);
}

inline QStringList items(const QString &list)
{
    QStringList result;
    for (const QString &item : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        result.append(item.trimmed());
    return result;
}

// "2025-01-01 40 Mo,Di,Mi,Do,Fr; 2026-07-15 20 Mo,Di": contracts from a day on.
inline std::vector<ContractHours> contracts(const QString &list)
{
    std::vector<ContractHours> result;
    for (const QString &item : items(list)) {
        const QStringList parts = item.split(QLatin1Char(' '));
        result.push_back(
            {date(parts[0]), *AccountFigures::parseHours(parts[1]),
             parts.size() > 2 ? *Workdays::fromText(parts[2]) : Workdays::mondayToFriday()});
    }
    return result;
}

// "2026-03-02..2026-03-06 Urlaub; 2026-03-04 Krank half; 2026-03-05 Arztbesuch 10:00-11:30;
// 2026-03-06 Unbezahlter_Urlaub": absences, numbered from 1; by the hour where a time span
// follows the kind, whose spaces are written as "_".
inline std::vector<Absence> absences(const QString &list)
{
    std::vector<Absence> result;
    for (const QString &item : items(list)) {
        const QStringList parts = item.split(QLatin1Char(' '));
        const QStringList range = parts[0].split(QStringLiteral(".."));
        const std::optional<AbsenceKind> kind
            = absenceKindFromName(QString(parts[1]).replace(QLatin1Char('_'), QLatin1Char(' ')));
        if (!kind)
            qFatal("bad absence kind in a test: %s", qPrintable(parts[1]));
        Absence absence {static_cast<int>(result.size()) + 1, date(range.first()),
                         date(range.last()), *kind,
                         parts.size() > 2 && parts[2] == QLatin1String("half")};
        if (parts.size() > 2 && parts[2].contains(QLatin1Char('-'))) {
            const QStringList span = parts[2].split(QLatin1Char('-'));
            const auto minutes = [](const QString &time) {
                const QTime at = QTime::fromString(time, QStringLiteral("HH:mm"));
                return at.hour() * 60 + at.minute();
            };
            absence.hours = AbsenceHours {minutes(span[0]), minutes(span[1])};
        }
        result.push_back(absence);
    }
    return result;
}

// "2026-03-02 08:00-12:00; 2026-03-02 22:00-06:00; 2026-03-03 08:00-": records, a departure
// earlier than the arrival on the next day, none for an open record.
inline std::vector<WorkRecord> records(const QString &list)
{
    std::vector<WorkRecord> result;
    for (const QString &item : items(list)) {
        const QStringList parts = item.split(QLatin1Char(' '));
        const QStringList times = parts[1].split(QLatin1Char('-'));
        WorkRecord record;
        record.arrival = wall(parts[0], times[0]);
        if (!times[1].isEmpty()) {
            const bool nextDay = times[1] < times[0];
            record.departure
                = wall(date(parts[0]).addDays(nextDay ? 1 : 0).toString(Qt::ISODate), times[1]);
        }
        result.push_back(record);
    }
    return result;
}

// The worked time of closed records on their arrival days, as the month report counts it.
inline std::vector<WorkedDay> workedOf(const std::vector<WorkRecord> &records,
                                       const CompanyCalendar &calendar)
{
    std::vector<WorkedDay> result;
    for (const WorkRecord &record : records) {
        if (record.departure)
            result.push_back({DateTimeValue::toDate(record.arrival),
                              calendar.secondsBetween(record.arrival, *record.departure)});
    }
    return result;
}

// The time of each day as the month report counts it (WorkedTime::day): the records on their
// arrival days with the breaks booked between them, and the hours away of the absences by the
// hour.
inline std::vector<WorkedDay> daysOf(const std::vector<WorkRecord> &records,
                                     const std::vector<Absence> &absences,
                                     const CompanyCalendar &calendar)
{
    std::vector<WorkedTime::Times> times;
    for (const WorkRecord &record : records)
        times.push_back({record.arrival, record.departure});
    const std::vector<WorkedTime::Counted> counted = WorkedTime::count(times);
    QMap<QDate, std::vector<WorkedTime::DayRecord>> byDay;
    for (std::size_t i = 0; i < records.size(); ++i)
        byDay[DateTimeValue::toDate(records[i].arrival)].push_back({times[i], counted[i]});
    QMap<QDate, std::vector<WorkedTime::Away>> away;
    for (const Absence &absence : absences) {
        if (!absence.hours)
            continue;
        const double day = DateTimeValue::fromDate(absence.from);
        away[absence.from].push_back({day + absence.hours->from / 1440.0,
                                      day + absence.hours->to / 1440.0,
                                      isWorkElsewhere(absence.kind)});
        byDay[absence.from];
    }
    std::vector<WorkedDay> result;
    for (auto it = byDay.begin(); it != byDay.end(); ++it) {
        std::vector<WorkedTime::DayRecord> ofDay = it.value();
        std::stable_sort(ofDay.begin(), ofDay.end(),
                         [](const WorkedTime::DayRecord &a, const WorkedTime::DayRecord &b) {
                             return a.times.arrival < b.times.arrival;
                         });
        const WorkedTime::Day day
            = WorkedTime::day(ofDay, away.value(it.key()), [&](double from, double to) {
                  return calendar.minutesBetween(from, to);
              });
        result.push_back({it.key(), day.presenceMinutes * 60, day.breakMinutes * 60,
                          day.awayMinutes * 60, day.paidMinutes * 60});
    }
    return result;
}

// Bavaria, with 24 and 31 December as half company days and a bridge day after
// Fronleichnam 2026.
inline CompanyCalendar bavaria()
{
    std::vector<CompanyHoliday> own;
    for (int year = 2024; year <= 2027; ++year) {
        own.push_back({QDate(year, 12, 24), QStringLiteral("Heiligabend"), true});
        own.push_back({QDate(year, 12, 31), QStringLiteral("Silvester"), true});
    }
    own.push_back({QDate(2026, 6, 5), QStringLiteral("Brückentag"), false});
    return CompanyCalendar(FederalState::BY, own, QTimeZone("Europe/Berlin"), 2024, 2027);
}

} // namespace AccountFixture

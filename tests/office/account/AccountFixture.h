#pragma once

// Small readable inputs for the account's tests: records, absences and contracts written
// as the office would type them.

#include "data/DateTimeValue.h"
#include "office/account/Account.h"
#include "office/account/AccountFigures.h"

#include <QStringList>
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

// "2026-03-02..2026-03-06 Urlaub; 2026-03-04 Krank half": absences, numbered from 1.
inline std::vector<Absence> absences(const QString &list)
{
    std::vector<Absence> result;
    for (const QString &item : items(list)) {
        const QStringList parts = item.split(QLatin1Char(' '));
        const QStringList range = parts[0].split(QStringLiteral(".."));
        result.push_back({static_cast<int>(result.size()) + 1, date(range.first()),
                          date(range.last()), *absenceKindFromName(parts[1]),
                          parts.size() > 2 && parts[2] == QLatin1String("half")});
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

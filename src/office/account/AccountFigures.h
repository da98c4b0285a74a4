#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The account's units. Durations are whole seconds, so that sums stay exact: a contract of
// 38.5 hours on four days is 9 hours 37 minutes 30 seconds a day, and a month adds such days
// without losing anything. Days (vacation, sick days) are whole half days. Figures are
// rounded only where they are written for people and for payroll: hours with two decimals,
// days with one, both with a German decimal comma and without the machine's locale.
namespace AccountFigures {

constexpr qint64 secondsPerHour = 3600;

// "7,70" for 27720 seconds; "-3,25"; hundredths of an hour, rounded half away from zero,
// so "0,00" (never "-0,00") for less than 18 seconds either way.
QString hours(qint64 seconds);
// "2,5" for 5 half days; "-1,0".
QString days(qint64 halfDays);

// Hours as the office types them: "38,5", "38.5", "40", "-12,25" (up to two decimals) or
// "-7:30" (hours and minutes). Seconds, or nothing for anything else.
std::optional<qint64> parseHours(QStringView text);
// Days in halves: "30", "27,5", "27.5", "27,0". Half days, or nothing for anything else
// (quarters, negative days).
std::optional<qint64> parseDays(QStringView text);
// The same, also negative ("-2,5"): days taken in advance.
std::optional<qint64> parseSignedDays(QStringView text);

} // namespace AccountFigures

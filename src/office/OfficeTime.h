#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// How the office reads and shows times: the one place that writes a date or a time for people,
// for the command line, the CSV, the PDF and the window alike. Stored values are wall-clock
// times (date-time values, no time zone), exactly as the clock books them, so times are
// shown as stored on every machine; only durations heed a zone, the company's
// (minutesBetween).
namespace OfficeTime {

// How a date is written. Every date shown passes through dateText, so that how dates read is
// changed here alone.
enum class DateForm {
    Iso, // "2026-03-07": the command line's listings, in the form its options take
    Numeric, // "07.03.2026": the CSV and the timesheet
    DayMonth, // "07.03.": where the year goes without saying (the timesheet's departures)
};

QString dateText(const QDate &date, DateForm form);
// "Mo" to "So".
QString weekdayText(const QDate &date);
// "2026-03": the month in the form the commands take.
QString isoMonth(const QDate &month);
// "März 2026", the same on every machine.
QString monthTitle(const QDate &month);

// "2026-03-02 08:00": the form the commands take and show.
QString format(double value);
// The same with seconds, for the audit trail, which must show what was stored.
QString formatPrecise(double value);
// A moment as the audit trail shows it: "2026-03-02 08:00:00" in the moment's own zone.
QString momentText(const QDateTime &moment);
// "08:05": the time of day alone.
QString timeOfDay(double value);
// The time of day of value on the day `day`, with its date in front where it lies on another
// day: a departure after midnight keeps its date, so nobody reads it as the same day's.
QString timeOnDay(double value, const QDate &day, DateForm form);
// Reads "YYYY-MM-DD HH:MM"; nothing else is a time.
std::optional<double> parse(const QString &text);
// Reads "YYYY-MM-DD".
std::optional<QDate> parseDate(const QString &text);
// Reads "YYYY-MM"; returns the first day of the month.
std::optional<QDate> parseMonth(const QString &text);

// Whole minutes that passed between two values, rounded: a departure sent as a 15-digit
// decimal may lie a few microseconds off its minute. A change to or from summer time of the
// company's zone in between counts as the hour it takes or adds.
qint64 minutesBetween(double from, double to, const QTimeZone &zone);

// "8:05" for 485 minutes; "-0:10" for negative ones.
QString hoursMinutes(qint64 minutes);
// "8,08" for 485 minutes: decimal hours with a German decimal comma, two places.
QString decimalHours(qint64 minutes);

} // namespace OfficeTime

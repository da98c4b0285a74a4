#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// How the office reads and shows times: the one place that writes a date or a time for people,
// for the command line, the CSV, the PDF and the window alike, and that reads what people
// type. Stored values are wall-clock times (date-time values, no time zone), exactly as the
// clock books them, so times are shown as stored on every machine; only durations heed a
// zone, the company's (minutesBetween).
namespace OfficeTime {

// How a date is written. Every date shown passes through dateText, so that how dates read is
// changed here alone.
enum class DateForm {
    Weekday, // "Sa 07.03.2026": where people read a date
    Numeric, // "07.03.2026": the CSV, whose date column a spreadsheet reads as a date
    DayMonth, // "07.03.": where the year goes without saying (the timesheet's departures)
    Iso, // "2026-03-07": the tab-separated listings that scripts read
};

QString dateText(const QDate &date, DateForm form);
// "Mo" to "So".
QString weekdayText(const QDate &date);
// "März 2026", the same on every machine.
QString monthTitle(const QDate &month);

// "Mo 02.03.2026 08:00": a stored time as people read it.
QString format(double value);
// The same with the seconds where the value has any, for the audit trail, which must show
// what was stored: "Mo 02.03.2026 08:00", "Mo 02.03.2026 08:00:30".
QString formatPrecise(double value);
// A moment as the audit trail shows it, in the moment's own zone: "Di 10.03.2026 09:00:00".
QString momentText(const QDateTime &moment);
// "2026-03-02 08:00": the form of the tab-separated listings that scripts read.
QString isoText(double value);
// "08:05": the time of day alone.
QString timeOfDay(double value);
// The time of day of value on the day `day`, with its date in front where it lies on another
// day: a departure after midnight keeps its date, so nobody reads it as the same day's.
QString timeOnDay(double value, const QDate &day, DateForm form);

// Reads a time as people type it: "TT.MM.JJJJ HH:MM" (day and month also with one digit,
// "9.3.2026 8:05") or "JJJJ-MM-TT HH:MM". The hour may have one digit; the year has four.
// Nothing else is a time: no seconds, no blanks around it, no two-digit year.
std::optional<double> parse(const QString &text);
// Reads a date: "TT.MM.JJJJ", "T.M.JJJJ" or "JJJJ-MM-TT".
std::optional<QDate> parseDate(const QString &text);
// Reads a month: "MM.JJJJ", "M.JJJJ" or "JJJJ-MM"; returns its first day.
std::optional<QDate> parseMonth(const QString &text);
// Reads a time of day, "HH:MM" (the hour also with one digit), from 0:00 to 24:00 (the end of
// the day); returns the minutes after midnight.
std::optional<int> parseClockTime(const QString &text);
// "08:05", "24:00": minutes after midnight as a time of day.
QString clockTimeText(int minutes);

// Why parse, parseDate or parseMonth refused text, in words for people, beginning with the
// text in quotes: "'2026-02-30 08:00' nennt einen Tag, den es nicht gibt". Empty where the
// text is read.
QString timeRefusal(const QString &text);
QString dateRefusal(const QString &text);
QString monthRefusal(const QString &text);

// Whole minutes that passed between two values, rounded: a departure sent as a 15-digit
// decimal may lie a few microseconds off its minute. A change to or from summer time of the
// company's zone in between counts as the hour it takes or adds.
qint64 minutesBetween(double from, double to, const QTimeZone &zone);

// "8:05" for 485 minutes; "-0:10" for negative ones.
QString hoursMinutes(qint64 minutes);
// The same for seconds, rounded to the minute half away from zero: the working-time account
// counts in seconds ("9:38" for a Soll of 9 hours 37 minutes 30 seconds).
QString hoursMinutesOfSeconds(qint64 seconds);
// How long a record has been open, after "Offen seit": "5:30 Std" within a day, then whole
// days, "1 Tag", "39 Tagen" (937:22 in hours would read like a time of day).
QString openFor(qint64 minutes);
// "8,08" for 485 minutes: decimal hours with a German decimal comma, two places.
QString decimalHours(qint64 minutes);

// A number with its noun in the right number: "1 Tag", "0 Tage", "2 Tage".
QString counted(qint64 count, const QString &one, const QString &many);

} // namespace OfficeTime

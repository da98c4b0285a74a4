#include "OfficeTime.h"

#include "DateTimeValue.h"
#include "WallClock.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace OfficeTime {

QString dateText(const QDate &date, DateForm form)
{
    switch (form) {
    case DateForm::Numeric:
        return date.toString(QStringLiteral("dd.MM.yyyy"));
    case DateForm::DayMonth:
        return date.toString(QStringLiteral("dd.MM."));
    case DateForm::Iso:
        break;
    }
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString weekdayText(const QDate &date)
{
    static const char *const names[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    return QString::fromLatin1(names[date.dayOfWeek() - 1]);
}

QString isoMonth(const QDate &month)
{
    return month.toString(QStringLiteral("yyyy-MM"));
}

QString monthTitle(const QDate &month)
{
    static const char *const names[]
        = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
           "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return QStringLiteral("%1 %2")
        .arg(QString::fromUtf8(names[month.month() - 1]))
        .arg(month.year());
}

// Date and time apart: the pair always exists, where a QDateTime in the machine's zone does
// not in the hour that summer time skips.
QString format(double value)
{
    return dateText(DateTimeValue::toDate(value), DateForm::Iso) + QLatin1Char(' ')
        + timeOfDay(value);
}

QString formatPrecise(double value)
{
    return dateText(DateTimeValue::toDate(value), DateForm::Iso) + QLatin1Char(' ')
        + DateTimeValue::toTime(value).toString(QStringLiteral("HH:mm:ss"));
}

QString momentText(const QDateTime &moment)
{
    return dateText(moment.date(), DateForm::Iso) + QLatin1Char(' ')
        + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

QString timeOfDay(double value)
{
    return DateTimeValue::toTime(value).toString(QStringLiteral("HH:mm"));
}

QString timeOnDay(double value, const QDate &day, DateForm form)
{
    const QDate date = DateTimeValue::toDate(value);
    return date == day ? timeOfDay(value)
                       : dateText(date, form) + QLatin1Char(' ') + timeOfDay(value);
}

std::optional<double> parse(const QString &text)
{
    // A strict pattern first: QDateTime would also take one-digit fields.
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // Date and time as written, never through a local QDateTime, which would move a time
    // that the local clock skips.
    return DateTimeValue::combine(DateTimeValue::fromDate(date), DateTimeValue::fromTime(time));
}

std::optional<QDate> parseDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> parseMonth(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const QDate date
        = QDate::fromString(text + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

qint64 minutesBetween(double from, double to, const QTimeZone &zone)
{
    const qint64 onTheClock = std::llround((to - from) * 1440.0);
    // Both values are what the company's clocks showed. Across a change to or from summer
    // time the clock jumps, and the time that passed differs from the difference of its
    // readings by the change of the zone's offset: a night shift then works 7 or 9 hours, not 8.
    const qint64 passed = onTheClock
        - (WallClock::offsetFromUtc(to, zone) - WallClock::offsetFromUtc(from, zone)) / 60;
    // A reading in the hour that the change to summer time skips can come out after a later
    // reading; what the wall clock shows in order never counts as a departure before its
    // arrival.
    return onTheClock >= 0 ? std::max<qint64>(passed, 0) : passed;
}

QString hoursMinutes(qint64 minutes)
{
    const QString sign = minutes < 0 ? QStringLiteral("-") : QString();
    const qint64 m = std::llabs(minutes);
    return QStringLiteral("%1%2:%3").arg(sign).arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
}

QString decimalHours(qint64 minutes)
{
    // Whole hundredths, rounded half away from zero, written without the locale so the
    // file does not depend on the machine that made it.
    const qint64 hundredths = (std::llabs(minutes) * 100 + 30) / 60;
    const QString sign = minutes < 0 && hundredths > 0 ? QStringLiteral("-") : QString();
    return QStringLiteral("%1%2,%3")
        .arg(sign)
        .arg(hundredths / 100)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

} // namespace OfficeTime

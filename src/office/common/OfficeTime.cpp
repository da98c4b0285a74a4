#include "office/common/OfficeTime.h"

#include "data/DateTimeValue.h"
#include "data/WallClock.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace OfficeTime {

namespace {

// What reading a text came to. A text of the right form may still name a day or a time that
// does not exist ("30.02.2026", "24:00"); people are told which.
enum class Reading { Read, WrongForm, NoSuchDay, NoSuchTime };

int number(const QRegularExpressionMatch &match, int group)
{
    return match.captured(group).toInt();
}

// "JJJJ-MM-TT", "TT.MM.JJJJ" or "T.M.JJJJ". Patterns first: QDate would also take other
// forms, and the digits are ASCII digits alone.
Reading readDate(const QString &text, QDate *date)
{
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    static const QRegularExpression german(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    if (const QRegularExpressionMatch match = iso.match(text); match.hasMatch())
        *date = QDate(number(match, 1), number(match, 2), number(match, 3));
    else if (const QRegularExpressionMatch match = german.match(text); match.hasMatch())
        *date = QDate(number(match, 3), number(match, 2), number(match, 1));
    else
        return Reading::WrongForm;
    return date->isValid() ? Reading::Read : Reading::NoSuchDay;
}

// A date, one blank, and "HH:MM" or "H:MM".
Reading readTime(const QString &text, double *value)
{
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return Reading::WrongForm;
    QDate date;
    const Reading day = readDate(text.left(blank), &date);
    const QRegularExpressionMatch match = clock.match(text.mid(blank + 1));
    if (day == Reading::WrongForm || !match.hasMatch())
        return Reading::WrongForm;
    if (day != Reading::Read)
        return day;
    const QTime time(number(match, 1), number(match, 2));
    if (!time.isValid())
        return Reading::NoSuchTime;
    // Date and time as written, never through a local QDateTime, which would move a time
    // that the local clock skips.
    *value = DateTimeValue::combine(DateTimeValue::fromDate(date), DateTimeValue::fromTime(time));
    return Reading::Read;
}

// "JJJJ-MM", "MM.JJJJ" or "M.JJJJ".
Reading readMonth(const QString &text, QDate *month)
{
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    static const QRegularExpression german(QStringLiteral("^(\\d{1,2})\\.(\\d{4})$"));
    if (const QRegularExpressionMatch match = iso.match(text); match.hasMatch())
        *month = QDate(number(match, 1), number(match, 2), 1);
    else if (const QRegularExpressionMatch match = german.match(text); match.hasMatch())
        *month = QDate(number(match, 2), number(match, 1), 1);
    else
        return Reading::WrongForm;
    return month->isValid() ? Reading::Read : Reading::NoSuchDay;
}

QString refusal(const QString &text, Reading reading, const QString &wrongForm)
{
    switch (reading) {
    case Reading::Read:
        return QString();
    case Reading::NoSuchDay:
        return QStringLiteral("'%1' nennt einen Tag, den es nicht gibt").arg(text);
    case Reading::NoSuchTime:
        return QStringLiteral("'%1' nennt eine Uhrzeit, die es nicht gibt").arg(text);
    case Reading::WrongForm:
        break;
    }
    return wrongForm.arg(text);
}

} // namespace

QString dateText(const QDate &date, DateForm form)
{
    switch (form) {
    case DateForm::Weekday:
        return weekdayText(date) + QLatin1Char(' ') + date.toString(QStringLiteral("dd.MM.yyyy"));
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
    return dateText(DateTimeValue::toDate(value), DateForm::Weekday) + QLatin1Char(' ')
        + timeOfDay(value);
}

QString formatPrecise(double value)
{
    const QTime time = DateTimeValue::toTime(value);
    return dateText(DateTimeValue::toDate(value), DateForm::Weekday) + QLatin1Char(' ')
        + time.toString(time.second() != 0 || time.msec() != 0 ? QStringLiteral("HH:mm:ss")
                                                               : QStringLiteral("HH:mm"));
}

QString momentText(const QDateTime &moment)
{
    return dateText(moment.date(), DateForm::Weekday) + QLatin1Char(' ')
        + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

QString isoText(double value)
{
    return dateText(DateTimeValue::toDate(value), DateForm::Iso) + QLatin1Char(' ')
        + timeOfDay(value);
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
    double value = 0;
    if (readTime(text, &value) != Reading::Read)
        return std::nullopt;
    return value;
}

std::optional<QDate> parseDate(const QString &text)
{
    QDate date;
    if (readDate(text, &date) != Reading::Read)
        return std::nullopt;
    return date;
}

std::optional<QDate> parseMonth(const QString &text)
{
    QDate month;
    if (readMonth(text, &month) != Reading::Read)
        return std::nullopt;
    return month;
}

std::optional<int> parseClockTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int hour = match.capturedView(1).toInt();
    const int minute = match.capturedView(2).toInt();
    if (minute > 59 || hour > 24 || (hour == 24 && minute > 0))
        return std::nullopt;
    return hour * 60 + minute;
}

QString clockTimeText(int minutes)
{
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString timeRefusal(const QString &text)
{
    double value = 0;
    return refusal(text, readTime(text, &value),
                   QStringLiteral("'%1' ist keine Zeitangabe der Form TT.MM.JJJJ HH:MM oder "
                                  "JJJJ-MM-TT HH:MM"));
}

QString dateRefusal(const QString &text)
{
    QDate date;
    return refusal(text, readDate(text, &date),
                   QStringLiteral("'%1' ist kein Datum der Form TT.MM.JJJJ oder JJJJ-MM-TT"));
}

QString monthRefusal(const QString &text)
{
    QDate month;
    const Reading reading = readMonth(text, &month);
    if (reading == Reading::NoSuchDay)
        return QStringLiteral("'%1' nennt einen Monat, den es nicht gibt").arg(text);
    return refusal(text, reading,
                   QStringLiteral("'%1' ist kein Monat der Form MM.JJJJ oder JJJJ-MM"));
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

QString hoursMinutesOfSeconds(qint64 seconds)
{
    const qint64 minutes = (std::llabs(seconds) + 30) / 60;
    return hoursMinutes(seconds < 0 ? -minutes : minutes);
}

QString openFor(qint64 minutes)
{
    constexpr qint64 minutesPerDay = 24 * 60;
    if (minutes < minutesPerDay)
        return hoursMinutes(minutes) + QStringLiteral(" Std");
    // Dative after "seit": one day, many days.
    const qint64 days = minutes / minutesPerDay;
    return days == 1 ? QStringLiteral("1 Tag") : QStringLiteral("%1 Tagen").arg(days);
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

QString counted(qint64 count, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace OfficeTime

/*
 * Turns times and dates into the clock window's texts under RegionalSettings, and reads the shown
 * time back. longTime builds the full time with an optional designator. shownTime either cuts that
 * to five characters or builds a 24-hour hour and minutes itself, so readTime, which accepts only
 * hour, separator and minutes, can parse it. readTime returns a fraction of a day, and numberText
 * prints a double for statements whatever the locale.
 */
#include "clock/TimeFormat.h"

#include "data/DateTimeValue.h"
#include "data/Failure.h"

#include <QRegularExpression>

#include <cmath>

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

TimeFormat::TimeFormat(const RegionalSettings &settings)
    : m_settings(settings)
{
}

QString TimeFormat::longTime(const QTime &time) const
{
    int hour = time.hour();
    if (m_settings.twelveHourClock) {
        // Under a 12-hour clock 0 shows as 12, 13 as 1, and 12 stays 12.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    const QString hourText = m_settings.hourLeadingZero ? twoDigits(hour) : QString::number(hour);
    const QString clock = hourText + m_settings.timeSeparator + twoDigits(time.minute())
        + m_settings.timeSeparator + twoDigits(time.second());
    if (!m_settings.twelveHourClock)
        return clock;
    // The designator follows the 24-hour hour, so 12:05 takes the PM text.
    const QString designator = time.hour() < 12 ? m_settings.amDesignator : m_settings.pmDesignator;
    // An empty designator adds no trailing or leading blank.
    if (designator.isEmpty())
        return clock;
    return m_settings.designatorBeforeTime ? designator + QLatin1Char(' ') + clock
                                           : clock + QLatin1Char(' ') + designator;
}

bool TimeFormat::longTimeBeginsWithHourAndMinutes() const
{
    return !m_settings.twelveHourClock && m_settings.hourLeadingZero;
}

QString TimeFormat::shownTime(const QTime &time) const
{
    if (longTimeBeginsWithHourAndMinutes())
        return longTime(time).left(5);
    return twoDigits(time.hour()) + m_settings.timeSeparator + twoDigits(time.minute());
}

QString TimeFormat::dateTime(double value) const
{
    const QDate date = DateTimeValue::toDate(value);
    const QTime time = DateTimeValue::toTime(value);
    QString text = date.toString(m_settings.shortDateFormat);
    // A value at exactly midnight shows the date alone.
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        text += QLatin1Char(' ') + longTime(time);
    return text;
}

double TimeFormat::readTime(const QString &text) const
{
    // The separator is escaped so that '.' matches only itself; one or two digits each side and
    // surrounding blanks are accepted.
    const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})%1(\\d{1,2})\\s*$")
            .arg(QRegularExpression::escape(QString(m_settings.timeSeparator))));
    const QRegularExpressionMatch match = pattern.match(text);
    if (match.hasMatch()) {
        const int hour = match.captured(1).toInt();
        const int minute = match.captured(2).toInt();
        if (hour < 24 && minute < 60)
            return hour / 24.0 + minute / 1440.0;
    }
    throw Failure(QStringLiteral("'%1' ist keine gültige Uhrzeit").arg(text));
}

QString TimeFormat::numberText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    // For 1234.5, log10 is about 3.09, so there are 4 integer digits and 11 decimals; for 0.05 it
    // gives -1 and 16 decimals.
    const int integerDigits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    const int decimals = std::max(0, 15 - integerDigits);
    QString text = QString::number(value, 'f', decimals);
    // Zeros are stripped only after a decimal point, so "100" keeps its zeros.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

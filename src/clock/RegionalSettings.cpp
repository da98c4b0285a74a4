/*
 * Derives the clock window's regional settings from a QLocale. Its long time format is scanned
 * outside quoted text for the first run of hour letters and the first AM/PM marker. The character
 * after that run becomes the time separator, and a marker decides both the 12-hour clock and
 * whether the designator comes first. The short date format is copied with every unquoted year run
 * widened to four digits.
 */
#include "clock/RegionalSettings.h"

namespace {

// Calls visit(position) for every format character outside quoted text.
template<typename Visit> void forEachPatternChar(const QString &format, Visit visit)
{
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        if (format.at(i) == QLatin1Char('\'')) {
            // A quote only toggles the state and is never visited itself; two quotes in a row
            // toggle twice and leave the state unchanged.
            quoted = !quoted;
            continue;
        }
        if (!quoted)
            visit(i);
    }
}

QString withFourDigitYear(const QString &format)
{
    QString result;
    int yearRun = 0;
    auto flushYear = [&] {
        if (yearRun > 0)
            result += QString(yearRun >= 4 ? yearRun : 4, QLatin1Char('y'));
        yearRun = 0;
    };
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('y')) {
            ++yearRun;
            continue;
        }
        flushYear();
        result += c;
    }
    flushYear();
    return result;
}

} // namespace

RegionalSettings RegionalSettings::fromLocale(const QLocale &locale)
{
    RegionalSettings settings;
    const QString timeFormat = locale.timeFormat(QLocale::LongFormat);

    int hourStart = -1;
    int hourLength = 0;
    int designatorAt = -1;
    forEachPatternChar(timeFormat, [&](int i) {
        const QChar c = timeFormat.at(i);
        if (c == QLatin1Char('h') || c == QLatin1Char('H')) {
            if (hourStart < 0)
                hourStart = i;
            // Only hour letters directly after the first one extend the run, so "HH:mm" gives
            // start 0, length 2, and a later hour letter is ignored.
            if (i == hourStart + hourLength)
                ++hourLength;
        } else if ((c == QLatin1Char('A') || c == QLatin1Char('a')) && designatorAt < 0) {
            designatorAt = i;
        }
    });

    if (hourStart >= 0) {
        settings.hourLeadingZero = hourLength >= 2;
        const int afterHour = hourStart + hourLength;
        // For "HH:mm:ss" the separator is ':'; when the hour ends the format or literal text
        // follows, the default separator stays.
        if (afterHour < timeFormat.size() && timeFormat.at(afterHour) != QLatin1Char('\''))
            settings.timeSeparator = timeFormat.at(afterHour);
    }
    // In Qt's patterns the hour runs from 1 to 12 exactly when an AM/PM marker is present.
    settings.twelveHourClock = designatorAt >= 0;
    // With "AP h:mm" the marker at 0 precedes the hour at 3, so the designator goes in front.
    settings.designatorBeforeTime = designatorAt >= 0 && hourStart >= 0 && designatorAt < hourStart;
    settings.amDesignator = locale.amText();
    settings.pmDesignator = locale.pmText();
    settings.shortDateFormat = withFourDigitYear(locale.dateFormat(QLocale::ShortFormat));
    const QString decimalPoint = locale.decimalPoint();
    // An empty decimal point leaves the default separator.
    if (!decimalPoint.isEmpty())
        settings.decimalSeparator = decimalPoint.at(0);
    return settings;
}

/*
 * Decides whether an open record from an earlier day stops the clock, comparing whole days and,
 * for the day before under a night shift, the hours until the window opened.
 */
#include "data/StaleRecord.h"

#include "data/Configuration.h"
#include "data/DateTimeValue.h"

#include <QtMath>

namespace StaleRecord {

bool stopsTheClock(double zeitkommt, double heute, double startzeit, int nachtschicht)
{
    const double arrivalDay = DateTimeValue::wholeDays(zeitkommt);
    const double today = DateTimeValue::wholeDays(heute);
    if (arrivalDay == today)
        return false;
    if (nachtschicht <= 0 || nachtschicht > ClockSettings::longestNightShift
        || arrivalDay != today - 1)
        return true;
    constexpr qint64 msPerHour = 3600000;
    // Example: arrival yesterday 22:00 and the window opening today at 06:00 give 8 hours, so a
    // night shift of 10 keeps the record present and one of 8 stops the clock.
    const qint64 sinceArrival = qRound64((heute + startzeit - zeitkommt) * DateTimeValue::msPerDay);
    return sinceArrival >= nachtschicht * msPerHour;
}

QString message(const QString &contact)
{
    return QStringLiteral("Gestern ist nicht ausgestempelt worden. Bitte bei %1 melden")
        .arg(contact);
}

} // namespace StaleRecord

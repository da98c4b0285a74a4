#include "clock/Booking.h"

#include "clock/TimeFormat.h"
#include "data/DateTimeValue.h"
#include "data/TextLimits.h"

namespace Booking {

QTime correctedTime(double startzeit, int correction)
{
    const double corrected = startzeit + correction / 1440.0;
    if (corrected < 0)
        return QTime(0, 0);
    return DateTimeValue::toTime(corrected);
}

double bookingTime(double heute, double timeOfDay)
{
    return DateTimeValue::combine(DateTimeValue::wholeDays(heute), timeOfDay);
}

QString departureStatement(double bookingTime, int correction, qint32 offenId)
{
    return QStringLiteral("update zeiten set anwesend=false, zeitgeht=%1, bemerkung2=?,"
                          "korrekturgeht=%2 where id=%3")
        .arg(TimeFormat::numberText(bookingTime), QString::number(correction),
             QString::number(offenId));
}

QString departureRemark(const QString &text)
{
    // Cut as the arrival cuts its remark.
    QString remark = TextLimits::firstCharacters(text, TextLimits::remarkLength);
    // A null text would be bound as NULL; the departure writes the empty text.
    if (remark.isNull())
        remark = QString::fromLatin1("", 0);
    return remark;
}

QString nothingOpenMessage(const QString &contact)
{
    // In the words of the stale-record message, which employees know.
    return QStringLiteral("Es ist nicht eingestempelt worden, daher wurde kein Gehen gebucht. "
                          "Bitte bei %1 melden")
        .arg(contact);
}

} // namespace Booking

#include "BueroTexts.h"

#include "DateTimeValue.h"
#include "OfficeTime.h"

namespace BueroTexts {

QString title()
{
    return QStringLiteral("Zeiterfassung – Büro");
}

QString dayText(const QDate &date)
{
    return OfficeTime::weekdayText(date) + QLatin1Char(' ')
        + OfficeTime::dateText(date, OfficeTime::DateForm::Numeric);
}

QString momentText(double value)
{
    return dayText(DateTimeValue::toDate(value)) + QLatin1Char(' ') + OfficeTime::timeOfDay(value);
}

QString employeeName(const Employee &employee, int maid)
{
    return employee.id != 0 ? employee.name()
                            : QStringLiteral("(kein Mitarbeiter mit ID %1)").arg(maid);
}

} // namespace BueroTexts

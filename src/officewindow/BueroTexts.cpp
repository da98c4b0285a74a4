/*
 * Fixed texts of the office window: its title, and a day with its weekday.
 */
#include "officewindow/BueroTexts.h"

#include "office/common/OfficeTime.h"

namespace BueroTexts {

QString title()
{
    return QStringLiteral("Zeiterfassung – Büro");
}

QString dayText(const QDate &date)
{
    return OfficeTime::dateText(date, OfficeTime::DateForm::Weekday);
}

} // namespace BueroTexts

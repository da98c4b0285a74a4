/*
 * Converts between the comma-separated day names and a seven-bit mask. The index into dayNames is
 * the bit, so parsing and writing share one order.
 */
#include "office/account/Workdays.h"

#include <QStringList>

namespace {

const char *const dayNames[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

} // namespace

std::optional<Workdays> Workdays::fromText(QStringView text)
{
    unsigned char mask = 0;
    for (QStringView part : text.split(QLatin1Char(','))) {
        const QStringView name = part.trimmed();
        int day = 0;
        // The search ends at 7 when no name matches. That also refuses the empty part that empty
        // text splits into.
        while (day < 7 && name.compare(QLatin1String(dayNames[day]), Qt::CaseInsensitive) != 0)
            ++day;
        if (day == 7 || (mask >> day) & 1)
            return std::nullopt;
        mask |= static_cast<unsigned char>(1u << day);
    }
    return Workdays(mask);
}

int Workdays::count() const
{
    int days = 0;
    // rest &= rest - 1 clears the lowest set bit, so the loop runs once per day: 0x15 (Mo, Mi, Fr)
    // takes three steps.
    for (unsigned char rest = m_mask; rest != 0; rest &= rest - 1)
        ++days;
    return days;
}

QString Workdays::text() const
{
    QStringList names;
    for (int day = 0; day < 7; ++day) {
        if ((m_mask >> day) & 1)
            names.append(QLatin1String(dayNames[day]));
    }
    return names.join(QLatin1Char(','));
}

#include "office/account/AccountInput.h"

#include <QRegularExpression>

namespace {

const char *const kindNames[absenceKindCount]
    = {"Urlaub", "Krank", "Sonderurlaub", "Freizeitausgleich"};

} // namespace

QString absenceKindName(AbsenceKind kind)
{
    return QLatin1String(kindNames[static_cast<int>(kind)]);
}

std::optional<AbsenceKind> absenceKindFromName(QStringView name)
{
    for (int kind = 0; kind < absenceKindCount; ++kind) {
        if (name.compare(QLatin1String(kindNames[kind]), Qt::CaseInsensitive) == 0)
            return static_cast<AbsenceKind>(kind);
    }
    return std::nullopt;
}

QString DayOfYear::text() const
{
    return QStringLiteral("%1.%2.")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'));
}

std::optional<DayOfYear> DayOfYear::parse(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const DayOfYear found {match.capturedView(2).toInt(), match.capturedView(1).toInt()};
    // A year without 29 February has every other day.
    if (!QDate(2001, found.month, found.day).isValid())
        return std::nullopt;
    return found;
}

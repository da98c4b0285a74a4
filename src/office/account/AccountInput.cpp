/*
 * Gives each absence kind its stored name and the rules on how it counts, and reads and writes the
 * day of the year on which carried-over vacation expires. The name table is indexed by the enum's
 * numeric value, so both name functions depend on its order matching AbsenceKind exactly.
 */
#include "office/account/AccountInput.h"

#include <QRegularExpression>

namespace {

// Entry n is the name of the enumerator with value n. A kind added to AbsenceKind needs its name
// at the same position, and a matching absenceKindCount.
const char *const kindNames[absenceKindCount] = {
    "Urlaub",       "Krank",      "Sonderurlaub", "Freizeitausgleich", "Unbezahlter Urlaub",
    "Mutterschutz", "Elternzeit", "Dienstreise",  "Berufsschule",      "Arztbesuch",
    "Dienstgang",
};

} // namespace

QString absenceKindName(AbsenceKind kind)
{
    // There is no range check: kind must be one of the declared enumerators.
    return QString::fromUtf8(kindNames[static_cast<int>(kind)]);
}

std::optional<AbsenceKind> absenceKindFromName(QStringView name)
{
    for (int kind = 0; kind < absenceKindCount; ++kind) {
        // A linear search over the table, ignoring letter case: "unbezahlter urlaub" yields
        // UnbezahlterUrlaub.
        if (name.compare(QLatin1String(kindNames[kind]), Qt::CaseInsensitive) == 0)
            return static_cast<AbsenceKind>(kind);
    }
    return std::nullopt;
}

AbsenceCredit absenceCredit(AbsenceKind kind)
{
    switch (kind) {
    case AbsenceKind::Freizeitausgleich:
        return AbsenceCredit::Nothing;
    case AbsenceKind::UnbezahlterUrlaub:
    case AbsenceKind::Elternzeit:
        return AbsenceCredit::NoSoll;
    default:
        break;
    }
    // Every other kind, such as Urlaub, Krank or Dienstreise, credits the Soll of the halves it
    // takes.
    return AbsenceCredit::Soll;
}

bool countsAsWorked(AbsenceKind kind)
{
    switch (kind) {
    case AbsenceKind::Dienstreise:
    case AbsenceKind::Berufsschule:
    case AbsenceKind::Arztbesuch:
    case AbsenceKind::Dienstgang:
        return true;
    default:
        break;
    }
    return false;
}

bool isWorkElsewhere(AbsenceKind kind)
{
    // Arztbesuch counts as worked but is paid time off, so it alone is excluded here.
    return countsAsWorked(kind) && kind != AbsenceKind::Arztbesuch;
}

bool takesDays(AbsenceKind kind)
{
    // Berufsschule is accepted both by days and, through takesHours, by the hour.
    return kind != AbsenceKind::Arztbesuch && kind != AbsenceKind::Dienstgang;
}

bool takesHours(AbsenceKind kind)
{
    return kind == AbsenceKind::Arztbesuch || kind == AbsenceKind::Dienstgang
        || kind == AbsenceKind::Berufsschule;
}

QString DayOfYear::text() const
{
    return QStringLiteral("%1.%2.")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'));
}

std::optional<DayOfYear> DayOfYear::parse(QStringView text)
{
    // The trailing dot is optional: "31.3" and "31.03." both match.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Capture 2 is the month and capture 1 the day, matching the field order month, day: "31.3"
    // gives month 3, day 31.
    const DayOfYear found {match.capturedView(2).toInt(), match.capturedView(1).toInt()};
    // A year without 29 February has every other day.
    if (!QDate(2001, found.month, found.day).isValid())
        return std::nullopt;
    return found;
}

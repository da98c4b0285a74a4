#include "office/account/AccountInput.h"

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

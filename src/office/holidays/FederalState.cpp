/*
 * Maps each FederalState to its two-letter code and its name through a table indexed by the
 * enumerator's value, so the table and the enumeration must list the states in the same order.
 * Lookup by code walks the enumerators in order and ignores letter case.
 */
#include "office/holidays/FederalState.h"

namespace {

struct StateText
{
    const char *code;
    const char *name;
};

// In the order of the enumeration, which indexes it.
constexpr StateText stateTexts[] = {
    {"BW", "Baden-Württemberg"},
    {"BY", "Bayern"},
    {"BE", "Berlin"},
    {"BB", "Brandenburg"},
    {"HB", "Bremen"},
    {"HH", "Hamburg"},
    {"HE", "Hessen"},
    {"MV", "Mecklenburg-Vorpommern"},
    {"NI", "Niedersachsen"},
    {"NW", "Nordrhein-Westfalen"},
    {"RP", "Rheinland-Pfalz"},
    {"SL", "Saarland"},
    {"SN", "Sachsen"},
    {"ST", "Sachsen-Anhalt"},
    {"SH", "Schleswig-Holstein"},
    {"TH", "Thüringen"},
};
// This catches a row added or dropped without a matching enumerator, but not two rows swapped.
static_assert(std::size(stateTexts) == 16);

const StateText &textsOf(FederalState state)
{
    return stateTexts[static_cast<int>(state)];
}

} // namespace

const std::array<FederalState, 16> &allFederalStates()
{
    // Built once, on the first call, by casting 0 to 15 in turn, so its order is the
    // enumeration's.
    static const std::array<FederalState, 16> states = [] {
        std::array<FederalState, 16> all {};
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<FederalState>(i);
        return all;
    }();
    return states;
}

QString federalStateCode(FederalState state)
{
    return QString::fromLatin1(textsOf(state).code);
}

QString federalStateName(FederalState state)
{
    return QString::fromUtf8(textsOf(state).name);
}

std::optional<FederalState> federalStateFromCode(QStringView code)
{
    for (FederalState state : allFederalStates()) {
        if (code.compare(QLatin1String(textsOf(state).code), Qt::CaseInsensitive) == 0)
            return state;
    }
    return std::nullopt;
}

#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The sixteen German states, by the two-letter codes the office writes and reads
// ("BY" for Bayern). The company's state decides its public holidays.
enum class FederalState : unsigned char {
    BW,
    BY,
    BE,
    BB,
    HB,
    HH,
    HE,
    MV,
    NI,
    NW,
    RP,
    SL,
    SN,
    ST,
    SH,
    TH,
};

// All sixteen, in the order above (the usual order of the codes).
const std::array<FederalState, 16> &allFederalStates();

// "BY" for Bayern.
QString federalStateCode(FederalState state);

// "Bayern", as people read it.
QString federalStateName(FederalState state);

// The state of a code; upper or lower case are both taken ("by", "BY"). Anything else,
// surrounding blanks included, names no state.
std::optional<FederalState> federalStateFromCode(QStringView code);

#pragma once

#include "office/holidays/FederalState.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// The public holidays that a state's law keeps only in some of its places, so that whether
// they count is a setting of the company's place, not of its state:
// - Bayern: Mariä Himmelfahrt (15 August) in the municipalities with a mainly Catholic
//   population (Munich and Augsburg among them), and the Augsburger Friedensfest (8 August)
//   in the city of Augsburg alone;
// - Sachsen: Fronleichnam in the Catholic municipalities of the Sorbian area that the state
//   names by ordinance;
// - Thüringen: Fronleichnam in the municipalities with a mainly Catholic population (the
//   Eichsfeld and a few others).
// Where the company keeps one, it is a public holiday there like the statewide ones: no
// Soll, and the hours worked on it are holiday hours.
enum class LocalHoliday : unsigned char {
    MariaeHimmelfahrtBY,
    AugsburgerFriedensfest,
    FronleichnamSN,
    FronleichnamTH,
};

namespace LocalHolidays {

// Those of a state, in the order above; none for most states.
std::vector<LocalHoliday> ofState(FederalState state);

FederalState stateOf(LocalHoliday holiday);
// "Mariä Himmelfahrt".
QString name(LocalHoliday holiday);
// What the office types and the database keeps, unique within its state:
// "mariae-himmelfahrt", "friedensfest", "fronleichnam".
QString key(LocalHoliday holiday);
// Where the law keeps it: "Gemeinden mit überwiegend katholischer Bevölkerung".
QString where(LocalHoliday holiday);
// Its day in a year.
QDate dateIn(LocalHoliday holiday, int year);

// The state's holiday of a key, in any letter case; nothing for another state's or none.
std::optional<LocalHoliday> fromKey(FederalState state, QStringView key);
// Whether a key names a local holiday of any state.
bool knownKey(QStringView key);

// A list as the database keeps it: keys joined by commas, in the order of the enumeration,
// "" for none.
QString keysText(std::vector<LocalHoliday> holidays);
// The names joined by ", ", "keine" for none.
QString namesText(const std::vector<LocalHoliday> &holidays);

} // namespace LocalHolidays

// Which of its state's local holidays the company keeps, from a year on: the latest entry
// from a year at or before a year holds; before the first entry the company keeps none.
struct LocalHolidayChoice
{
    struct Entry
    {
        int fromYear = 0;
        std::vector<LocalHoliday> kept;
    };
    std::vector<Entry> entries; // any order, one per year

    std::vector<LocalHoliday> keptIn(int year) const;
    bool keepsAny() const;
};

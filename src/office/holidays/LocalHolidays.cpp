/*
 * Answers questions about the holidays that a state's law keeps only in some places, from one
 * table indexed by the LocalHoliday value. LocalHolidayChoice picks which of them a company keeps
 * in a given year. Key lookups through fromKey search only one state's rows, because
 * "fronleichnam" appears for two states. A row's date is either fixed or counted from
 * easterSunday.
 */
#include "office/holidays/LocalHolidays.h"

#include "office/holidays/PublicHolidays.h"

#include <algorithm>

namespace {

struct LocalHolidayText
{
    FederalState state;
    const char *key;
    const char *name;
    const char *where;
    int month; // 0: a day after Easter Sunday
    int day; // of the month, or days after Easter Sunday
};

// In the order of the enumeration, which indexes it.
constexpr LocalHolidayText texts[] = {
    {FederalState::BY, "mariae-himmelfahrt", "Mariä Himmelfahrt",
     "Gemeinden mit überwiegend katholischer Bevölkerung", 8, 15},
    {FederalState::BY, "friedensfest", "Augsburger Friedensfest", "nur Stadt Augsburg", 8, 8},
    {FederalState::SN, "fronleichnam", "Fronleichnam",
     "bestimmte katholisch geprägte Gemeinden im sorbischen Siedlungsgebiet", 0, 60},
    {FederalState::TH, "fronleichnam", "Fronleichnam",
     "Gemeinden mit überwiegend katholischer Bevölkerung", 0, 60},
};

const LocalHolidayText &textOf(LocalHoliday holiday)
{
    return texts[static_cast<int>(holiday)];
}

} // namespace

namespace LocalHolidays {

std::vector<LocalHoliday> ofState(FederalState state)
{
    std::vector<LocalHoliday> found;
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        if (texts[i].state == state)
            found.push_back(static_cast<LocalHoliday>(i));
    }
    return found;
}

FederalState stateOf(LocalHoliday holiday)
{
    return textOf(holiday).state;
}

QString name(LocalHoliday holiday)
{
    return QString::fromUtf8(textOf(holiday).name);
}

QString key(LocalHoliday holiday)
{
    return QString::fromLatin1(textOf(holiday).key);
}

QString where(LocalHoliday holiday)
{
    return QString::fromUtf8(textOf(holiday).where);
}

QDate dateIn(LocalHoliday holiday, int year)
{
    const LocalHolidayText &text = textOf(holiday);
    // A month of 0 counts days from Easter Sunday. Fronleichnam's 60 lands on a Thursday, ten days
    // after Pfingstmontag at Easter plus 50.
    return text.month == 0 ? easterSunday(year).addDays(text.day)
                           : QDate(year, text.month, text.day);
}

std::optional<LocalHoliday> fromKey(FederalState state, QStringView key)
{
    // The search covers only the state's own rows, so "fronleichnam" gives FronleichnamSN for
    // Sachsen, FronleichnamTH for Thüringen and nothing for Bayern.
    for (const LocalHoliday holiday : ofState(state)) {
        if (key.compare(QLatin1String(textOf(holiday).key), Qt::CaseInsensitive) == 0)
            return holiday;
    }
    return std::nullopt;
}

bool knownKey(QStringView key)
{
    // Unlike fromKey, this ignores the state and matches a key of any row.
    return std::any_of(std::begin(texts), std::end(texts), [&](const LocalHolidayText &text) {
        return key.compare(QLatin1String(text.key), Qt::CaseInsensitive) == 0;
    });
}

QString keysText(std::vector<LocalHoliday> holidays)
{
    // Sorting by enumeration value and dropping repeats makes the text independent of the caller's
    // order. {FronleichnamTH, MariaeHimmelfahrtBY, FronleichnamTH} gives
    // "mariae-himmelfahrt,fronleichnam".
    std::sort(holidays.begin(), holidays.end());
    holidays.erase(std::unique(holidays.begin(), holidays.end()), holidays.end());
    QStringList keys;
    for (const LocalHoliday holiday : holidays)
        keys << key(holiday);
    return keys.join(QLatin1Char(','));
}

QString namesText(const std::vector<LocalHoliday> &holidays)
{
    QStringList names;
    for (const LocalHoliday holiday : holidays)
        names << name(holiday);
    // Unlike keysText, this keeps the caller's order and any repeats.
    return names.isEmpty() ? QStringLiteral("keine") : names.join(QStringLiteral(", "));
}

} // namespace LocalHolidays

std::vector<LocalHoliday> LocalHolidayChoice::keptIn(int year) const
{
    const Entry *holds = nullptr;
    for (const Entry &entry : entries) {
        // Picks the entry with the greatest fromYear not after year. With entries from 2018 and
        // 2022, year 2020 takes the 2018 entry and year 2017 gets none. Only a strictly later
        // fromYear replaces a pick, so of two equal years the first entry stays.
        if (entry.fromYear <= year && (!holds || entry.fromYear > holds->fromYear))
            holds = &entry;
    }
    return holds ? holds->kept : std::vector<LocalHoliday> {};
}

bool LocalHolidayChoice::keepsAny() const
{
    // True if any entry in any year keeps at least one holiday.
    return std::any_of(entries.begin(), entries.end(),
                       [](const Entry &entry) { return !entry.kept.empty(); });
}

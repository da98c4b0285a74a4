#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The days of the week on which an employee works by contract, Monday to Sunday, written
// as the office writes them: "Mo,Di,Mi,Do,Fr".
class Workdays
{
public:
    // No day at all.
    constexpr Workdays() = default;
    // Bit 0 is Monday, bit 6 Sunday: the form to store.
    static constexpr Workdays fromMask(unsigned char mask) { return Workdays(mask & 0x7f); }
    static constexpr Workdays mondayToFriday() { return Workdays(0x1f); }
    // "Mo,Di,Mi,Do,Fr": the German two-letter names, separated by commas, in any order and
    // letter case, blanks around a name allowed. Empty text, an unknown name or a day named
    // twice is no list of workdays.
    static std::optional<Workdays> fromText(QStringView text);

    constexpr unsigned char mask() const { return m_mask; }
    // dayOfWeek as QDate counts it: 1 Monday to 7 Sunday.
    constexpr bool contains(int dayOfWeek) const
    {
        return dayOfWeek >= 1 && dayOfWeek <= 7 && (m_mask >> (dayOfWeek - 1)) & 1;
    }
    int count() const;
    // "Mo,Mi,Fr", Monday first.
    QString text() const;

    constexpr bool operator==(Workdays other) const { return m_mask == other.m_mask; }
    constexpr bool operator!=(Workdays other) const { return m_mask != other.m_mask; }

private:
    constexpr explicit Workdays(unsigned char mask)
        : m_mask(mask)
    {
    }

    unsigned char m_mask = 0;
};

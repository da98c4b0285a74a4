#include "office/holidays/PublicHolidays.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool oneOf(FederalState state, std::initializer_list<FederalState> states)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

using S = FederalState;

} // namespace

QDate easterSunday(int year)
{
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

QDate bussUndBettag(int year)
{
    // Back from 22 November to the nearest Wednesday (day 3 of Qt's week).
    const QDate lastPossible(year, 11, 22);
    return lastPossible.addDays(-((lastPossible.dayOfWeek() - 3 + 7) % 7));
}

std::vector<PublicHoliday> PublicHolidays::inYear(FederalState state, int year,
                                                  const std::vector<LocalHoliday> &kept)
{
    std::vector<PublicHoliday> days;
    if (!covers(year))
        return days;

    const auto add = [&days](QDate date, const char *name) {
        days.push_back({date, QString::fromUtf8(name)});
    };
    const auto on = [year](int month, int day) { return QDate(year, month, day); };
    const QDate easter = easterSunday(year);

    add(on(1, 1), "Neujahr");
    // Sachsen-Anhalt's law has kept it since 1993.
    if (oneOf(state, {S::BW, S::BY}) || (state == S::ST && year >= 1993))
        add(on(1, 6), "Heilige Drei Könige");
    if ((state == S::BE && year >= 2019) || (state == S::MV && year >= 2023))
        add(on(3, 8), "Internationaler Frauentag");
    add(easter.addDays(-2), "Karfreitag");
    // Sundays are days of rest anyway; Brandenburg's law names these two all the same.
    if (state == S::BB)
        add(easter, "Ostersonntag");
    add(easter.addDays(1), "Ostermontag");
    add(on(5, 1), "Tag der Arbeit");
    // Berlin's one-off days for the 75th and 80th anniversary of the end of the war.
    if (state == S::BE && (year == 2020 || year == 2025))
        add(on(5, 8), "Tag der Befreiung");
    add(easter.addDays(39), "Christi Himmelfahrt");
    if (state == S::BB)
        add(easter.addDays(49), "Pfingstsonntag");
    add(easter.addDays(50), "Pfingstmontag");
    if (oneOf(state, {S::BW, S::BY, S::HE, S::NW, S::RP, S::SL}))
        add(easter.addDays(60), "Fronleichnam");
    if (state == S::SL)
        add(on(8, 15), "Mariä Himmelfahrt");
    if (state == S::TH && year >= 2019)
        add(on(9, 20), "Weltkindertag");
    add(on(10, 3), "Tag der Deutschen Einheit");
    // The eastern states keep it every year, the four northern ones since 2018, and in
    // 2017, the 500th year of the Reformation, every state kept it once.
    if (oneOf(state, {S::BB, S::MV, S::SN, S::ST, S::TH})
        || (oneOf(state, {S::HB, S::HH, S::NI, S::SH}) && year >= 2018) || year == 2017)
        add(on(10, 31), "Reformationstag");
    if (oneOf(state, {S::BW, S::BY, S::NW, S::RP, S::SL}))
        add(on(11, 1), "Allerheiligen");
    // Abolished from 1995 on to pay for the care insurance, except in Sachsen.
    if (year <= 1994 || state == S::SN)
        add(bussUndBettag(year), "Buß- und Bettag");
    add(on(12, 25), "1. Weihnachtstag");
    add(on(12, 26), "2. Weihnachtstag");
    for (const LocalHoliday local : kept) {
        if (LocalHolidays::stateOf(local) == state)
            days.push_back({LocalHolidays::dateIn(local, year), LocalHolidays::name(local), local});
    }

    // Only Christi Himmelfahrt moves across a fixed day (1 May, e.g. 2008): one day, both
    // names, in the order above. No local holiday meets a statewide one; were it to, the day
    // would be the state's.
    std::stable_sort(days.begin(), days.end(), [](const PublicHoliday &a, const PublicHoliday &b) {
        return a.date < b.date;
    });
    std::vector<PublicHoliday> merged;
    for (PublicHoliday &day : days) {
        if (!merged.empty() && merged.back().date == day.date) {
            merged.back().name += QStringLiteral(", ") + day.name;
            if (!day.local)
                merged.back().local.reset();
        } else
            merged.push_back(std::move(day));
    }
    return merged;
}

PublicHolidays::PublicHolidays(FederalState state, int fromYear, int toYear,
                               LocalHolidayChoice local)
    : m_state(state)
    , m_local(std::move(local))
{
    fromYear = std::max(fromYear, firstYear);
    toYear = std::min(toYear, lastYear);
    if (fromYear > toYear)
        return;
    m_firstDay = QDate(fromYear, 1, 1).toJulianDay();
    m_days.assign(QDate(toYear, 12, 31).toJulianDay() - m_firstDay + 1, 0);
    for (int year = fromYear; year <= toYear; ++year) {
        for (const PublicHoliday &holiday : inYear(state, year, m_local.keptIn(year))) {
            auto known = std::find(m_names.begin(), m_names.end(), holiday.name);
            if (known == m_names.end())
                known = m_names.insert(m_names.end(), holiday.name);
            // A state has a few dozen names at most, whatever the years.
            Q_ASSERT(m_names.size() < 256);
            m_days[holiday.date.toJulianDay() - m_firstDay]
                = static_cast<unsigned char>(known - m_names.begin() + 1);
        }
    }
}

qint64 PublicHolidays::slotOf(QDate date) const
{
    if (!date.isValid())
        return -1;
    const qint64 slot = date.toJulianDay() - m_firstDay;
    return slot >= 0 && slot < static_cast<qint64>(m_days.size()) ? slot : -1;
}

QString PublicHolidays::nameWorkedOut(QDate date) const
{
    if (!date.isValid())
        return {};
    for (const PublicHoliday &holiday : inYear(m_state, date.year(), m_local.keptIn(date.year()))) {
        if (holiday.date == date)
            return holiday.name;
    }
    return {};
}

bool PublicHolidays::isHoliday(QDate date) const
{
    const qint64 slot = slotOf(date);
    return slot >= 0 ? m_days[slot] != 0 : !nameWorkedOut(date).isEmpty();
}

QString PublicHolidays::nameOn(QDate date) const
{
    const qint64 slot = slotOf(date);
    if (slot < 0)
        return nameWorkedOut(date);
    const unsigned index = m_days[slot];
    return index == 0 ? QString() : m_names[index - 1];
}

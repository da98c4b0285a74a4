#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// How a day's break is taken off its time: the rules of breaks (Ruhepausen) in Account.h,
// as plain values. Durations are whole seconds, as everywhere in the account.

// What the company, or one employee, takes off a day for its break.
struct BreakRule
{
    enum class Kind : unsigned char {
        None, // nothing: the time between arrival and departure counts whole
        Statutory, // what the working-time law requires and no booked break covers
        Fixed, // `minutes` a day, less the break booked
        Company, // an employee's entry only: the company's rule again
    };
    Kind kind = Kind::None;
    int minutes = 0; // of a fixed break, 1 to Breaks::longestFixed

    bool operator==(const BreakRule &other) const
    {
        return kind == other.kind && minutes == other.minutes;
    }
    bool operator!=(const BreakRule &other) const { return !(*this == other); }
};

// A rule from a day on, until the next entry of the history takes over.
struct BreakRuleEntry
{
    QDate validFrom;
    BreakRule rule;
};

namespace Breaks {

// A gap between a day's records (or hours away) counts as a break from 15 minutes on.
constexpr qint64 shortestBreak = 15 * 60;
// The longest fixed break a day: anything longer is a mistyped number.
constexpr int longestFixed = 180;

// The break the law requires for a day's time: none up to 6 hours, 30 minutes beyond that,
// 45 minutes beyond 9 hours (§ 4 ArbZG).
qint64 required(qint64 seconds);

// What the rule takes off a day with `seconds` of time (presence and hours away that count)
// and `booked` seconds of break (the gaps of at least shortestBreak): never more than the
// day's time. Company stands for a rule not resolved and takes nothing.
qint64 deducted(const BreakRule &rule, qint64 seconds, qint64 booked);

// The rule on a day: the employee's latest entry up to it, unless there is none or it says
// Company; then the company's latest entry up to it; without one, None. Entries in any order.
BreakRule onDay(const std::vector<BreakRuleEntry> &company,
                const std::vector<BreakRuleEntry> &employee, const QDate &date);

// Whether any entry of the two deducts anything, on any day.
bool anyDeduction(const std::vector<BreakRuleEntry> &company,
                  const std::vector<BreakRuleEntry> &employee);

// The rule as the office types it, and back: "keine", "gesetzlich", "30" (minutes of a fixed
// break) and, for an employee, "firma". parse() takes any letter case and refuses anything
// else, "firma" where the company's own rule is read, and a fixed break of 0 or more than
// longestFixed minutes.
enum class Of { Company, Employee };
std::optional<BreakRule> parse(QStringView text, Of of);
// "keine", "gesetzlich", "30", "firma": the form parse() takes.
QString typed(const BreakRule &rule);
// "kein Abzug", "gesetzlich (§ 4 ArbZG)", "fest 30 Min", "wie die Firma": as people read it.
QString text(const BreakRule &rule);

} // namespace Breaks

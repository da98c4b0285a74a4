/*
 * Decides what a day's break rule takes off its time, picks the rule in force on a day from the
 * company's and the employee's dated histories, and converts rules to and from the typed and the
 * readable text. deducted() relies on required() for the statutory rule. onDay() looks up the
 * employee's history first and falls back to the company's only when that entry defers with
 * Company. parse() and typed() use the same words, so a rule written by typed() reads back
 * unchanged.
 */
#include "office/account/Breaks.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr qint64 sixHours = 6 * 3600;
constexpr qint64 nineHours = 9 * 3600;
constexpr qint64 halfHour = 30 * 60;
constexpr qint64 threeQuarters = 45 * 60;

// The latest entry up to the day, if any.
const BreakRuleEntry *latest(const std::vector<BreakRuleEntry> &entries, const QDate &date)
{
    // Scans the entries in any order. On two entries with the same validFrom, the one earlier in
    // the vector wins because the comparison is strict. Entries starting after the date are
    // ignored, and none yields null.
    const BreakRuleEntry *found = nullptr;
    for (const BreakRuleEntry &entry : entries) {
        if (entry.validFrom <= date && (!found || entry.validFrom > found->validFrom))
            found = &entry;
    }
    return found;
}

} // namespace

namespace Breaks {

qint64 required(qint64 seconds)
{
    if (seconds <= sixHours)
        return 0;
    return seconds <= nineHours ? halfHour : threeQuarters;
}

qint64 deducted(const BreakRule &rule, qint64 seconds, qint64 booked)
{
    if (seconds <= 0)
        return 0;
    switch (rule.kind) {
    case BreakRule::Kind::None:
    case BreakRule::Kind::Company:
        return 0;
    case BreakRule::Kind::Fixed:
        // Booked break counts toward the fixed one: 30 minutes with 10 booked takes 1200 seconds.
        // More booked than fixed takes 0, and the result never exceeds the day's time.
        return std::min(seconds, std::max<qint64>(rule.minutes * qint64(60) - booked, 0));
    case BreakRule::Kind::Statutory:
        break;
    }
    // Worked examples for the formula below. With 7 h (25200 s) and 10 min booked, the three
    // values are 3600, max(-7200, 1200) = 1200 and 2100, so 1200 seconds are taken. With 6 h 10
    // min and nothing booked, the three values are 600, 1800 and 2700, so 600 seconds are taken
    // and the day drops to exactly 6 hours.
    if (required(seconds) <= booked)
        return 0;
    // The day counts the longest time that fits into it with the break that time requires,
    // the booked break counted towards that break: the least of taking it down to 6 hours
    // (no break required), to 9 hours with 30 minutes of break, or keeping it above 9 hours
    // with 45.
    return std::min({seconds - sixHours, std::max(seconds - nineHours, halfHour - booked),
                     threeQuarters - booked});
}

BreakRule onDay(const std::vector<BreakRuleEntry> &company,
                const std::vector<BreakRuleEntry> &employee, const QDate &date)
{
    const BreakRuleEntry *own = latest(employee, date);
    // An employee entry of Company, or no entry at all, hands the decision to the company's
    // history.
    if (own && own->rule.kind != BreakRule::Kind::Company)
        return own->rule;
    const BreakRuleEntry *companys = latest(company, date);
    // Without a company entry, the default BreakRule is None, so nothing is deducted.
    return companys ? companys->rule : BreakRule {};
}

bool anyDeduction(const std::vector<BreakRuleEntry> &company,
                  const std::vector<BreakRuleEntry> &employee)
{
    // Only Statutory and Fixed can take anything; None and Company never do.
    const auto deducts = [](const BreakRuleEntry &entry) {
        return entry.rule.kind == BreakRule::Kind::Statutory
            || entry.rule.kind == BreakRule::Kind::Fixed;
    };
    return std::any_of(company.begin(), company.end(), deducts)
        || std::any_of(employee.begin(), employee.end(), deducts);
}

std::optional<BreakRule> parse(QStringView text, Of of)
{
    const QString word = text.trimmed().toString().toLower();
    if (word == QLatin1String("keine"))
        return BreakRule {BreakRule::Kind::None, 0};
    if (word == QLatin1String("gesetzlich"))
        return BreakRule {BreakRule::Kind::Statutory, 0};
    // "firma" read for the company would make it refer to itself, so it is refused there.
    if (word == QLatin1String("firma"))
        return of == Of::Employee
            ? std::optional<BreakRule>(BreakRule {BreakRule::Kind::Company, 0})
            : std::nullopt;
    // The pattern admits "0" to "999" and refuses "+30" or "30 min"; the range check below then
    // limits the value to 1 to longestFixed.
    static const QRegularExpression minutes(QStringLiteral("^\\d{1,3}$"));
    if (!minutes.match(word).hasMatch())
        return std::nullopt;
    const int value = word.toInt();
    if (value < 1 || value > longestFixed)
        return std::nullopt;
    return BreakRule {BreakRule::Kind::Fixed, value};
}

QString typed(const BreakRule &rule)
{
    switch (rule.kind) {
    case BreakRule::Kind::None:
        return QStringLiteral("keine");
    case BreakRule::Kind::Statutory:
        return QStringLiteral("gesetzlich");
    case BreakRule::Kind::Fixed:
        return QString::number(rule.minutes);
    case BreakRule::Kind::Company:
        break;
    }
    // Company falls through to "firma", the word parse() accepts only for an employee.
    return QStringLiteral("firma");
}

QString text(const BreakRule &rule)
{
    switch (rule.kind) {
    case BreakRule::Kind::None:
        return QStringLiteral("kein Abzug");
    case BreakRule::Kind::Statutory:
        return QStringLiteral("gesetzlich (§ 4 ArbZG)");
    case BreakRule::Kind::Fixed:
        return QStringLiteral("fest %1 Min").arg(rule.minutes);
    case BreakRule::Kind::Company:
        break;
    }
    // Company reads as following the company's rule, matching how onDay() resolves it.
    return QStringLiteral("wie die Firma");
}

} // namespace Breaks

/*
 * Computes an employee's working-time account day by day over whole months, and checks a planned
 * absence against other absences and days with records. `compute` validates the input with
 * `check`, sorts contracts, absences, break rules, worked days and records by date, then walks
 * every day from the counting start to the period's end. For each day, cursors into those sorted
 * lists give the day's Soll, worked time, law hours, rest, absences and vacation. Running totals
 * carry across the days: the hour balance, the previous day's end for the rest check, and the
 * vacation left from the year before. Each day's values are summed into its month and year, and
 * only the period asked for is returned.
 */
#include "office/account/Account.h"

#include "data/Failure.h"
#include "data/LeavingDay.h"
#include "office/account/WorkedTime.h"

#include <algorithm>

namespace {

// Day boundaries in addLawHours are multiples of this, so wall-clock seconds divided by it must
// give the same day numbers as CompanyCalendar::dayOf.
constexpr qint64 secondsPerDay = CompanyCalendar::secondsPerDay;
// 11 hours, which is 39600 seconds; a rest shorter than this sets RestUnder11Hours.
constexpr qint64 restRequired = 11 * 3600;
constexpr qint64 nightEnds = 6 * 3600; // after midnight
constexpr qint64 nightBegins = 23 * 3600;

QString germanDate(QDate date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// compute compares this with CompanyCalendar::dayOf(arrival) to match records to dates, so both
// must count days from the same first day.
qint64 dayNumber(QDate date)
{
    // Static, so the epoch's Julian day is computed only once.
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    return date.toJulianDay() - epoch;
}

// Which absence counts first where several meet on a day.
int precedence(AbsenceKind kind)
{
    // Lower numbers win; every kind not listed falls through to 8, below all those listed.
    switch (kind) {
    case AbsenceKind::Mutterschutz:
        return 0;
    case AbsenceKind::Elternzeit:
        return 1;
    case AbsenceKind::UnbezahlterUrlaub:
        return 2;
    case AbsenceKind::Krank:
        return 3;
    case AbsenceKind::Sonderurlaub:
        return 4;
    case AbsenceKind::Urlaub:
        return 5;
    case AbsenceKind::Dienstreise:
        return 6;
    case AbsenceKind::Berufsschule:
        return 7;
    case AbsenceKind::Freizeitausgleich:
    case AbsenceKind::Arztbesuch:
    case AbsenceKind::Dienstgang:
        break;
    }
    // Freizeitausgleich, Arztbesuch and Dienstgang share the last place, so only the later
    // tie-breaks order them.
    return 8;
}

// Strict ordering for min_element: kind first, then a whole absence before a half one, then the
// lower id. For example, a half Krank (3) counts before a whole Urlaub (5), and two whole Urlaub
// absences are ordered by id.
bool countsBefore(const Absence *a, const Absence *b)
{
    if (precedence(a->kind) != precedence(b->kind))
        return precedence(a->kind) < precedence(b->kind);
    if (a->half != b->half)
        return !a->half;
    return a->id < b->id;
}

// Two half absences share a day; any other pair overlaps.
bool shareADay(const Absence &a, const Absence &b)
{
    return a.half && b.half;
}

// The absences that count on a day, of those covering it.
struct Resolution
{
    // Ordered by countsBefore; only the first count entries are set.
    std::array<const Absence *, 2> counted {};
    int count = 0;
    // Set when more absences cover the day than can count on it.
    bool overlap = false;
};

// Exactly two half absences both count, and the one countsBefore prefers comes first. Any other
// covering set counts only its best absence and marks an overlap if there are more. For example,
// three half absences on one day give count 1 and overlap true.
Resolution resolve(const std::vector<const Absence *> &covering)
{
    Resolution resolution;
    if (covering.empty())
        return resolution;
    if (covering.size() == 2 && shareADay(*covering[0], *covering[1])) {
        const bool swap = countsBefore(covering[1], covering[0]);
        resolution.counted = {covering[swap ? 1 : 0], covering[swap ? 0 : 1]};
        resolution.count = 2;
        return resolution;
    }
    resolution.counted[0] = *std::min_element(covering.begin(), covering.end(), countsBefore);
    resolution.count = 1;
    resolution.overlap = covering.size() > 1;
    return resolution;
}

// A contract with its Soll per day of the week (index 1 Monday to 7 Sunday).
struct PreparedContract
{
    // The cursor in compute needs these sorted by this date.
    QDate validFrom;
    Workdays workdays;
    // Index 0 stays zero, so the array can be indexed by QDate::dayOfWeek directly.
    std::array<qint64, 8> daily {};
};

// A record in wall-clock seconds, with how it counts (WorkedTime.h).
struct Record
{
    // Wall-clock seconds; an open record keeps departure 0.
    qint64 arrival = 0;
    qint64 departure = 0;
    bool open = false;
    qint64 from = 0; // where its time starts to count
    bool overlaps = false;
    // Set from WorkedTime's TooLong state; such a departure is not trusted.
    bool tooLong = false;
    // A record whose departure lies before its arrival is neither open nor closed, and adds
    // nothing.
    bool closed() const { return !open && !tooLong && departure >= arrival; }
};

// What the records that arrived on one day add up to.
struct RecordsOfDay
{
    int count = 0;
    qint64 firstArrival = 0;
    // False on a day with no closed record, and on a day where any record is open or too long.
    bool endKnown = false; // the day's last departure is known: no open record
    // The latest departure among the day's closed records.
    qint64 end = 0;
    LawHours hours;
    SurchargeHours surcharges;
    bool overlaps = false;
    bool tooLong = false;
    bool open = false; // a record of the day is open
};

// Time passed between two wall-clock seconds, where the first lies before the second.
qint64 passed(const CompanyCalendar &calendar, qint64 from, qint64 to)
{
    // An empty or reversed span counts as zero, so the caller can clip spans freely. The time is
    // measured by the calendar, not by subtracting wall seconds.
    return from < to ? calendar.secondsPassed(from, to) : 0;
}

// The time a closed record counts, from `from` on: at most 24 hours, so at most two midnights.
void addLawHours(const Record &record, const CompanyCalendar &calendar, LawHours &hours)
{
    // Walks the days the record touches, cutting the counted span from from to departure at each
    // midnight.
    for (qint64 day = CompanyCalendar::dayOf(record.from);; ++day) {
        const qint64 dayStart = day * secondsPerDay;
        const qint64 dayEnd = dayStart + secondsPerDay;
        const qint64 from = std::max(record.from, dayStart);
        const qint64 to = std::min(record.departure, dayEnd);
        if (from < to) {
            const QDate date = CompanyCalendar::dateOfDay(day);
            // A public holiday takes the hours, even on a Sunday, so no second is counted as both.
            if (calendar.isPublicHoliday(date))
                hours.holidaySeconds += passed(calendar, from, to);
            else if (date.dayOfWeek() == Qt::Sunday)
                hours.sundaySeconds += passed(calendar, from, to);
            // Night is the part before 06:00 plus the part after 23:00 of each day. For example,
            // 22:00 Saturday to 02:00 Sunday gives 1 hour on Saturday and 2 hours on Sunday, 3
            // hours of night in all, and the Sunday's 2 hours also count as Sunday hours.
            hours.nightSeconds += passed(calendar, from, std::min(to, dayStart + nightEnds))
                + passed(calendar, std::max(from, dayStart + nightBegins), to);
        }
        // Stops once the departure is reached. A departure exactly at midnight ends the loop
        // without an empty next day.
        if (record.departure <= dayEnd)
            break;
    }
}

// Takes the records that arrived on day from records[next] on; their surcharge hours only
// where asked for.
RecordsOfDay takeDay(const std::vector<Record> &records, std::size_t &next, qint64 day,
                     const CompanyCalendar &calendar, bool surcharges = false)
{
    // The records must be sorted by arrival, and next must point at the first record not yet
    // taken. next is left at the first record of a later day.
    RecordsOfDay result;
    bool open = false;
    bool closed = false;
    // Runs out at once when the next record arrived on another day, which gives a result with
    // count 0.
    for (; next < records.size() && CompanyCalendar::dayOf(records[next].arrival) == day; ++next) {
        const Record &record = records[next];
        if (result.count++ == 0)
            result.firstArrival = record.arrival;
        result.overlaps = result.overlaps || record.overlaps;
        if (record.open || record.tooLong) {
            // Nobody knows when it ended: it is open, or its departure is a slip.
            open = true;
            result.tooLong = result.tooLong || record.tooLong;
            result.open = result.open || record.open;
        } else if (record.closed()) {
            // With several closed records the latest departure wins, whatever their order.
            result.end = closed ? std::max(result.end, record.departure) : record.departure;
            closed = true;
            addLawHours(record, calendar, result.hours);
            if (surcharges)
                Surcharges::add(result.surcharges, record.arrival, record.from, record.departure,
                                calendar);
        }
    }
    // The day's end only counts for the rest check when nothing of the day is left open.
    result.endKnown = closed && !open;
    return result;
}

void add(LawHours &sum, const LawHours &hours)
{
    sum.nightSeconds += hours.nightSeconds;
    sum.sundaySeconds += hours.sundaySeconds;
    sum.holidaySeconds += hours.holidaySeconds;
}

void add(AccountTotals &totals, const AccountDay &day)
{
    // The day's law hours sit in its LawHours base, which is summed by the overload above.
    add(totals, static_cast<const LawHours &>(day));
    Surcharges::add(totals.surcharges, day.surcharges);
    totals.soll += day.soll;
    totals.sollWhole += day.sollWhole;
    totals.presence += day.presence;
    totals.away += day.away;
    totals.breakDeducted += day.breakDeducted;
    totals.worked += day.worked;
    totals.credit += day.credit;
    totals.ist += day.ist;
    totals.saldo += day.saldo;
    for (int i = 0; i < day.absenceCount; ++i)
        totals.absenceHalfDays[static_cast<int>(day.absences[i].kind)] += day.absences[i].halfDays;
    if (day.flags & AccountDay::RestUnder11Hours)
        ++totals.restUnder11Hours;
    if (day.flags & AccountDay::RecordsOverlap)
        ++totals.overlapDays;
    if (day.flags & AccountDay::RecordTooLong)
        ++totals.tooLongDays;
    // A day with both conflicts counts once.
    if (day.flags & (AccountDay::AbsenceWithBookings | AccountDay::OverlappingAbsences))
        ++totals.conflictDays;
}

[[noreturn]] void refuseBefore1991(const QString &what)
{
    throw Failure(QStringLiteral("%1: Jahre vor %2 können nicht gerechnet werden, für sie sind "
                                 "keine Feiertage bekannt")
                      .arg(what)
                      .arg(PublicHolidays::firstYear));
}

// An entry of the rules of breaks, read by a cursor as the days pass.
struct BreakCursor
{
    // Sorted once in the constructor and never changed afterwards, so the pointers that on()
    // returns stay valid.
    std::vector<BreakRuleEntry> entries; // by day
    std::size_t next = 0;
    const BreakRule *current = nullptr;

    explicit BreakCursor(std::vector<BreakRuleEntry> rules)
        : entries(std::move(rules))
    {
        std::sort(entries.begin(), entries.end(),
                  [](const BreakRuleEntry &a, const BreakRuleEntry &b) {
                      return a.validFrom < b.validFrom;
                  });
    }
    // Dates must not go backwards between calls. Returns the rule with the latest validFrom on or
    // before date, or null before the first. Skipping calls for some days is harmless, because the
    // next call catches up.
    const BreakRule *on(const QDate &date)
    {
        while (next < entries.size() && entries[next].validFrom <= date)
            current = &entries[next++].rule;
        return current;
    }
};

// Takes the rules by value, so sorting here leaves the caller's list in its order. Sorting lets a
// duplicate date be found by comparing neighbours.
void requireOneRulePerDay(std::vector<BreakRuleEntry> rules, const QString &whose)
{
    std::sort(rules.begin(), rules.end(), [](const BreakRuleEntry &a, const BreakRuleEntry &b) {
        return a.validFrom < b.validFrom;
    });
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const BreakRuleEntry &entry = rules[i];
        if (!entry.validFrom.isValid())
            throw Failure(QStringLiteral("Eine Pausenregel %1 hat kein gültiges Datum").arg(whose));
        if (i > 0 && rules[i - 1].validFrom == entry.validFrom)
            throw Failure(QStringLiteral("Ab %1 sind zwei Pausenregeln %2 eingetragen")
                              .arg(germanDate(entry.validFrom), whose));
        // Only fixed rules carry minutes; every other kind skips this range check.
        if (entry.rule.kind == BreakRule::Kind::Fixed
            && (entry.rule.minutes < 1 || entry.rule.minutes > Breaks::longestFixed))
            throw Failure(QStringLiteral("Die Pausenregel %1 ab %2 nennt %3 Minuten (1 bis %4)")
                              .arg(whose, germanDate(entry.validFrom))
                              .arg(entry.rule.minutes)
                              .arg(Breaks::longestFixed));
    }
}

} // namespace

namespace Account {

// Splits the weekly seconds evenly over the workdays and gives the remainder one second each to
// the earliest workdays, so the week adds up exactly. For example, 144003 seconds over Monday to
// Friday gives 28801 on Monday, Tuesday and Wednesday and 28800 on Thursday and Friday. check
// rejects contracts without workdays, which keeps the division from being by zero.
qint64 dailySoll(const ContractHours &contract, int dayOfWeek)
{
    if (!contract.workdays.contains(dayOfWeek))
        return 0;
    const int days = contract.workdays.count();
    int rank = 0; // workdays before this one in the week
    for (int earlier = 1; earlier < dayOfWeek; ++earlier)
        rank += contract.workdays.contains(earlier) ? 1 : 0;
    return contract.weeklySeconds / days + (rank < contract.weeklySeconds % days ? 1 : 0);
}

std::optional<QDate> start(const AccountInput &input)
{
    // An opening balance sets the start, even where a contract begins earlier.
    if (input.opening)
        return input.opening->date;
    std::optional<QDate> first;
    for (const ContractHours &contract : input.contracts) {
        if (!first || contract.validFrom < *first)
            first = contract.validFrom;
    }
    // Empty when there is neither an opening nor any contract; compute then treats no day as in
    // the account.
    return first;
}

bool vacationBeforeStart(const AccountInput &input, int year)
{
    const std::optional<QDate> first = start(input);
    // False when the account has no start.
    return first && year < first->year();
}

DayOfYear lawsVacationExpiry()
{
    return {3, 31};
}

// The rule with the greatest fromYear that is not after year holds, and its lastDay may be empty.
// The law's day is used only when no rule applies yet. check rejects two rules for one year.
std::optional<DayOfYear> vacationExpiryIn(const std::vector<VacationExpiry> &rules, int year)
{
    const VacationExpiry *holds = nullptr;
    for (const VacationExpiry &rule : rules) {
        if (rule.fromYear <= year && (!holds || rule.fromYear > holds->fromYear))
            holds = &rule;
    }
    return holds ? holds->lastDay : std::optional<DayOfYear>(lawsVacationExpiry());
}

void check(const AccountInput &input)
{
    std::vector<QDate> contractDays;
    for (const ContractHours &contract : input.contracts) {
        if (!contract.validFrom.isValid())
            throw Failure(QStringLiteral("Sollstunden ohne gültiges Datum"));
        const QString from = germanDate(contract.validFrom);
        if (contract.weeklySeconds < 0)
            throw Failure(QStringLiteral("Die Sollstunden ab %1 sind negativ").arg(from));
        if (contract.workdays.count() == 0)
            throw Failure(
                QStringLiteral("Die Sollstunden ab %1 haben keine Arbeitstage").arg(from));
        contractDays.push_back(contract.validFrom);
    }
    std::sort(contractDays.begin(), contractDays.end());
    // Sorting puts equal dates side by side, so adjacent_find finds any duplicate.
    const auto twice = std::adjacent_find(contractDays.begin(), contractDays.end());
    if (twice != contractDays.end())
        throw Failure(
            QStringLiteral("Ab %1 sind zwei Sollstunden eingetragen").arg(germanDate(*twice)));

    if (input.opening && !input.opening->date.isValid())
        throw Failure(QStringLiteral("Der Anfangssaldo hat kein gültiges Datum"));
    if (input.opening && input.opening->vacationTaken < 0)
        throw Failure(QStringLiteral("Die Urlaubstage vor Kontobeginn sind negativ"));

    std::vector<int> years;
    for (const VacationEntitlement &entitlement : input.vacation) {
        if (entitlement.year < 1 || entitlement.year > 9999)
            throw Failure(QStringLiteral("Urlaubsanspruch für ein ungültiges Jahr (%1)")
                              .arg(entitlement.year));
        if (entitlement.halfDays < 0)
            throw Failure(
                QStringLiteral("Der Urlaubsanspruch für %1 ist negativ").arg(entitlement.year));
        years.push_back(entitlement.year);
    }
    std::sort(years.begin(), years.end());
    const auto yearTwice = std::adjacent_find(years.begin(), years.end());
    if (yearTwice != years.end())
        throw Failure(
            QStringLiteral("Für %1 sind zwei Urlaubsansprüche eingetragen").arg(*yearTwice));
    std::vector<int> expiryYears;
    for (const VacationExpiry &rule : input.vacationExpiry) {
        // 2001 is not a leap year, so 29 February is refused as an expiry day.
        if (rule.lastDay && !QDate(2001, rule.lastDay->month, rule.lastDay->day).isValid())
            throw Failure(QStringLiteral("Der Verfall des Resturlaubs ab %1 hat keinen gültigen "
                                         "Tag")
                              .arg(rule.fromYear));
        expiryYears.push_back(rule.fromYear);
    }
    std::sort(expiryYears.begin(), expiryYears.end());
    const auto expiryTwice = std::adjacent_find(expiryYears.begin(), expiryYears.end());
    if (expiryTwice != expiryYears.end())
        throw Failure(QStringLiteral("Ab %1 sind zwei Regeln für den Verfall des Resturlaubs "
                                     "eingetragen")
                          .arg(*expiryTwice));

    for (const Absence &absence : input.absences) {
        if (!absence.from.isValid() || !absence.to.isValid())
            throw Failure(
                QStringLiteral("Die Abwesenheit %1 hat kein gültiges Datum").arg(absence.id));
        if (absence.to < absence.from)
            throw Failure(QStringLiteral("Die Abwesenheit %1 endet am %2, vor ihrem Beginn am %3")
                              .arg(absence.id)
                              .arg(germanDate(absence.to), germanDate(absence.from)));
        const QString kind = absenceKindName(absence.kind);
        if (absence.hours) {
            if (!takesHours(absence.kind))
                throw Failure(QStringLiteral("Die Abwesenheit %1 ist %2 nach Stunden; %2 gibt es "
                                             "nur tageweise")
                                  .arg(QString::number(absence.id), kind));
            if (absence.to != absence.from || absence.half)
                throw Failure(QStringLiteral("Die Abwesenheit %1 nach Stunden liegt nicht auf "
                                             "einem Tag oder ist halb")
                                  .arg(absence.id));
            // Minutes of the day: from is at least 0, to is at most 1440, and the span is not
            // empty.
            if (absence.hours->from < 0 || absence.hours->to > 24 * 60
                || absence.hours->from >= absence.hours->to)
                throw Failure(QStringLiteral("Die Abwesenheit %1 nach Stunden hat keine Zeit "
                                             "zwischen ihrem Beginn und ihrem Ende")
                                  .arg(absence.id));
        } else if (!takesDays(absence.kind)) {
            throw Failure(QStringLiteral("Die Abwesenheit %1 ist %2 tageweise; %2 gibt es nur "
                                         "nach Stunden")
                              .arg(QString::number(absence.id), kind));
        }
    }
    requireOneRulePerDay(input.companyBreaks, QStringLiteral("der Firma"));
    requireOneRulePerDay(input.employeeBreaks, QStringLiteral("des Mitarbeiters"));
    // A company rule of kind Company would point back at the company rules, so it is refused.
    for (const BreakRuleEntry &entry : input.companyBreaks) {
        if (entry.rule.kind == BreakRule::Kind::Company)
            throw Failure(QStringLiteral("Die Pausenregel der Firma ab %1 verweist auf sich "
                                         "selbst")
                              .arg(germanDate(entry.validFrom)));
    }
    for (const WorkedDay &day : input.worked) {
        if (!day.date.isValid())
            throw Failure(QStringLiteral("Gearbeitete Zeit ohne gültiges Datum"));
        if (day.seconds < 0 || day.breakSeconds < 0 || day.awaySeconds < 0 || day.paidSeconds < 0)
            throw Failure(
                QStringLiteral("Die gearbeitete Zeit am %1 ist negativ").arg(germanDate(day.date)));
    }
}

// Gives the day before 1 January of firstMonth's year, or the day before the account's start where
// that is earlier. For example, firstMonth May 2024 with a start on 15 March 2023 gives 14 March
// 2023.
QDate firstDayNeeded(const AccountInput &input, QDate firstMonth)
{
    QDate first(firstMonth.year(), 1, 1);
    const std::optional<QDate> accountStart = start(input);
    if (accountStart && accountStart->isValid() && *accountStart < first)
        first = *accountStart;
    return first.addDays(-1);
}

EmployeeAccount compute(const AccountInput &input, const CompanyCalendar &calendar,
                        QDate firstMonth, QDate lastMonth, Detail detail,
                        const std::optional<QDate> &today)
{
    // Runs first, so the steps below can rely on valid dates, unique contracts and rules, and
    // workdays that are never empty.
    check(input);
    if (!firstMonth.isValid() || !lastMonth.isValid())
        throw Failure(QStringLiteral("Der Zeitraum hat kein gültiges Datum"));
    // Widens the period to whole months: firstMonth 17 March and lastMonth 2 May of one year give
    // 1 March to 31 May.
    const QDate periodFirst(firstMonth.year(), firstMonth.month(), 1);
    const QDate periodLast = QDate(lastMonth.year(), lastMonth.month(), 1).addMonths(1).addDays(-1);
    if (periodLast < periodFirst)
        throw Failure(QStringLiteral("Der Zeitraum endet vor seinem Beginn"));

    EmployeeAccount account;
    account.start = start(input);
    // A reference to the stored start, used throughout the loop below.
    const std::optional<QDate> &accountStart = account.start;

    // Where counting begins: 1 January of the first year asked for, or earlier where the
    // balance or the vacation carried into it began earlier.
    if (periodFirst.year() < PublicHolidays::firstYear)
        refuseBefore1991(QStringLiteral("Das Jahr %1").arg(periodFirst.year()));
    // Counting must begin early enough to carry the balance into the period. A start on 15 March
    // 2023 for a 2024 period moves it to 1 March 2023.
    QDate loopFirst(periodFirst.year(), 1, 1);
    if (accountStart && *accountStart < loopFirst) {
        if (accountStart->year() < PublicHolidays::firstYear)
            refuseBefore1991(QStringLiteral("Das Arbeitszeitkonto beginnt am %1")
                                 .arg(germanDate(*accountStart)));
        loopFirst = QDate(accountStart->year(), accountStart->month(), 1);
    }
    // Entitlements count from the year the account starts in: an earlier one would carry into
    // every year after it.
    std::vector<VacationEntitlement> entitlements;
    for (const VacationEntitlement &entitlement : input.vacation) {
        // Entitlements of years before the account's start are reported back and not counted.
        // Without a start, none are counted.
        if (vacationBeforeStart(input, entitlement.year))
            account.vacationBeforeStart.push_back(entitlement.year);
        else if (accountStart)
            entitlements.push_back(entitlement);
    }
    std::sort(account.vacationBeforeStart.begin(), account.vacationBeforeStart.end());
    std::sort(
        entitlements.begin(), entitlements.end(),
        [](const VacationEntitlement &a, const VacationEntitlement &b) { return a.year < b.year; });
    // The opening's vacation is that of the start year, which needs an entitlement of its own.
    const std::optional<OpeningBalance> &opening = input.opening;
    // True when the opening carries vacation but no entitlement exists for its year, so no
    // vacation balance would take it in.
    account.openingVacationUncounted = opening && opening->bringsVacation()
        && std::none_of(entitlements.begin(), entitlements.end(),
                        [&](const VacationEntitlement &entitlement) {
                            return entitlement.year == opening->date.year();
                        });
    // An entitlement counts from the account's year on, which is no year before 1991.
    if (!entitlements.empty() && entitlements.front().year <= periodLast.year()
        && QDate(entitlements.front().year, 1, 1) < loopFirst)
        loopFirst = QDate(entitlements.front().year, 1, 1);

    // The inputs in date order, each read by a cursor as the days pass.
    std::vector<PreparedContract> contracts;
    contracts.reserve(input.contracts.size());
    for (const ContractHours &contract : input.contracts) {
        PreparedContract prepared {contract.validFrom, contract.workdays, {}};
        for (int dayOfWeek = 1; dayOfWeek <= 7; ++dayOfWeek)
            prepared.daily[dayOfWeek] = dailySoll(contract, dayOfWeek);
        contracts.push_back(prepared);
    }
    std::sort(contracts.begin(), contracts.end(),
              [](const PreparedContract &a, const PreparedContract &b) {
                  return a.validFrom < b.validFrom;
              });
    // Absences by the day, and those by the hour, whose time comes with the worked time.
    std::vector<const Absence *> absences;
    std::vector<QDate> hourlyDays;
    absences.reserve(input.absences.size());
    for (const Absence &absence : input.absences) {
        // Hourly absences only mark their day; their time is expected among the worked time.
        if (absence.byTheHour())
            hourlyDays.push_back(absence.from);
        else
            absences.push_back(&absence);
    }
    // The covering list in the day loop takes absences as their from date comes, which needs this
    // order.
    std::sort(absences.begin(), absences.end(),
              [](const Absence *a, const Absence *b) { return a->from < b->from; });
    std::sort(hourlyDays.begin(), hourlyDays.end());
    BreakCursor companyBreaks(input.companyBreaks);
    BreakCursor employeeBreaks(input.employeeBreaks);
    std::vector<WorkedDay> worked = input.worked;
    std::sort(worked.begin(), worked.end(),
              [](const WorkedDay &a, const WorkedDay &b) { return a.date < b.date; });
    std::vector<WorkedTime::Times> times;
    times.reserve(input.records.size());
    for (const WorkRecord &record : input.records)
        times.push_back({record.arrival, record.departure});
    // Counted in input order, so counted[i] belongs to input.records[i]. The records are sorted
    // only after they are paired below.
    const std::vector<WorkedTime::Counted> counted = WorkedTime::count(times);
    std::vector<Record> records;
    records.reserve(input.records.size());
    for (std::size_t i = 0; i < input.records.size(); ++i) {
        const WorkRecord &record = input.records[i];
        records.push_back({CompanyCalendar::wallSecond(record.arrival),
                           record.departure ? CompanyCalendar::wallSecond(*record.departure) : 0,
                           !record.departure, CompanyCalendar::wallSecond(counted[i].from),
                           counted[i].overlaps,
                           counted[i].state == WorkedTime::Counted::State::TooLong});
    }
    // takeDay consumes records by arrival day, which needs them in arrival order.
    std::sort(records.begin(), records.end(),
              [](const Record &a, const Record &b) { return a.arrival < b.arrival; });

    // The end of the last day with records before counting begins, for the first rest.
    std::size_t nextRecord = 0;
    std::optional<qint64> previousEnd;
    const qint64 loopFirstDay = dayNumber(loopFirst);
    // Consumes all records before counting begins and keeps only the last such day's end. It is
    // left empty when that day had an open record, so the first rest is then not checked.
    while (nextRecord < records.size()
           && CompanyCalendar::dayOf(records[nextRecord].arrival) < loopFirstDay) {
        const RecordsOfDay before = takeDay(
            records, nextRecord, CompanyCalendar::dayOf(records[nextRecord].arrival), calendar);
        previousEnd = before.endKnown ? std::optional<qint64>(before.end) : std::nullopt;
    }

    // The surcharges are counted for the years shown only: a payroll counts the balance from
    // the account's start, and the hours of years before would only cost time.
    const QDate shownFrom(periodFirst.year(), 1, 1);
    if (detail == Detail::Days)
        account.days.reserve(static_cast<std::size_t>(periodFirst.daysTo(periodLast) + 1));
    std::size_t nextContract = 0;
    const PreparedContract *contract = nullptr;
    std::size_t nextAbsence = 0;
    std::vector<const Absence *> covering;
    std::size_t nextHourly = 0;
    std::size_t nextWorked = 0;
    // The opening's seconds are the balance before the first counted day.
    qint64 balance = input.opening ? input.opening->seconds : 0;

    AccountYear year;
    bool yearWithin = false;
    std::optional<VacationBalance> vacation;
    // Carries the vacation left at a year's end into the next year's rest.
    std::optional<qint64> previousRemaining; // of the year before, where it had an account
    for (QDate monthFirst = loopFirst; monthFirst <= periodLast;
         monthFirst = monthFirst.addMonths(1)) {
        const QDate monthLast = monthFirst.addMonths(1).addDays(-1);
        // A new year starts at the counting start and at every January, even when counting starts
        // mid-year.
        if (monthFirst == loopFirst || monthFirst.month() == 1) {
            year = AccountYear();
            yearWithin = false;
            year.year = monthFirst.year();
            const QDate yearLast = std::min(QDate(year.year, 12, 31), periodLast);
            // Zero for a year the account has not reached by its last day in the period.
            year.carried = accountStart && *accountStart <= yearLast ? balance : 0;
            // The entitlement of the year, or of the latest year before with one.
            const VacationEntitlement *entitlement = nullptr;
            for (const VacationEntitlement &entry : entitlements) {
                if (entry.year <= year.year)
                    entitlement = &entry;
            }
            vacation.reset();
            if (entitlement) {
                // In the start year, what the opening brings; after it, what the year before
                // left.
                const bool openingsYear = opening && opening->date.year() == year.year;
                // This local holds the vacation; the hour balance of the outer scope stays
                // untouched here.
                VacationBalance balance;
                balance.entitlementYear = entitlement->year;
                balance.entitlement = entitlement->halfDays;
                // In the opening's year, the opening's rest replaces any carried remainder. In
                // later years, the rest is what the year before left, or zero.
                balance.rest = openingsYear ? opening->vacationRest : previousRemaining.value_or(0);
                balance.taken = openingsYear ? opening->vacationTaken : 0;
                const std::optional<DayOfYear> lastDay
                    = vacationExpiryIn(input.vacationExpiry, year.year);
                // A rest expires only where there is some rest and a day of expiry applies.
                if (balance.rest > 0 && lastDay) {
                    const QDate until(year.year, lastDay->month, lastDay->day);
                    // An account that starts after that day brings what was left of the rest.
                    if (!openingsYear || until >= opening->date)
                        balance.restUntil = until;
                }
                // For example, an entitlement of 60 half days, a rest of 6 and 4 taken before the
                // opening give 62.
                balance.remaining = balance.entitlement + balance.rest - balance.taken;
                vacation = balance;
            }
        }
        AccountMonth month;
        month.first = monthFirst;
        // Like year.carried: zero for months before the account begins.
        month.carried = accountStart && *accountStart <= monthLast ? balance : 0;
        bool monthWithin = false;

        for (QDate date = monthFirst; date <= monthLast; date = date.addDays(1)) {
            AccountDay day;
            day.date = date;
            const int dayOfWeek = date.dayOfWeek();
            // Contracts are sorted, so the cursor keeps the latest one valid on this date.
            while (nextContract < contracts.size() && contracts[nextContract].validFrom <= date)
                contract = &contracts[nextContract++];
            // Without a contract the days still get Monday-to-Friday workdays, but no Soll,
            // because contract is null below.
            const Workdays workdays = contract ? contract->workdays : Workdays::mondayToFriday();
            day.workday = workdays.contains(dayOfWeek);
            day.holiday = calendar.holidayOn(date);
            // The day's working halves: a workday two, a company's half holiday one.
            int halves = 0;
            if (day.workday && day.holiday == CompanyCalendar::Holiday::None)
                halves = 2;
            else if (day.workday && day.holiday == CompanyCalendar::Holiday::CompanyHalf)
                halves = 1;
            // A day counts from the start until leaving; without a start, no day counts.
            day.inAccount = accountStart && *accountStart <= date
                && (!input.leftFrom || !LeavingDay::hasLeft(*input.leftFrom, date));
            day.afterToday = today && date > *today;
            if (day.inAccount && contract && halves > 0)
                day.soll
                    = halves == 2 ? contract->daily[dayOfWeek] : contract->daily[dayOfWeek] / 2;

            // Skips worked days before this date, such as those before counting began.
            while (nextWorked < worked.size() && worked[nextWorked].date < date)
                ++nextWorked;
            qint64 booked = 0;
            qint64 paid = 0;
            // Several entries on one date are summed.
            for (; nextWorked < worked.size() && worked[nextWorked].date == date; ++nextWorked) {
                day.presence += worked[nextWorked].seconds;
                booked += worked[nextWorked].breakSeconds;
                day.away += worked[nextWorked].awaySeconds;
                paid += worked[nextWorked].paidSeconds;
            }
            const BreakRule *own = employeeBreaks.on(date);
            const BreakRule *rule
                = own && own->kind != BreakRule::Kind::Company ? own : companyBreaks.on(date);
            if (rule && rule->kind != BreakRule::Kind::None) {
                day.breakBooked = booked;
                day.breakDeducted = Breaks::deducted(*rule, day.presence + day.away, booked);
            }
            // Paid absence time counts as worked, and is also shown in away and paidAway.
            day.worked = day.presence + day.away - day.breakDeducted + paid;
            day.away += paid;
            day.paidAway = paid;

            const RecordsOfDay recordsOfDay
                = takeDay(records, nextRecord, dayNumber(date), calendar, date >= shownFrom);
            day.records = recordsOfDay.count;
            static_cast<LawHours &>(day) = recordsOfDay.hours;
            day.surcharges = recordsOfDay.surcharges;
            if (recordsOfDay.overlaps)
                day.flags |= AccountDay::RecordsOverlap;
            if (recordsOfDay.tooLong)
                day.flags |= AccountDay::RecordTooLong;
            if (recordsOfDay.open)
                day.flags |= AccountDay::RecordOpen;
            if (WorkedTime::overTenHours(day.lawWorked()))
                day.flags |= AccountDay::Over10Hours;
            if (recordsOfDay.count > 0) {
                if (previousEnd) {
                    // The rest runs from the last known end to this day's first arrival, clamped
                    // at zero when records overlap across days. For example, an end at 22:00 and a
                    // next arrival at 07:00 give 9 hours, which sets the flag.
                    day.restSeconds = std::max<qint64>(
                        calendar.secondsPassed(*previousEnd, recordsOfDay.firstArrival), 0);
                    if (*day.restSeconds < restRequired)
                        day.flags |= AccountDay::RestUnder11Hours;
                }
                // Days without records leave previousEnd unchanged, so the rest spans them. An
                // open record on this day clears it.
                previousEnd = recordsOfDay.endKnown ? std::optional<qint64>(recordsOfDay.end)
                                                    : std::nullopt;
            }

            // Adds the absences that begin by today and drops those that ended before today, so
            // covering holds exactly those that cover the date.
            for (; nextAbsence < absences.size() && absences[nextAbsence]->from <= date;
                 ++nextAbsence)
                covering.push_back(absences[nextAbsence]);
            covering.erase(std::remove_if(covering.begin(), covering.end(),
                                          [&](const Absence *a) { return a->to < date; }),
                           covering.end());
            const Resolution resolution = resolve(covering);
            if (resolution.overlap)
                day.flags |= AccountDay::OverlappingAbsences;
            int free = halves;
            int credited = 0;
            int withoutSoll = 0;
            bool workedElsewhere = resolution.count > 0;
            for (int i = 0; i < resolution.count; ++i) {
                const Absence &absence = *resolution.counted[i];
                // Each counted absence takes its halves from those still free; on a day without
                // working halves it takes none. A whole absence on a company half holiday takes
                // the one half.
                const int taken = std::min(absence.half ? 1 : 2, free);
                free -= taken;
                day.absences[i] = {absence.id, absence.kind, absence.half, taken};
                switch (absenceCredit(absence.kind)) {
                case AbsenceCredit::Soll:
                    credited += taken;
                    break;
                case AbsenceCredit::NoSoll:
                    withoutSoll += taken;
                    break;
                case AbsenceCredit::Nothing:
                    break;
                }
                // Stays true only if there is an absence and every counted absence counts as
                // worked.
                workedElsewhere = workedElsewhere && countsAsWorked(absence.kind);
            }
            day.absenceCount = resolution.count;
            // Halves without Soll leave the day the Soll of those that remain.
            const int owed = halves - withoutSoll;
            // For example, on a workday with a Soll of 28800, a half absence without Soll and a
            // half with Soll: owed is 1, so the Soll becomes 14400, and the credited half covers
            // it all, giving a credit of 14400.
            if (withoutSoll > 0)
                day.soll = owed <= 0 ? 0 : (owed == halves ? day.soll : day.soll / 2);
            if (credited > 0)
                day.credit = credited >= owed ? day.soll : day.soll / 2;
            // A day off in whole: a whole-day absence, or absences that take all its halves
            // (two half ones, a half one on a company's half holiday).
            const bool wholeDayAbsent = std::any_of(covering.begin(), covering.end(),
                                                    [](const Absence *a) { return !a->half; })
                || (halves > 0 && resolution.count > 0 && free == 0);
            // Hourly days are sorted, so this cursor works like the others.
            while (nextHourly < hourlyDays.size() && hourlyDays[nextHourly] < date)
                ++nextHourly;
            bool hoursAway = false;
            for (; nextHourly < hourlyDays.size() && hourlyDays[nextHourly] == date; ++nextHourly)
                hoursAway = true;
            if (wholeDayAbsent && hoursAway)
                day.flags |= AccountDay::OverlappingAbsences;
            if (wholeDayAbsent && (day.records > 0 || hoursAway)) {
                if (day.records > 0 && !workedElsewhere)
                    day.flags |= AccountDay::AbsenceWithBookings;
                // Caps the credit so that worked time plus credit does not go past the Soll. For
                // example, a Soll of 28800 and 10000 worked allow at most 18800 credit.
                day.credit = std::min(day.credit, std::max<qint64>(day.soll - day.worked, 0));
            }
            // Keeps the Soll before days after today are blanked, so they can still show what they
            // would owe.
            day.sollWhole = day.soll;
            if (day.afterToday) {
                day.soll = 0;
                day.credit = 0;
            }

            // Records outside the account are only flagged and listed. A day before the start is
            // before it; any other day is after leaving.
            if (!day.inAccount && accountStart && day.records > 0) {
                if (date < *accountStart) {
                    day.flags |= AccountDay::RecordsBeforeStart;
                    month.recordsBeforeStart.push_back(date);
                } else {
                    day.flags |= AccountDay::RecordsAfterLeaving;
                    month.recordsAfterLeaving.push_back(date);
                }
            }
            if (day.inAccount) {
                monthWithin = true;
                // Days after today add nothing to the balance, but still show the balance reached
                // so far.
                if (!day.afterToday) {
                    day.ist = day.worked + day.credit;
                    day.saldo = day.ist - day.soll;
                    balance += day.saldo;
                }
                day.balance = balance;
            }
            // Every day goes into its month and year totals, also days outside the account, whose
            // hour values are zero.
            add(month, day);
            add(year, day);
            if (vacation) {
                for (int i = 0; i < day.absenceCount; ++i) {
                    // Only Urlaub uses vacation; the half days are those the absence took on the
                    // day.
                    if (day.absences[i].kind == AbsenceKind::Urlaub)
                        vacation->taken += day.absences[i].halfDays;
                }
                // Days taken up to the last day use the rest first.
                if (vacation->restUntil == date)
                    vacation->expired = std::max<qint64>(vacation->rest - vacation->taken, 0);
                vacation->remaining
                    = vacation->entitlement + vacation->rest - vacation->taken - vacation->expired;
            }
            // Days before the period are computed for the balance, but not returned.
            if (detail == Detail::Days && date >= periodFirst)
                account.days.push_back(day);
        }

        month.balance = month.carried + month.saldo;
        month.vacation = vacation;
        // A span without any day in the account lies after leaving if the start is on or before
        // its last day, otherwise before the start.
        const auto spanOf = [&](bool within, const QDate &last) {
            if (within)
                return AccountSpan::Within;
            return accountStart && *accountStart <= last ? AccountSpan::AfterLeaving
                                                         : AccountSpan::BeforeStart;
        };
        month.span = spanOf(monthWithin, monthLast);
        yearWithin = yearWithin || monthWithin;
        if (monthFirst >= periodFirst)
            account.months.push_back(month);
        // A year closes in December or at the period's last month, so a period ending mid-year
        // still gets its year.
        if (monthFirst.month() == 12 || monthLast == periodLast) {
            year.balance = year.carried + year.saldo;
            year.vacation = vacation;
            year.span = spanOf(yearWithin, monthLast);
            if (year.year >= periodFirst.year())
                account.years.push_back(year);
            // Empty when the year had no vacation balance, so the next year's rest becomes zero.
            previousRemaining
                = vacation ? std::optional<qint64>(vacation->remaining) : std::nullopt;
        }
    }
    return account;
}

// Returns one entry per day and clashing absence. An id of 0 means the day has records.
std::vector<AbsenceClash> clashes(const Absence &candidate, const std::vector<Absence> &others,
                                  const std::vector<QDate> &daysWithRecords)
{
    std::vector<AbsenceClash> found;
    if (!candidate.from.isValid() || !candidate.to.isValid())
        return found;
    // Sorted so each day can be looked up by binary_search.
    std::vector<QDate> booked = daysWithRecords;
    std::sort(booked.begin(), booked.end());
    for (QDate date = candidate.from; date <= candidate.to; date = date.addDays(1)) {
        std::vector<const Absence *> byDay;
        std::vector<const Absence *> byHour;
        for (const Absence &other : others) {
            // With a nonzero id, the candidate's own stored version is left out, so changing an
            // absence does not clash with itself.
            const bool itself = candidate.id != 0 && other.id == candidate.id; // being changed
            if (!itself && other.from <= date && date <= other.to)
                (other.byTheHour() ? byHour : byDay).push_back(&other);
        }
        if (candidate.byTheHour()) {
            // Hours away lie beside records and a half day off, never in a day off in whole.
            const bool dayOff = byDay.size() > 1
                || std::any_of(byDay.begin(), byDay.end(),
                               [](const Absence *a) { return !a->half; });
            if (dayOff) {
                for (const Absence *other : byDay)
                    found.push_back({date, other->id});
            }
            for (const Absence *other : byHour) {
                // Half-open spans: 09:00 to 10:00 and 10:00 to 11:00 do not clash.
                if (other->hours->from < candidate.hours->to
                    && candidate.hours->from < other->hours->to)
                    found.push_back({date, other->id});
            }
            // Hourly candidates neither clash with records nor with a single half day off.
            continue;
        }
        // The candidate shares the day only with a single half absence, and only if it is half
        // itself.
        const bool shares = byDay.size() == 1 && shareADay(candidate, *byDay.front());
        // Two halves make a whole day off, which records meet as a whole-day absence does,
        // unless it is time worked elsewhere.
        const bool dayOff = !candidate.half || shares;
        const bool workedElsewhere
            = countsAsWorked(candidate.kind) && (!shares || countsAsWorked(byDay.front()->kind));
        if (dayOff && !workedElsewhere && std::binary_search(booked.begin(), booked.end(), date))
            found.push_back({date, 0});
        if (dayOff) {
            for (const Absence *other : byHour)
                found.push_back({date, other->id});
        }
        // A half that shares the day with another half clashes with neither; any other day absence
        // clashes.
        if (shares)
            continue;
        for (const Absence *other : byDay)
            found.push_back({date, other->id});
    }
    return found;
}

} // namespace Account

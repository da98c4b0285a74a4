#pragma once

#include "office/account/AccountInput.h"
#include "office/account/CompanyCalendar.h"
#include "office/account/Surcharges.h"

#include <QDate>

#include <array>
#include <optional>
#include <vector>

// The working-time account of one employee: what the employee should have worked (Soll),
// what counts as worked (Ist), the balance carried from month to month, absences and
// vacation, and the hours the working-time law looks at. All durations are whole seconds,
// all days whole half days (AccountFigures writes them for people and payroll).
//
// Soll. On each of the employee's workdays that is no public and no company holiday, the
// weekly hours valid that day divided by the number of workdays; half of it on a company's
// half holiday. Where the week does not divide into whole seconds, the first workdays of the
// week (from Monday) get one second more, so that a full week adds up to the contract
// exactly. Half of an odd second is rounded down. No Soll before the account starts nor
// before the first contract. Public holidays are the state's and the local ones the company
// keeps at its place from a year on; company holidays are those of one year and those of every
// year, a year's own one on a day before the yearly one (CompanyCalendar.h).
//
// The account starts on the opening balance's day, with that balance; without one, on the
// first contract's day with nothing. It ends on the day the employee leaves. Before its
// start and from the leaving day on a day counts nothing (Soll, Ist and Saldo 0); its worked
// time, absences and the law's hours are still shown, and a day with records there is
// flagged, since its time is paid by no account. Before the first
// contract the workdays are Monday to Friday, which decides the vacation and sick days.
//
// Absences. A workday is two halves (a company's half holiday one, a holiday or a day off
// none). An absence by the day takes all of a day's halves, a half absence one. What the
// halves it takes count depends on its kind:
// - Urlaub, Krank, Sonderurlaub, Mutterschutz (Mutterschutzlohn and -geld: the employee
//   loses nothing, § 18, § 19 MuSchG), Dienstreise and Berufsschule credit their Soll (all of
//   the day's Soll where they take all its halves, half of it otherwise);
// - Freizeitausgleich credits nothing: the balance pays for it;
// - Unbezahlter Urlaub and Elternzeit take the Soll away: halves they take have none, so the
//   day's Soll is 0 where they take all its halves, half of it where they take one, and they
//   credit nothing.
// Ist = worked + credit, Saldo = Ist - Soll. The halves taken are the days counted: vacation
// days are the halves Urlaub takes, sick days those Krank takes, and so on for every kind,
// holidays and days off excluded.
//
// Absences by the hour (Arztbesuch, Dienstgang, Berufsschule) lie on one day from a time to
// a time, take no halves and count their time as worked where no record of the day covers it
// (WorkedTime.h: hours away), so a visit to the doctor in the middle of a day fills the gap
// between its records with time that counts. A Dienstgang and school are work done
// elsewhere; an Arztbesuch is paid time off work, paid where it cannot be put outside
// working hours (§ 616 BGB), but no working time of the law's: it does not count towards
// the time a break is required for, and the gap it lies in stays a break. They lie beside
// records and beside a half absence; hours away on a day off in whole (below) are a conflict.
//
// Conflicts are flagged, never counted twice:
// - Two half absences share a day. Any other overlap of absences by the day flags the day
//   (OverlappingAbsences) and only one absence counts: Mutterschutz before Elternzeit before
//   Unbezahlter Urlaub before Krank before Sonderurlaub before Urlaub before Dienstreise
//   before Berufsschule before Freizeitausgleich (a day of sickness during vacation is no
//   vacation day; a day of unpaid leave stays unpaid), a whole day before a half, then the
//   lower ID. Hours away on a day off in whole flag it too, and count as records do there.
// - A whole-day absence on a day with records flags the day (AbsenceWithBookings), unless it
//   is time worked elsewhere (Dienstreise, Berufsschule); either way its credit then only
//   fills the worked time up to the Soll, so Ist is the larger of the two. The same holds
//   where absences take all of a workday's halves: two half absences, or a half one on a
//   company's half holiday. A half absence beside records on a day with a half left to work
//   is the usual half day off and is no conflict.
//
// Worked time. A day's time is what its records count by WorkedTime.h (its presence:
// overlapping records count once and flag their days, RecordsOverlap; a record whose
// departure lies more than 24 hours after its arrival counts nothing and flags its day,
// RecordTooLong, and so does an open one, RecordOpen, which nobody knows the end of yet) plus
// its hours of work elsewhere. The rule of breaks valid that day takes its break off that
// time; what remains, with the hours of paid time off, is the day's worked time. What remains
// without the paid time off is the law's working time: over 10 hours it flags the day
// (Over10Hours, WorkedTime::overTenHours), so a break deducted counts as taken and an
// Arztbesuch as no work.
//
// Breaks (Ruhepausen, § 4 ArbZG). The company has a rule from a day on, and an employee may
// have one of their own from a day on (back to the company's with the rule Company); without
// any, nothing is deducted. A gap of at least 15 minutes between a day's records and hours
// of work elsewhere is a break booked (WorkedTime.h); a shorter one is none. With T the day's
// time (above, without paid time off) and B its break booked:
// - None: nothing is deducted.
// - Statutory: the day counts the longest time W that fits into T together with the break W
//   requires, B counted towards that break. The law requires no break up to 6 hours of work,
//   30 minutes beyond 6 hours and 45 beyond 9. So nothing is deducted where B covers what T
//   requires, and otherwise the least of T - 6:00, max(T - 9:00, 0:30 - B) and 0:45 - B:
//   9:00 without a break counts 8:30, 6:20 counts 6:00, 9:40 counts 9:00, 9:15 counts 8:45,
//   07:00-12:00 and 12:30-16:00 count 8:30 with nothing deducted.
// - Fixed minutes F: F - B is deducted, never less than nothing nor more than T.
// A record belongs to the day of its arrival with all its time, a night shift too; a gap
// across midnight lies between two days and is no break of either.
//
// To date. Where compute() is told today, a day after it counts nothing yet: no Soll, no
// credit, no Ist, no Saldo; its Soll is kept apart (sollWhole), so that the running month
// shows its Soll to date beside the whole month's. Today itself counts: its Soll, and the
// time its closed records and hours away add up to so far (an open record counts nothing
// until it is closed, as on every day). Absences after today count as the days they take
// (vacation planned in the running month is vacation of that month).
//
// Vacation per year: remaining = entitlement + rest of the previous year - days taken -
// rest expired. Entitlements count from the year the account starts in; an entry for an
// earlier year counts nothing (it would carry into every year after it) and is named
// (EmployeeAccount::vacationBeforeStart). A year without an entry of its own takes the latest
// earlier entry. Years before the first entry have no vacation account: their vacation days
// are counted, nothing remains and nothing carries into the first entry's year. The days
// taken are those of the year's Urlaub, days before the account's start included.
//
// The start year. An opening balance brings the vacation of its year as of its day: the days
// taken in that year before it, and the rest carried from the year before (negative: days
// taken in advance). In the start year, rest = the opening's rest and taken = the opening's
// days + the year's Urlaub, so remaining = entitlement + rest - taken before the start - taken
// since (- expired). The opening's figures need an entitlement of the start year itself; without
// one they count nothing and are named (EmployeeAccount::openingVacationUncounted). Urlaub
// entered as absences before the start counts besides them: the office enters such days one
// way, not both.
//
// The rest's expiry (§ 7 Abs. 3 BUrlG). A positive rest of the previous year can be taken up
// to a day of the year, 31 March unless the company sets another day or keeps the rest
// (VacationExpiry, from a year on); at the end of that day what is left of it expires:
// expired = max(0, rest - days taken in the year up to that day), since days taken first use
// the rest. A negative rest never expires. In the start year the opening's days taken count as
// taken before that day, and where the account starts after it, nothing expires that year: the
// opening brings what was left of the rest then. Whether the employer reminded the employee in
// time, as the courts require for an expiry, is the office's to know; the account counts what
// the company set.
//
// The law's hours, counted as time passed in the company's zone (a night across the change
// of summer time is an hour shorter or longer), for the time closed records count: night hours from
// 23:00 to 06:00; hours on public holidays of the state; hours on Sundays that are no public
// holiday (a Sunday that is one counts as holiday only, never both). A record across
// midnight is split there to tell Sunday and holiday hours. All of a record's hours belong
// to the day of its arrival, as its worked time does. A rest under 11 hours between the
// last departure of a day with records and the first arrival of the next such day flags the
// later day; a day with an open record has no known end, so no rest is checked after it.
//
// The hours of payroll's tax-free surcharges (§ 3b EStG) are counted from the same closed
// records, in windows of their own (Surcharges.h), and belong to the day of the arrival too.
// They are counted from 1 January of the first month asked for, as far as anything is shown.
//
// Years before PublicHolidays::firstYear cannot be counted: compute() refuses them.

// Hours the working-time law looks at, in seconds.
struct LawHours
{
    qint64 nightSeconds = 0;
    qint64 sundaySeconds = 0;
    qint64 holidaySeconds = 0;
};

// An absence as it counts on one day.
struct DayAbsence
{
    int id = 0;
    AbsenceKind kind = AbsenceKind::Urlaub;
    bool half = false;
    int halfDays = 0; // the halves it takes on this day: 0, 1 or 2
};

struct AccountDay : LawHours
{
    enum Flag {
        RestUnder11Hours = 1,
        AbsenceWithBookings = 2,
        OverlappingAbsences = 4,
        // Records on a day outside the account, which count nothing: before its start, or
        // from the leaving day on.
        RecordsBeforeStart = 8,
        RecordsAfterLeaving = 16,
        // Records that overlap, counted once (WorkedTime.h).
        RecordsOverlap = 32,
        // A record that ends more than 24 hours after it began, counted not at all.
        RecordTooLong = 64,
        // A record still open, counted not at all.
        RecordOpen = 128,
        // More worked time than the working-time law allows in a day.
        Over10Hours = 256,
    };

    QDate date;
    bool inAccount = false; // from the account's start up to before the leaving day
    bool afterToday = false; // counts nothing yet
    bool workday = false; // by the contract valid that day
    CompanyCalendar::Holiday holiday = CompanyCalendar::Holiday::None;
    int records = 0; // records that arrived on the day, open ones included
    qint64 soll = 0;
    qint64 sollWhole = 0; // the Soll also after today
    qint64 presence = 0; // what the records count (WorkedTime.h)
    qint64 away = 0; // hours away by the hour that count beyond the records
    qint64 breakBooked = 0; // where a rule deducts: the gaps of 15 minutes or more
    qint64 breakDeducted = 0;
    qint64 worked = 0; // presence + away - breakDeducted
    qint64 paidAway = 0; // of away: paid time off work, which is no working time for the law
    qint64 credit = 0;
    qint64 ist = 0;
    qint64 saldo = 0;
    qint64 balance = 0; // after the day
    std::array<DayAbsence, 2> absences {}; // the ones that count, absenceCount of them
    int absenceCount = 0;
    std::optional<qint64> restSeconds; // before the first arrival, where the rest is known
    SurchargeHours surcharges; // by the day's records, as its law's hours (Surcharges.h)
    int flags = 0;

    // The working time the working-time law looks at (Over10Hours).
    qint64 lawWorked() const { return worked - paidAway; }
};

struct AccountTotals : LawHours
{
    qint64 soll = 0; // to date (compute's today)
    qint64 sollWhole = 0; // also after today
    qint64 presence = 0; // all days, as worked
    qint64 away = 0;
    qint64 breakDeducted = 0;
    qint64 worked = 0; // all days, also those before the account's start
    qint64 credit = 0;
    qint64 ist = 0;
    qint64 saldo = 0;
    qint64 carried = 0; // Übertrag: the balance before the first day
    qint64 balance = 0; // carried + saldo
    std::array<qint64, absenceKindCount> absenceHalfDays {}; // days counted, by kind
    int restUnder11Hours = 0; // days so flagged
    int conflictDays = 0; // days with an absence conflict
    int overlapDays = 0; // days with records that overlap
    int tooLongDays = 0; // days with a record longer than 24 hours
    SurchargeHours surcharges; // hours for payroll's surcharges (Surcharges.h)

    qint64 halfDays(AbsenceKind kind) const { return absenceHalfDays[static_cast<int>(kind)]; }
};

// Vacation of a year as of the end of a month or of the year.
struct VacationBalance
{
    int entitlementYear = 0; // the year of the entry that holds
    qint64 entitlement = 0;
    qint64 rest = 0; // from the previous year, possibly negative
    qint64 taken = 0; // since 1 January, the opening's days taken before the start included
    // The last day on which the rest can be taken, where some of it can expire this year.
    std::optional<QDate> restUntil;
    qint64 expired = 0; // of the rest, once that day is over
    qint64 remaining = 0; // entitlement + rest - taken - expired
};

// Where a month or a year lies against the account: a month wholly before its start or
// wholly from the leaving day on counts nothing and is shown as outside the account, not as
// a month of nothing but zeros.
enum class AccountSpan { BeforeStart, Within, AfterLeaving };

struct AccountMonth : AccountTotals
{
    QDate first; // the month's first day
    AccountSpan span = AccountSpan::Within; // Within: a day of it counts in the account
    std::optional<VacationBalance> vacation; // none before the first entitlement
    // The days with records that count nothing (AccountDay::RecordsBeforeStart,
    // RecordsAfterLeaving), in order.
    std::vector<QDate> recordsBeforeStart;
    std::vector<QDate> recordsAfterLeaving;
};

// A year from 1 January to its end, or to the end of the last month asked for: the year to
// date, also when the months asked for begin later.
struct AccountYear : AccountTotals
{
    int year = 0;
    AccountSpan span = AccountSpan::Within; // Within: a day of it counts in the account
    std::optional<VacationBalance> vacation;
};

struct EmployeeAccount
{
    std::optional<QDate> start; // none: no opening balance and no contract, so no account
    std::vector<AccountDay> days; // with Account::Detail::Days only
    std::vector<AccountMonth> months;
    std::vector<AccountYear> years;
    // The years of vacation entitlements before the year the account starts in, which count
    // nothing, in order.
    std::vector<int> vacationBeforeStart = {};
    // The opening balance brings vacation, but the start year has no entitlement of its own:
    // the opening's vacation counts nothing.
    bool openingVacationUncounted = false;
};

// A day on which a new absence would meet another absence or the employee's records.
struct AbsenceClash
{
    QDate date;
    int absenceId = 0; // the other absence; 0 for records on that day
};

namespace Account {

enum class Detail { Months, Days };

// The Soll of a full workday of the contract on a day of the week (1 Monday to 7 Sunday);
// 0 on a day that is no workday.
qint64 dailySoll(const ContractHours &contract, int dayOfWeek);

// The day the account starts, if it has one.
std::optional<QDate> start(const AccountInput &input);

// Whether a vacation entitlement for `year` lies before the year the account starts in, and
// so counts nothing. Without a start, none does.
bool vacationBeforeStart(const AccountInput &input, int year);

// The law's last day for the rest of the previous year: 31 March.
DayOfYear lawsVacationExpiry();
// The rule for the rest in a year: the last day on which it can be taken, none where the
// company keeps it. The latest of `rules` from a year at or before it, else the law's.
std::optional<DayOfYear> vacationExpiryIn(const std::vector<VacationExpiry> &rules, int year);

// Throws Failure, in words for the office, for the first value the account cannot take:
// a contract without workdays or with negative hours, two contracts from one day, two
// entitlements for one year or a negative one, negative days taken before the start, two
// rules of the rest's expiry from one year, an absence that ends before it begins, one by
// the hour over more than a day, as a half one or without time between its hours, a kind by
// the hour by the day or the other way round, two rules of breaks from one day, a company's
// rule that names the company's, a negative worked time, a date that is none.
void check(const AccountInput &input);

// The first day whose records and worked time compute() needs for the months from
// firstMonth on: the balance counts from the account's start, the year rows from 1 January,
// and the rest before the first day from the day before. Absences are needed from the first
// vacation entitlement's year on (simply all of them).
QDate firstDayNeeded(const AccountInput &input, QDate firstMonth);

// The account for the whole months from firstMonth to lastMonth (any day of each), with the
// year rows of their years. Counts from the account's start, or from 1 January of its year
// where an entitlement of that year counts, up to lastMonth; with `today`, the days after it
// count nothing yet (above). Throws Failure for invalid input (check()) and for a year before
// PublicHolidays::firstYear among those it would have to count. The calendar should cover
// those years (it answers for others too, only more slowly).
EmployeeAccount compute(const AccountInput &input, const CompanyCalendar &calendar,
                        QDate firstMonth, QDate lastMonth, Detail detail = Detail::Months,
                        const std::optional<QDate> &today = std::nullopt);

// The days on which candidate would meet the other absences or records (daysWithRecords:
// the days on which records arrived), by the rules above: two half absences share a day,
// a half absence may lie beside records, two may not; time worked elsewhere by the day
// (Dienstreise, Berufsschule) lies beside records; an absence by the hour lies beside records
// and a half absence, and beside another by the hour whose hours it does not share. Empty
// where the candidate conflicts with nothing. An absence among others with the candidate's ID
// (one being changed) is not compared.
std::vector<AbsenceClash> clashes(const Absence &candidate, const std::vector<Absence> &others,
                                  const std::vector<QDate> &daysWithRecords);

} // namespace Account

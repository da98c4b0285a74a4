#pragma once

#include "office/account/Breaks.h"
#include "office/account/Workdays.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// What one employee's working-time account is made of, as plain values: the office's
// settings for the employee and the employee's time. Durations are whole seconds and days
// are whole half days (AccountFigures).

// The kinds of absence and how each counts are the account's rules (Account.h); their names
// are stored in Abwesenheiten.Art.
enum class AbsenceKind : unsigned char {
    Urlaub,
    Krank,
    Sonderurlaub,
    Freizeitausgleich, // time off paid from the balance: credits nothing
    UnbezahlterUrlaub, // no Soll, no credit
    Mutterschutz,
    Elternzeit, // no Soll, no credit
    Dienstreise, // worked time
    Berufsschule, // worked time, whole days or by the hour
    Arztbesuch, // by the hour only
    Dienstgang, // by the hour only
};
constexpr int absenceKindCount = 11;

// "Urlaub", "Krank", "Sonderurlaub", "Freizeitausgleich", "Unbezahlter Urlaub",
// "Mutterschutz", "Elternzeit", "Dienstreise", "Berufsschule", "Arztbesuch", "Dienstgang".
QString absenceKindName(AbsenceKind kind);
// The kind of one of those names, in any letter case.
std::optional<AbsenceKind> absenceKindFromName(QStringView name);

// What the halves of a workday that an absence takes count (Account.h).
enum class AbsenceCredit {
    Soll, // their Soll, as if worked
    Nothing, // nothing: the balance pays for them
    NoSoll, // they have no Soll and credit nothing
};
AbsenceCredit absenceCredit(AbsenceKind kind);
// Whether the kind is time worked elsewhere (Dienstreise, Berufsschule, Dienstgang) or paid as
// such (Arztbesuch), so that records beside it on a day are no conflict.
bool countsAsWorked(AbsenceKind kind);
// Whether it is work done elsewhere, which the working-time law counts as working time
// (Dienstreise, Berufsschule, Dienstgang), and not paid time off work (Arztbesuch).
bool isWorkElsewhere(AbsenceKind kind);
// Whether the kind is entered in whole or half days, and whether by the hour on a day.
bool takesDays(AbsenceKind kind);
bool takesHours(AbsenceKind kind);

// The contracted hours from a day on, until the next entry of the history takes over.
struct ContractHours
{
    QDate validFrom;
    qint64 weeklySeconds = 0;
    Workdays workdays = Workdays::mondayToFriday();
};

// The account's start: its balance at the beginning of that day, and its vacation of that
// year so far (Account.h): the days taken before that day, and the rest carried from the year
// before (negative: days taken in advance), both in half days.
struct OpeningBalance
{
    QDate date;
    qint64 seconds = 0;
    qint64 vacationTaken = 0;
    qint64 vacationRest = 0;

    bool bringsVacation() const { return vacationTaken != 0 || vacationRest != 0; }
};

struct VacationEntitlement
{
    int year = 0;
    qint64 halfDays = 0;
};

// The last day of a year on which the rest of the year before can still be taken (31 March
// by the law); what is left of it then expires. A day of the year without its year.
struct DayOfYear
{
    int month = 0;
    int day = 0;

    bool operator==(const DayOfYear &other) const
    {
        return month == other.month && day == other.day;
    }
    bool operator!=(const DayOfYear &other) const { return !(*this == other); }
    // "31.03."
    QString text() const;
    // "31.03." or "31.3."; nothing for a day that is not in every year (29.02.) or none.
    static std::optional<DayOfYear> parse(QStringView text);
};

// The company's rule for the rest of vacation from a year on, until a later entry takes over:
// it expires after a day of the year, or none: the company keeps it.
struct VacationExpiry
{
    int fromYear = 0;
    std::optional<DayOfYear> lastDay;
};

// The hours of an absence by the hour on its one day, in minutes after midnight: from 0 to
// before `to`, `to` up to 1440 (midnight at the day's end).
struct AbsenceHours
{
    int from = 0;
    int to = 0;

    bool operator==(const AbsenceHours &other) const
    {
        return from == other.from && to == other.to;
    }
};

// From and to are both days of the absence. A half absence is half of each of its days; one
// by the hour lies on one day (from == to) and is no half.
struct Absence
{
    int id = 0;
    QDate from;
    QDate to;
    AbsenceKind kind = AbsenceKind::Urlaub;
    bool half = false;
    std::optional<AbsenceHours> hours = {};

    bool byTheHour() const { return hours.has_value(); }
};

// The time of a day, as the month report counts it for the records that arrived on that day
// (closed records only, summer time heeded; WorkedTime.h): its presence, the break booked
// between its records (the gaps of at least Breaks::shortestBreak, which only a rule that
// deducts needs) and the hours away by the hour that count beyond its records, of work done
// elsewhere and of paid time off work. Entries of a day add up.
struct WorkedDay
{
    QDate date;
    qint64 seconds = 0;
    qint64 breakSeconds = 0;
    qint64 awaySeconds = 0; // work done elsewhere
    qint64 paidSeconds = 0; // paid time off work
};

// A record as booked: wall-clock date-time values; an open record has no departure.
struct WorkRecord
{
    double arrival = 0;
    std::optional<double> departure;
};

struct AccountInput
{
    std::vector<ContractHours> contracts; // any order; one entry per date
    std::optional<OpeningBalance> opening;
    std::vector<VacationEntitlement> vacation; // any order; one entry per year
    // The company's rules for the rest of vacation, any order, one entry per year; without
    // one for a year, the law's (Account::lawsVacationExpiry).
    std::vector<VacationExpiry> vacationExpiry;
    std::vector<Absence> absences; // any order
    std::vector<WorkedDay> worked; // any order; two entries of a day add up
    std::vector<WorkRecord> records; // any order
    // The day from which the employee has left: from it on no day counts in the account
    // (no Soll, no credit, no balance), as before its start.
    std::optional<QDate> leftFrom = {};
    // The rules of breaks from a day on, any order, one entry per date each: the company's
    // and the employee's own (Breaks.h).
    std::vector<BreakRuleEntry> companyBreaks = {};
    std::vector<BreakRuleEntry> employeeBreaks = {};
};

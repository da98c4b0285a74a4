#pragma once

#include "office/account/Workdays.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// What one employee's working-time account is made of, as plain values: the office's
// settings for the employee and the employee's time. Durations are whole seconds and days
// are whole half days (AccountFigures).

enum class AbsenceKind : unsigned char {
    Urlaub,
    Krank,
    Sonderurlaub,
    Freizeitausgleich, // time off paid from the balance: credits nothing
};
constexpr int absenceKindCount = 4;

// "Urlaub", "Krank", "Sonderurlaub", "Freizeitausgleich".
QString absenceKindName(AbsenceKind kind);
// The kind of one of those names, in any letter case.
std::optional<AbsenceKind> absenceKindFromName(QStringView name);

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

// From and to are both days of the absence. A half absence is half of each of its days.
struct Absence
{
    int id = 0;
    QDate from;
    QDate to;
    AbsenceKind kind = AbsenceKind::Urlaub;
    bool half = false;
};

// The time worked on a day, as the month report counts it for the records that arrived on
// that day (closed records only, summer time heeded).
struct WorkedDay
{
    QDate date;
    qint64 seconds = 0;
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
};

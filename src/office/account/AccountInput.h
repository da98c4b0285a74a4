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

// The account's start: its balance at the beginning of that day.
struct OpeningBalance
{
    QDate date;
    qint64 seconds = 0;
};

struct VacationEntitlement
{
    int year = 0;
    qint64 halfDays = 0;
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
    std::vector<Absence> absences; // any order
    std::vector<WorkedDay> worked; // any order; two entries of a day add up
    std::vector<WorkRecord> records; // any order
    // The day from which the employee has left: from it on no day counts in the account
    // (no Soll, no credit, no balance), as before its start.
    std::optional<QDate> leftFrom = {};
};

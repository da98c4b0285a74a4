#pragma once

#include "office/account/Account.h"
#include "office/employees/EmployeeChanges.h"

#include <QDate>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The month-end review: every employee's month with the things the office settles before
// payroll takes its figures. The one owner of those notes: the window's "Monatsabschluss",
// `review` and payroll all take them from here, and each note is read off the account's day
// figures (Account.h), never counted a second time.
struct ReviewNote
{
    // In the order a day lists them.
    enum class Kind : unsigned char {
        // An employee's whole month:
        SollWithoutHours, // Soll on days gone by, and not an hour counted in the month
        // A correction an employee asked for (Requests.h) and the office has not decided yet,
        // on the day it is about.
        CorrectionAsked,
        // A day's (payroll refuses the month while one of the first four is there, whatever
        // the office accepts):
        RecordOpen,
        RecordTooLong, // a departure more than 24 hours after its arrival (WorkedTime.h)
        DepartureInFuture, // after the moment of the review
        RecordsWithoutAccount, // no account runs in the month, records do
        DayWithoutRecord, // a workday with Soll, before today, neither a record nor an absence
        RecordsOverlap,
        Over10Hours,
        RestUnder11Hours,
        AbsenceWithBookings,
        OverlappingAbsences,
        RecordsBeforeStart, // counted nothing
        RecordsAfterLeaving, // counted nothing
    };

    Kind kind = Kind::DayWithoutRecord;
    QDate date; // none for the whole month
    // Over10Hours: the worked time; RestUnder11Hours: the rest; RecordOpen: the open records.
    qint64 amount = 0;

    // Whether payroll refuses the month while the note is there, accepted or not: its time
    // would be missing or wrong in the figures.
    bool blocksPayroll() const;
    // What the note says of its day or month, "über 10 Std (10:30 Std gearbeitet)".
    QString text() const;
    // The same without the figures, the same for every note of its kind: "über 10 Std".
    static QString label(Kind kind);

    friend bool operator==(const ReviewNote &a, const ReviewNote &b)
    {
        return a.kind == b.kind && a.date == b.date;
    }
};

// One employee's month in the review.
struct ReviewEntry
{
    EmployeeRecord employee;
    // The account's month where it runs in the month (Soll, Ist, Saldo, the balance carried,
    // vacation and sick days); none for someone without an account then, or who left before
    // the month: they are in the review for their notes alone.
    std::optional<AccountMonth> month;
    std::vector<ReviewNote> notes; // the month's first, then by day, each day's by kind

    // "Anna Berg (anna)".
    QString who() const;
    // "Anna Berg (anna): 02.03. und 03.03. ohne Buchung und Abwesenheit, 05.03. über 10 Std":
    // each kind of note once, with its days; empty without notes.
    QString shortText() const;
};

struct MonthReviewData
{
    QDate month; // first day
    // The company's day when the review was made: a workday counts as missing only before it.
    QDate today;
    std::vector<ReviewEntry> employees; // by name
    bool settled = false; // payroll has settled the month (SettledMonths.h)

    // "Monatsabschluss März 2026", with " (abgerechnet)" for a settled month and
    // " (laufend, bis Di 10.03.2026)" for the running one, which counts to today.
    QString title() const;
    int noteCount() const;
    // How many of the notes keep payroll from taking the month (ReviewNote::blocksPayroll).
    int blockingCount() const;
    // "5 Hinweise bei 2 Mitarbeitern, 1 davon verhindert die Lohnabrechnung", "Keine Hinweise".
    QString summary() const;
    // The notes as a key each, "7|4|2026-03-02": what the office was shown, to tell the
    // notes that came up since (Payroll::AcceptedNotes).
    QSet<QString> noteKeys() const;
    // The notes in short, employee by employee ("Anna Berg (anna): 02.03. ohne Buchung und
    // Abwesenheit; Bert Ohm (bob): Soll ohne Stunden"), at most `most` of them and then how
    // many more there are; only the notes for which `which` holds, where it is given.
    QString shortText(int most,
                      const std::function<bool(const ReviewEntry &, const ReviewNote &)> &which
                      = {}) const;
};

namespace MonthReview {

// The key of a note of an employee, as noteKeys() has it.
QString noteKey(int employeeId, const ReviewNote &note);

// The month (any day of it) at `now`, the company's wall clock (WallClock::at): every
// employee whose account runs in it, and anyone else with a note in it (records without an
// account, records of someone who left before it). The running month counts to today, the
// company's day at `now`, as the account does. Refuses (Failure) without the company's
// state and where the account refuses, as AccountBook does.
MonthReviewData build(const QSqlDatabase &db, const QDate &month, double now);

} // namespace MonthReview

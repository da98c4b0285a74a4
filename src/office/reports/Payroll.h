#pragma once

#include "data/Failure.h"
#include "office/account/Account.h"
#include "office/common/ChangeContext.h"
#include "office/employees/Employees.h"
#include "office/reports/MonthReview.h"
#include "office/reports/payroll/PayrollFile.h"

#include <QByteArray>
#include <QDate>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The month's export for payroll: one row per employee whose account runs in the month, with
// exactly the columns payroll takes (header()). Hours as decimal numbers with a comma and two
// decimals, days with one; written like the report's CSV (UTF-8 with byte order mark, fields
// separated by semicolons, lines ended by CR LF). Exporting settles the month (SettledMonths.h).
struct PayrollRow
{
    Employee employee;
    AccountMonth month;
    QString personalnummer = {}; // the company's; empty: none
    std::optional<QDate> lastWorkingDay = {};
    QString notes = {}; // the review's notes of the employee in short; empty: none

    // The cells, in the order of the header.
    QStringList cells() const;
};

struct PayrollData
{
    QDate month; // first day
    std::vector<PayrollRow> rows; // by Personalnummer
    // The month-end review of the month, whose notes the office settles or accepts before
    // payroll takes the figures (MonthReview.h).
    MonthReviewData review;
};

// A month whose review has notes the office has not accepted (Payroll::AcceptedNotes). The
// text names them, employee and day, in short.
class NotesToSettle : public Failure
{
public:
    using Failure::Failure;
};

namespace Payroll {

// "ID;Name;Soll;...;Personalnummer;...": the columns. The first ones stay where scripts read
// them; the first holds the program's own ID, the company's personnel number comes later.
QStringList header();

// The name a file dialog proposes for the month's export: "Lohnabrechnung_2026-11.csv".
QString defaultName(const QDate &month);

// The month (any day of it) at `now`, the company's wall clock. Every employee who has not
// left before the month and whose account has started by its end has a row. Refuses
// (Failure) without the company's state; when an employee with records in the month has no
// account (no contracted hours and no opening balance), since payroll would get no figures
// for time that was worked; and, naming each, while a record of the month is open, ends more
// than 24 hours after it began (WorkedTime.h) or ends after `now`: its time would be missing
// or wrong in the figures. These refusals hold whatever notes of the review are accepted.
PayrollData build(const QSqlDatabase &db, const QDate &month, double now);

// Which of the review's notes the office lets payroll go past: none (the month is refused
// while it has any), all (`payroll --accept-notes`), or those the office was shown (the
// window's dialog), so that a note that came up since is not passed unseen.
struct AcceptedNotes
{
    enum class Which { None, All, Shown };
    Which which = Which::None;
    QSet<QString> shown = {}; // MonthReviewData::noteKeys(), with Shown

    static AcceptedNotes all() { return {Which::All}; }
    static AcceptedNotes these(const MonthReviewData &review)
    {
        return {Which::Shown, review.noteKeys()};
    }
};

// Refuses (NotesToSettle) a month whose review has a note that is not accepted: "März 2026
// hat noch 3 Hinweise zum Monatsabschluss: Anna Berg (anna): 02.03. und 03.03. ohne Buchung
// und Abwesenheit; Bert Ohm (bob): Soll ohne Stunden", or, of notes not shown, "Seit der
// Durchsicht ist 1 Hinweis zum Monatsabschluss dazugekommen: …". Names at most 20.
void requireNotesAccepted(const MonthReviewData &review, const AcceptedNotes &accepted);

QByteArray render(const PayrollData &data);

// Refuses (Failure) a month (any day of it) that has not begun by today, the company's day
// (CompanyDay.h): "Dezember 2026 hat noch nicht begonnen". The running month may be
// exported, with its figures to today as the review counts them, and exported again later.
void requireBegun(const QDate &month, const QDate &today);

// Builds the month, writes the file where OutputFile::write puts it (whole or not at all;
// "-", a device or a named pipe as a stream) and records the month as settled, all in one
// transaction: a file that cannot be written leaves the month as it was. A month that has not
// begun by the company's day (CompanyDay::today) is refused (requireBegun), and so is one with
// notes of the review that are not accepted (requireNotesAccepted), after build's own
// refusals, and so is one the format's file cannot take (PayrollFile::check), before anything
// is settled. Returns what was written and whether the month was settled by it.
struct Export
{
    PayrollData data;
    bool settledNow = false;
    PayrollFormat format = PayrollFormat::Csv;
    // The figures left out for want of a wage type (PayrollMovements::List).
    QStringList untransferred = {};

    // "Lohnexport März 2026: 3 Mitarbeiter in PATH; der Monat ist jetzt abgeschlossen" (or
    // "war schon abgeschlossen"); a file of another program names it ("Lohnexport März 2026
    // für DATEV LODAS: ...") and what it left out ("; nicht übertragen (ohne Lohnart):
    // Sonntagsstunden (50 %) bei 2 Mitarbeitern").
    QString text(const QString &path) const;
};
// The steps of an export, in the order they happen; `reached` is told of each as it is done,
// so that a test can stop the export between two of them, as a kill would.
enum class Step { Computed, Settled, Written };
Export exportMonth(const QSqlDatabase &db, const ChangeContext &context, const QDate &month,
                   const QString &path, const AcceptedNotes &accepted = {},
                   const std::function<void(Step)> &reached = {},
                   PayrollFormat format = PayrollFormat::Csv);

} // namespace Payroll

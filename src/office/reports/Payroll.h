#pragma once

#include "office/account/Account.h"
#include "office/common/ChangeContext.h"
#include "office/employees/Employees.h"

#include <QByteArray>
#include <QDate>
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

    // The cells, in the order of the header.
    QStringList cells() const;
};

// An employee who left before the month and still has records in it: they count in no row.
struct PayrollLeftOut
{
    Employee employee;
    std::vector<QDate> days; // with records, in order
};

struct PayrollData
{
    QDate month; // first day
    std::vector<PayrollRow> rows; // by Personalnummer
    std::vector<PayrollLeftOut> leftOut; // by Personalnummer

    // "Anna Berg (anna): 2 Tage mit Konflikt der Abwesenheiten, 1 Tag mit überschneidenden
    // Buchungen (einmal gezählt)", "Hanna Hilfe (hanna):
    // Buchungen vor Kontobeginn (nicht gezählt) am 02.03.2026 und 03.03.2026": what the office
    // should look at in the month's report before payroll takes the figures, one text per
    // employee, by Personalnummer. Records outside an account count nothing; the office may
    // know why, so they are named, not refused.
    QStringList notes() const;
};

namespace Payroll {

// "Personalnummer;Name;Soll;...": the columns.
QStringList header();

// The name a file dialog proposes for the month's export: "Lohnabrechnung_2026-11.csv".
QString defaultName(const QDate &month);

// The month (any day of it). Every employee who has not left before the month and whose
// account has started by its end has a row; one who left before it with records in it is
// among leftOut. Refuses (Failure) without the company's state; when an employee with
// records in the month has no account (no contracted hours and no opening balance), since
// payroll would get no figures for time that was worked; and, naming each, while a record of
// the month is open, ends more than 24 hours after it began (WorkedTime.h) or ends after
// `now` (the company's wall clock): its time would be missing or wrong in the figures.
PayrollData build(const QSqlDatabase &db, const QDate &month, double now);

QByteArray render(const PayrollData &data);

// Refuses (Failure) a month (any day of it) that has not begun by today, the company's day
// (CompanyDay.h): "Dezember 2026 hat noch nicht begonnen". The running month may be
// exported, and exported again later.
void requireBegun(const QDate &month, const QDate &today);

// Builds the month, writes the file where OutputFile::write puts it (whole or not at all;
// "-", a device or a named pipe as a stream) and records the month as settled, all in one
// transaction: a file that cannot be written leaves the month as it was. A month that has not
// begun by the company's day (CompanyDay::today) is refused (requireBegun). Returns what was
// written and whether the month was settled by it.
struct Export
{
    PayrollData data;
    bool settledNow = false;

    // "Lohnexport März 2026: 3 Mitarbeiter in PATH; der Monat ist jetzt abgeschlossen" (or
    // "war schon abgeschlossen").
    QString text(const QString &path) const;
};
// The steps of an export, in the order they happen; `reached` is told of each as it is done,
// so that a test can stop the export between two of them, as a kill would.
enum class Step { Computed, Settled, Written };
Export exportMonth(const QSqlDatabase &db, const ChangeContext &context, const QDate &month,
                   const QString &path, const std::function<void(Step)> &reached = {});

} // namespace Payroll

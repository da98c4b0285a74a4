#pragma once

#include "office/accountdb/AccountBook.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The year's working-time account month by month, as the office reads it (`account --year`
// and the window's "Konto"): which employees, up to which month, and the figures of each
// month and of the year in the columns() order, with their notes.
namespace YearReport {

// The last month counted of year: December of a past year, the month of today (the
// company's day, CompanyDay.h) in the running one. Refuses (Failure) a year that has not
// begun.
QDate lastMonth(int year, const QDate &today);

// The year's accounts up to lastMonth(), the days after today counting nothing yet: of the
// employee with employeeId, or, without one, of everyone by name but those who left before
// the year.
AccountBook compute(const QSqlDatabase &db, int year, const QDate &today,
                    std::optional<int> employeeId = std::nullopt);

// "Monat", "Soll", "Ist", "Saldo", "Saldo gesamt", "Urlaub", "Resturlaub", "Krank", "Nacht",
// "Sonntag", "Feiertag", "Hinweise".
QStringList columns();

// The figures of a month or of the year, from "Soll" to "Feiertag": hours with two
// decimals, days with one, a decimal comma; the remaining vacation empty before the first
// entitlement.
QStringList figures(const AccountTotals &totals, const std::optional<VacationBalance> &vacation);
// The same of a month or a year as the account shows it: every figure empty where it lies
// wholly outside the account (AccountSpan), which its notes name.
QStringList figures(const AccountMonth &month);
QStringList figures(const AccountYear &year);

// With the hours of tax-free surcharges instead (`account --surcharges`, Surcharges.h): "Monat",
// "Nacht 25 %", "Nacht 40 %", "Sonntag 50 %", "Feiertag 125 %", "Feiertag 150 %", "Hinweise".
QStringList surchargeColumns();
// Their figures, hours with two decimals; empty where the month or year lies wholly outside
// the account.
QStringList surchargeFigures(const AccountMonth &month);
QStringList surchargeFigures(const AccountYear &year);

// "Pausenabzug 4,50" (the breaks a rule took off), "Stunden abwesend 3,00" (hours away by
// the hour in the Ist), "2 Tage mit Ruhezeit unter 11 Std", "1 Tag mit Konflikt der
// Abwesenheiten", "1 Tag mit überschneidenden Buchungen", "1 Tag mit Datensatz über 24 Std
// (nicht gezählt)".
QStringList notes(const AccountTotals &totals);
// The same of a month, "vor Kontobeginn" or "nach Austritt" first for one outside the account,
// "laufend" for the month of today, with its whole month's Soll where days after today have
// one ("laufend, Soll bis heute (ganzer Monat 168,00)"), and "Resturlaub verfallen am 31.03.:
// 3 Tage" for the month in which some of the rest of vacation expired (the year says it as
// well; "verfällt" up to that day).
QStringList monthNotes(const AccountMonth &month, const QDate &today);
// The same of the year.
QStringList yearNotes(const AccountYear &year, const QDate &today);

// "Konto ab Mo 02.03.2026", for one who left "letzter Arbeitstag Mo 31.08.2026", and for
// entitlements before the account "Urlaubsanspruch 2016 vor Kontobeginn (nicht gezählt)".
QStringList spanTexts(const EmployeeAccountOf &of);
// "Anna Berg (anna) hat kein Arbeitszeitkonto: keine Sollstunden und kein Anfangssaldo
// eingetragen".
QString withoutAccountText(const Employee &employee);

// "Januar".
QString monthName(const QDate &month);

} // namespace YearReport

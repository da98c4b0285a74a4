#pragma once

#include "data/Failure.h"
#include "office/common/ChangeContext.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// A month is closed once its payroll was exported (table Monatsabschluesse): payroll took its
// figures as they were. What would change the Soll of a closed month, or the balance that it
// carried, is refused from then on: the contracted hours and the opening balance from a day in
// or before it, a leaving day in or before it, a company holiday in it, the company's state or
// time zone. A change then takes effect from the first open month on, or the office reopens the
// month first; either way the change and the reopening stay in the audit trail. Absences,
// records and vacation are not refused: a sick note comes late, and the office puts records
// right when it can.
struct ClosedMonth
{
    QDate month; // its first day
    QString user; // who exported the payroll
    double momentUtc = 0; // when, as a date-time value in UTC
};

// A change refused because it would change a closed month.
class MonthClosed : public Failure
{
public:
    using Failure::Failure;
};

namespace MonthClosing {

// What a closed month holds back, as the office names it, for every text that explains
// closing: "Sollstunden, Anfangssaldo, Austrittstag, Betriebsfeiertage, Bundesland und
// Zeitzone".
QString heldBack();

// Every closed month, in order.
QVector<ClosedMonth> all(const QSqlDatabase &db);

// Refuses (MonthClosed) a change that takes effect on `from` when a month from the one of
// `from` on is closed; `change` names what would change them, as the subject of a sentence
// ("der Eintrag der Sollstunden ab Mo 02.03.2026"). Without `from`, every closed month counts
// (a change of every day). Call it inside the change's transaction, after lock().
void requireOpen(const QSqlDatabase &db, const std::optional<QDate> &from, const QString &change);

// Keeps closings and the changes that check them apart, so that no change slips into a
// month while its payroll is exported: on a server a lock of the transaction's own, on
// SQLite the transaction's lock of the whole file.
void lock(const QSqlDatabase &db);

// Records the month (any day of it) as closed by the context's person, inside the caller's
// transaction; a month closed already stays as it was. Returns whether it was open.
bool close(const QSqlDatabase &db, const ChangeContext &context, const QDate &month);

// Opens a closed month again, audited with the reason; refuses a month that is not closed
// and an empty reason.
void reopen(const QSqlDatabase &db, const ChangeContext &context, const QDate &month,
            const QString &reason);

} // namespace MonthClosing

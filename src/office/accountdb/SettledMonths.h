#pragma once

#include "data/Failure.h"
#include "office/common/ChangeContext.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTimeZone>
#include <QVector>

#include <optional>

// A month is settled once its payroll was exported (table Monatsabschluesse, "abgeschlossen"
// for the office): payroll took its figures as they were. What would change the Soll or the
// Ist of a settled month, or the balance that it carried, is refused from then on: its
// records and absences, the contracted hours, the rules of breaks and the opening balance
// from a day in or before it, a leaving day in or before it, a company holiday in it, the
// company's state or time zone. A change of hours and the like then takes effect from the first
// month that is not settled, or the office reopens the month first (a sick note that comes late, a
// record put right); either way the change and the reopening stay in the audit trail. The database
// itself keeps a settled month's records and absences (SchemaAudit.h). Vacation
// entitlements are per year and not refused.
struct SettledMonth
{
    QDate month; // its first day
    QString user; // who exported the payroll
    double momentUtc = 0; // when, as a date-time value in UTC
};

// A change refused because it would change a settled month.
class MonthSettled : public Failure
{
public:
    using Failure::Failure;
};

namespace SettledMonths {

// What a settled month holds back, as the office names it, for every text that explains
// settling: "Datensätze, Abwesenheiten, Sollstunden, Anfangssaldo, letzter Arbeitstag,
// Betriebsfeiertage, Ortsfeiertage, Urlaubsverfall, Pausenregeln, Bundesland und Zeitzone".
QString heldBack();

// Every settled month, in order.
QVector<SettledMonth> all(const QSqlDatabase &db);
// The month (any day of it) if it is settled.
std::optional<SettledMonth> of(const QSqlDatabase &db, const QDate &month);

// "März 2026 ist abgeschlossen (Lohnexport am Di 10.03.2026 von ilka)", the day of the export
// in the company's zone.
QString text(const SettledMonth &settled, const QTimeZone &zone);

// Refuses (MonthSettled) a change that takes effect on `from` when a month from the one of
// `from` on is settled; `change` names what would change them, as the subject of a sentence
// ("der Eintrag der Sollstunden ab Mo 02.03.2026"). Without `from`, every settled month counts
// (a change of every day). Call it inside the change's transaction, after
// OfficeLocks::settledMonths().
void requireUnsettled(const QSqlDatabase &db, const std::optional<QDate> &from,
                      const QString &change);
// Refuses (MonthSettled) a change of records or absences on the days from `first` to `last`
// when a month among them is settled; `change` names it as above ("die Korrektur von
// Datensatz 17"). Call it inside the change's transaction, after OfficeLocks::settledMonths().
void requireUnsettledDays(const QSqlDatabase &db, const QDate &first, const QDate &last,
                          const QString &change);

// Records the month (any day of it) as settled by the context's person, inside the caller's
// transaction, after OfficeLocks::settledMonths(); a month settled already stays as it was.
// Returns whether it was settled now.
bool settle(const QSqlDatabase &db, const ChangeContext &context, const QDate &month);

// Opens a settled month for changes again, audited with the reason; refuses a month that is
// not settled and an empty reason.
void reopen(const QSqlDatabase &db, const ChangeContext &context, const QDate &month,
            const QString &reason);

} // namespace SettledMonths

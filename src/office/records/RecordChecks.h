#pragma once

#include "office/records/ZeitenRecord.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// What every change of a record checks inside its transaction, beside ChangeChecks.h.
namespace RecordChecks {

// Times count to the millisecond: a departure that the clock sent as a decimal number lies a
// few microseconds off its minute and is still that minute.
qint64 milliseconds(double value);

// Record id for a change, locked on a server until the transaction ends. Refuses an unknown
// record, and, when the editor gives what it saw, a record that holds anything else now or
// is gone (ChangedMeanwhile).
ZeitenRecord recordForChange(const QSqlDatabase &db, int id,
                             const std::optional<ZeitenRecord> &seen);

// Refuses a record of employee maid that arrives on or after their leaving day: from that day
// the clock books them no more, and the account counts nothing. A record lies on the day of
// its arrival, as the account counts it; it may end on the leaving day or later. Locks the
// employee first (OfficeLocks::employee), so that a leaving day entered at the same moment is seen.
void requireBeforeLeaving(const QSqlDatabase &db, int maid, double arrival);

// Refuses a period of employee maid that overlaps another of their records: from `from` to
// `to`, or open when `to` is none. `changing` is the record being changed, as it is before
// the change; none for a new record. A closed record takes its time from arrival to
// departure; an open one runs on when it is the employee's latest (the clock books its
// departure on it), and is its arrival alone otherwise (its end is unknown). A new open
// record runs on: it is meant to be the latest. Locks the employee first (OfficeLocks::employee).
void requireNoOverlap(const QSqlDatabase &db, int maid, double from, std::optional<double> to,
                      const std::optional<ZeitenRecord> &changing = std::nullopt);

// Refuses (MonthSettled) a change of records that lie, before or after it, on the days of
// these arrivals, where one of them lies in a settled month: its payroll took the records as
// they were. `change` names it ("die Korrektur von Datensatz 17"). Take the settled months'
// lock (OfficeLocks::settledMonths) first in the transaction, before a record's.
void requireUnsettled(const QSqlDatabase &db, std::initializer_list<double> arrivals,
                      const QString &change);

// "Mo 02.03.2026 08:00 bis Mo 02.03.2026 12:00", or "ab Mo 09.03.2026 08:00 (offen)".
QString periodText(double from, std::optional<double> to);

} // namespace RecordChecks

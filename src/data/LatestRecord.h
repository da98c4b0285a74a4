#pragma once

#include <QString>

// Which of an employee's records is the latest: the one the clock reads first, by which it
// decides whether the employee is present and on which it books the departure. The clock
// reads an employee's records by arrival, newest first; a record without an arrival time
// comes after all others, as it always did on the file database (PostgreSQL alone would put
// it first), and of equal arrivals the one booked last, the higher ID, comes first (an index
// read backwards gives them so; PostgreSQL would leave their order to chance). The office asks
// the same question (which open record stops the clock, which one the clock books on, which
// one a deletion would take from under it) and gets the same answer from here.
namespace LatestRecord {

// The order of an employee's records in Zeiten, the latest first, as the terms of an ORDER
// BY clause.
inline constexpr char order[] = "zeitkommt desc nulls last, id desc";

// The same order as a condition: whether another record of the employee of the record
// `record` (a table alias of Zeiten) comes before it in that order, so that `record` is not
// the latest. Each kind of later record is asked for on its own, so that the index on
// (MAid, Zeitkommt) finds it at once; asked in one condition with "or", a server reads every
// record of the employee for each record it asks about.
QString followed(const QString &record);

// The same for two records in hand: whether the record arriving at `arrival` with `id` comes
// before the one arriving at `otherArrival` with `otherId` (date-time values, compared to the
// millisecond as they are stored).
bool isLater(double arrival, qint64 id, double otherArrival, qint64 otherId);

} // namespace LatestRecord

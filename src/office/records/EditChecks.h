#pragma once

#include "data/Failure.h"
#include "office/records/ZeitenRecord.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// A record or an employee that changed after the editor read it. Two office windows never
// overwrite each other's change silently: an editor that says what it saw gets this refusal,
// with the seen and the current values, when someone else changed the same thing meanwhile.
class ChangedMeanwhile : public Failure
{
public:
    using Failure::Failure;
};

// What an editor saw of a record or an employee, compared with what is there now, value by
// value; the refusal (ChangedMeanwhile) says every value that differs.
class SeenAndNow
{
public:
    // subject names what was seen: "Datensatz 7", "Mitarbeiter 3".
    explicit SeenAndNow(QString subject);

    // Notes a value that was seen and is now as these texts, when they differ.
    void compare(const char *what, const QString &seen, const QString &now);
    // Notes a value that differs, as these texts: "Gehen: gesehen …, jetzt …".
    void differs(const char *what, const QString &seen, const QString &now);

    // Refuses the change when a value differs.
    void refuseIfChanged() const;
    // Refuses the change of something that is gone meanwhile.
    [[noreturn]] void refuseGone() const;

private:
    QString m_subject;
    QStringList m_differences;
};

// What every change of a record checks inside its transaction, beside OfficeChecks.h.
namespace EditChecks {

// Times count to the millisecond: a departure that the clock sent as a decimal number lies a
// few microseconds off its minute and is still that minute.
qint64 milliseconds(double value);

// Record id for a change, locked on a server until the transaction ends. Refuses an unknown
// record, and, when the editor gives what it saw, a record that holds anything else now or
// is gone (ChangedMeanwhile).
ZeitenRecord recordForChange(const QSqlDatabase &db, int id,
                             const std::optional<ZeitenRecord> &seen);

// Keeps every other office change of employee maid's records or leaving day waiting until
// the current transaction ends, so that the checks of two changes at once never both pass.
// On a server a lock of the transaction's own, which needs no right on any table; SQLite's
// transaction holds the whole file already.
void lockEmployee(const QSqlDatabase &db, int maid);

// Refuses a record of employee maid that arrives on or after their leaving day: from that day
// the clock books them no more, and the account counts nothing. A record lies on the day of
// its arrival, as the account counts it; it may end on the leaving day or later. Locks the
// employee first (lockEmployee), so that a leaving day entered at the same moment is seen.
void requireBeforeLeaving(const QSqlDatabase &db, int maid, double arrival);

// Refuses a period of employee maid that overlaps another of their records: from `from` to
// `to`, or open when `to` is none. `changing` is the record being changed, as it is before
// the change; none for a new record. A closed record takes its time from arrival to
// departure; an open one runs on when it is the employee's latest (the clock books its
// departure on it), and is its arrival alone otherwise (its end is unknown). A new open
// record runs on: it is meant to be the latest. Locks the employee first (lockEmployee).
void requireNoOverlap(const QSqlDatabase &db, int maid, double from, std::optional<double> to,
                      const std::optional<ZeitenRecord> &changing = std::nullopt);

// "Mo 02.03.2026 08:00 bis Mo 02.03.2026 12:00", or "ab Mo 09.03.2026 08:00 (offen)".
QString periodText(double from, std::optional<double> to);

} // namespace EditChecks

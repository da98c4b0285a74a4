#pragma once

#include "office/employees/Employees.h"
#include "office/records/ZeitenRecord.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QVector>

struct OpenRecord
{
    ZeitenRecord record;
    Employee employee; // id 0 and empty names when MAid names no employee
    qint64 ageMinutes = 0;
    // No later arrival of the same employee follows: this record decides presence.
    bool latest = false;
    // The arrival lies on another day than today.
    bool fromOtherDay = false;
    // It is the employee's latest record, from the day before, and still within the night
    // shift's hours: the clock counts the employee as present and books the departure.
    bool nightShift = false;
    // It is the employee's latest record as well, from another day and no night shift: the
    // clock shows the stale-record message and books nothing until the record is closed.
    bool blocksClock = false;
    // The employee's leaving day has come: the clock knows the login name no more, so it
    // neither books on the record nor counts the employee as present (and neither of the two
    // above holds); only the office can close it.
    bool employeeLeft = false;

    // The above in words, as the office reads it: "ausgetreten", "sperrt die Uhr",
    // "Nachtschicht", "späteres Kommen folgt" (the clock books on the later one, of any day:
    // a departure forgotten, or an arrival booked twice) or "heute".
    QString stateText() const;
};

namespace OpenRecords {

// Every open record, oldest arrival first, as seen at the moment now (on the company's wall
// clock). nachtschicht is the clock's night shift in hours ([uhr] of its configuration
// file; 0: none), with which the clock still counts a record from the day before as present.
QVector<OpenRecord> list(const QSqlDatabase &db, const QDateTime &now, int nachtschicht = 0);
// The same for the employee with the ID maid alone.
QVector<OpenRecord> ofEmployee(const QSqlDatabase &db, int maid, const QDateTime &now,
                               int nachtschicht = 0);

} // namespace OpenRecords

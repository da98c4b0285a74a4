#pragma once

#include <QString>
#include <QVariant>

// The clock's numbers are 32-bit: IDs, MAid and the corrections. A database may hold wider
// ones (SQLite's INTEGER is 64-bit, and so is a bigint column an old installation may
// have). Such a value is refused with a message naming the field, never wrapped: wrapped,
// the ID 4294967297 would be 1 and book onto another employee's record.
namespace IntegerValue {

// A value read from a column as a 32-bit integer; NULL reads as 0. Throws Failure for a
// value outside the 32-bit range and for one that is no whole number.
qint32 toInt32(const QVariant &value, const QString &field);

} // namespace IntegerValue

/*
 * Converts a column value to a 32-bit integer along one of three paths chosen by its type.
 * Floating values are rounded first, unsigned 64-bit values are checked only against the upper
 * bound, and everything else goes through toLongLong. Each path throws Failure outside the qint32
 * range.
 */
#include "data/IntegerValue.h"

#include "data/Failure.h"

#include <cmath>
#include <limits>

namespace IntegerValue {

namespace {

// The bounds are 64-bit so that comparing them with 64-bit and double values cannot overflow.
constexpr qint64 smallest = std::numeric_limits<qint32>::min();
constexpr qint64 largest = std::numeric_limits<qint32>::max();

[[noreturn]] void outOfRange(const QString &field, const QString &shown)
{
    throw Failure(QStringLiteral("Das Feld '%1' enthält den Wert %2; die Zeiterfassung "
                                 "verarbeitet nur ganze Zahlen von %3 bis %4")
                      .arg(field, shown)
                      .arg(smallest)
                      .arg(largest));
}

[[noreturn]] void notAnInteger(const QVariant &value)
{
    throw Failure(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(value.toString()));
}

} // namespace

qint32 toInt32(const QVariant &value, const QString &field)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // The rounding comes before the range check: 2147483647.4 rounds to 2147483647 and passes,
        // while 2147483647.5 rounds up to 2147483648 and is refused. NaN and infinity are no whole
        // number.
        const double number = std::round(value.toDouble());
        if (!std::isfinite(number))
            notAnInteger(value);
        if (number < smallest || number > largest)
            outOfRange(field, QString::number(number, 'f', 0));
        return static_cast<qint32>(number);
    }
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        // The value is read unsigned, so one above the signed 64-bit range is compared as it is.
        const qulonglong number = value.toULongLong();
        if (number > static_cast<qulonglong>(largest))
            outOfRange(field, QString::number(number));
        return static_cast<qint32>(number);
    }
    default: {
        bool ok = false;
        // Text that is not a whole number leaves ok false.
        const qlonglong number = value.toLongLong(&ok);
        if (!ok)
            notAnInteger(value);
        if (number < smallest || number > largest)
            outOfRange(field, QString::number(number));
        return static_cast<qint32>(number);
    }
    }
}

} // namespace IntegerValue

/*
 * Compares whole days only, so neither value's time of day matters.
 */
#include "data/LeavingDay.h"

#include "data/DateTimeValue.h"

namespace LeavingDay {

bool hasLeft(double leftFrom, double day)
{
    return DateTimeValue::wholeDays(leftFrom) <= DateTimeValue::wholeDays(day);
}

} // namespace LeavingDay

#pragma once

#include "Employees.h"

#include <QDate>
#include <QString>

// How the office window writes what it shows, on top of the office's own renderings
// (OfficeTime), which it never changes.
namespace BueroTexts {

// The window's title, also the title of its message boxes.
QString title();

// "Mo 02.03.2026".
QString dayText(const QDate &date);
// "Mo 02.03.2026 08:00": a stored time with its day.
QString momentText(double value);
// The employee's name; for a record whose MAid names no employee, that ID.
QString employeeName(const Employee &employee, int maid);

} // namespace BueroTexts

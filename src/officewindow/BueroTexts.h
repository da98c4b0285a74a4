#pragma once

#include <QDate>
#include <QString>

// What the office window writes beyond the office's own renderings (OfficeTime, the
// library's names and notes), which it uses as they are.
namespace BueroTexts {

// The window's title, also the title of its message boxes.
QString title();

// A day as the dialogs and the account's settings show it, with its weekday.
QString dayText(const QDate &date);

} // namespace BueroTexts

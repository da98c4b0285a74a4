#pragma once

#include <QString>

// What the office window writes beyond the office's own renderings (OfficeTime, the
// library's names and notes), which it uses as they are.
namespace BueroTexts {

// The window's title, also the title of its message boxes.
QString title();

} // namespace BueroTexts

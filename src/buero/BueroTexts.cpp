/*
 * Supplies the office window's title text.
 */
#include "BueroTexts.h"

namespace BueroTexts {

QString title()
{
    return QStringLiteral("Zeiterfassung – Büro");
}

} // namespace BueroTexts

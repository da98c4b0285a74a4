#pragma once

#include <QString>

// How long the texts of the tables may be, in characters (as the engines count them: a
// character outside the Basic Multilingual Plane is one), and how a longer text is cut to
// fit. The schema declares its columns with these lengths; whatever writes them checks or
// cuts against the same numbers.
namespace TextLimits {

// The columns Bemerkung and Bemerkung2 of Zeiten.
constexpr int remarkLength = 50;
// The columns Vorname and Nachname of Mitarbeiter.
constexpr int nameLength = 50;
// The column logon of Mitarbeiter.
constexpr int logonLength = 128;
// The longest login name the clock reads from the system (GetLogonName) and so can find: a
// logon beyond it is never anyone's.
constexpr int longestLogonName = logonLength - 1;
// Abwesenheiten.Grund: why an employee is away ("Hochzeit", "Kur").
constexpr int absenceReasonLength = 100;
// Antraege.Text and Begruendung: an employee's words and the office's reason.
constexpr int requestTextLength = 500;
// Betriebsfeiertage.Name.
constexpr int holidayNameLength = 50;
// The company's name in Einstellungen, for the timesheets.
constexpr int companyNameLength = 100;
// The digits of a personnel number and of a setting of the payroll files (version 8).
constexpr int personnelNumberLength = 20;

// The first `length` characters of text. A character outside the Basic Multilingual Plane
// counts as one and is never cut in half, which would leave a lone surrogate that the
// database stores as a replacement character instead of the text.
inline QString firstCharacters(const QString &text, int length)
{
    qsizetype end = 0;
    for (int count = 0; count < length && end < text.size(); ++count)
        end += (text.at(end).isHighSurrogate() && end + 1 < text.size()
                && text.at(end + 1).isLowSurrogate())
            ? 2
            : 1;
    return text.left(end);
}

} // namespace TextLimits

#pragma once

#include <QByteArray>
#include <QString>

class IniFile;

#include <optional>

// Section "uhr" of the configuration file: how the clock window treats open records. Both
// keys are optional; without them the clock behaves as it always has.
struct ClockSettings
{
    // The longest night shift the key "nachtschicht" may give, in hours.
    static constexpr int longestNightShift = 16;

    // Who the clock's messages ask the employee to report to; empty: the two people they have
    // always named.
    QString ansprechpartner;
    // Hours after its arrival during which a record left open from the day before still
    // counts as present; 0: off.
    int nachtschicht = 0;

    // Whom the clock's messages name: ansprechpartner, or the two people named by default.
    QString contact() const;
};

// What the configuration file beside the executable says: where the database is and its
// password (8-bit texts, exactly as they stand in the file), and the clock's settings.
struct Configuration
{
    QByteArray databasePath = QByteArrayLiteral("*"); // "*": no database configured
    QByteArray password; // already unscrambled
    ClockSettings uhr;
};

// The configuration file of an executable: its path with the extension replaced by ".ini".
QString configurationPathFor(const QString &executablePath);

// Reads sections "db" and "uhr" of the configuration file beside the executable. Never
// fails: whatever is missing or unusable takes its default.
Configuration ReadConfiguration(const QString &executablePath);
// What a configuration file with this content says, read as ReadConfiguration reads it.
Configuration configurationFrom(const IniFile &file);

// The value of "nachtschicht" as hours: a whole number from 0 to 16 written in decimal
// digits alone; nothing for anything else (empty, negative, a fraction, a unit, more than
// 16). The clock reads an unusable value as 0, off, so that a mistyped value never keeps
// anyone from booking the way they always could.
std::optional<int> nightShiftHours(const QByteArray &value);

// A text value of the file as people read it: UTF-8 where the bytes are UTF-8 (the admin
// command writes UTF-8, and so do today's editors), otherwise the system's 8-bit code page,
// in which older Windows editors save. A character cut in half where the reader shortened
// a value is left out.
QString textValue(const QByteArray &value);

// The database that "main" names, as text: as the system encodes file names (Linux: UTF-8).
// Windows' 8-bit code page is what its older editors save in; there UTF-8 is taken first,
// as the admin command and today's editors write it.
QString databasePathText(const QByteArray &databasePath);

// Turns a stored password into the clear one and back (the same operation both ways): each
// byte is combined by exclusive-or with the one-byte key 0xA5. The admin command prepares
// stored passwords with this same routine, so the key lives only here. Stored passwords hold
// at most ConfigurationFile::longestPassword characters; a longer text is still combined to
// its end.
QByteArray Unscramble(const QByteArray &text);

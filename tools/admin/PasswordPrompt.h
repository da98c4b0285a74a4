#pragma once

#include <QByteArray>
#include <QString>

// Asking for a password on the terminal, so that it need not stand on the command line,
// where every local user can read it in the process list.
namespace PasswordPrompt {

// Whether standard input is a terminal that can be asked.
bool available();

// Shows prompt on the terminal and reads one line from standard input without echo. The
// terminal is set back as it was, also when the command is interrupted meanwhile. Throws
// Failure when the terminal cannot be switched.
QByteArray ask(const QString &prompt);

} // namespace PasswordPrompt

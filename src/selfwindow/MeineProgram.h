#pragma once

#include <QString>

class MeinePrompts;

// "Meine Zeiten" from its start to its exit: the clock's configuration file beside the
// program, the employee found by the login name as the clock finds them, signed in (a PIN
// asked where the database wants one), and the window. Returns the exit status; a
// QApplication must exist.
int runMeine(const QString &programDirectory, const QString &logonName, MeinePrompts &prompts);

// The clock's configuration file in the program's folder: "Meine Zeiten" reads the same one.
QString clockConfigurationIn(const QString &programDirectory);

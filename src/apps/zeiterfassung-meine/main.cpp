#include "clock/LogonName.h"
#include "selfwindow/MeineProgram.h"
#include "selfwindow/MeinePrompts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Reads no command line: Qt sees the program's name only (the platform still comes from
    // the environment).
    int qtArgc = argc > 0 ? 1 : 0;
    char *qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication application(qtArgc, qtArgv);
    // Lets the desktop match the running window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("zeiterfassung-meine"));
    QtMeinePrompts prompts;
    // The employee is whoever is logged on, found by the login name as the clock finds them.
    return runMeine(QCoreApplication::applicationDirPath(), GetLogonName(), prompts);
}

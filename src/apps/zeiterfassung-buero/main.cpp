#include "office/common/ChangeContext.h"
#include "officewindow/BueroProgram.h"
#include "officewindow/QtPrompts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The window's options are its own: Qt sees only the program's name (the platform
    // still comes from the environment).
    int qtArgc = argc > 0 ? 1 : 0;
    char *qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication application(qtArgc, qtArgv);
    // Lets the desktop match the running window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("zeiterfassung-buero"));
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QtPrompts prompts;
    return runBuero(arguments, prompts, systemChangeContext(QStringLiteral("zeiterfassung-buero")));
}

/*
 * Connects the clock program to the platform. platformSeams routes the clock's clock time, logon
 * name, regional settings, messages, end requests and handler calls to the system and to the
 * Application. runProgram builds the Qt message boxes, the Application and the seams, then runs
 * the start-up sequence with a TData and a Tfmain made from it.
 */
#include "shell/Program.h"

#include "clock/ClockSeams.h"
#include "clock/LogonName.h"
#include "clock/RegionalSettings.h"
#include "clock/Tfmain.h"
#include "data/TData.h"
#include "shell/Application.h"
#include "shell/QtMessageBoxes.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>

ClockSeams platformSeams(Application &application)
{
    ClockSeams seams;
    seams.now = [] { return QDateTime::currentDateTime(); };
    seams.logonName = [] { return GetLogonName(); };
    seams.regional = RegionalSettings::fromLocale(QLocale::system());
    // Every lambda holds the Application by reference, so the seams must not outlive it;
    // runProgram keeps both in one scope.
    seams.showMessage = [&application](const QString &text) { application.showMessage(text); };
    seams.requestEnd = [&application] { application.requestEnd(); };
    seams.runHandler = [&application](const std::function<void()> &handler) {
        application.runAtCatchPoint(handler);
    };
    return seams;
}

int runProgram()
{
    // The program ends only through an end request; closing the clock window makes one.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString executablePath = QCoreApplication::applicationFilePath();
    QtMessageBoxes boxes;
    Application application(executablePath, boxes);
    const ClockSeams seams = platformSeams(application);

    return application.run(
        [&] {
            // The data module gets the program's path and a callback that makes an end request.
            return std::make_unique<TData>(executablePath,
                                           [&application] { application.requestEnd(); });
        },
        [&](TData &Data) { return std::make_unique<Tfmain>(Data, seams); });
}

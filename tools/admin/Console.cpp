/*
 * Gives the tool its arguments and, on Windows, a UTF-8 console. On Windows the arguments come
 * from the UTF-16 command line, elsewhere from argv. Utf8Output switches the console code page for
 * its own lifetime.
 */
#include "admin/Console.h"

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>
#endif

namespace Console {

QStringList arguments(int argc, char *argv[])
{
    QStringList arguments;
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // Index 0 is the program name and is skipped. A null result leaves the list empty.
    for (int i = 1; wide && i < count; ++i)
        arguments << QString::fromWCharArray(wide[i]);
    LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
#endif
    return arguments;
}

Utf8Output::Utf8Output()
{
#ifdef Q_OS_WIN
    DWORD mode = 0;
    // Either stream being a console is enough to switch.
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)
        || GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode)) {
        m_previousCodePage = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
    }
#endif
}

Utf8Output::~Utf8Output()
{
#ifdef Q_OS_WIN
    // Zero means no console was found, so there is nothing to restore.
    if (m_previousCodePage != 0)
        SetConsoleOutputCP(m_previousCodePage);
#endif
}

} // namespace Console

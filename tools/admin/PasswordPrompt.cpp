#include "admin/PasswordPrompt.h"

#include "data/Failure.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#else
#include <cstdio>
#include <iostream>
#include <string>
#endif

namespace PasswordPrompt {

#ifdef Q_OS_UNIX

namespace {

// The terminal's settings while echo is off, for the signal handler to put back.
termios savedTerminal;

const int interruptions[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void restoreAndRaise(int signalNumber)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void show(int fd, const QByteArray &text)
{
    qsizetype written = 0;
    while (written < text.size()) {
        const ssize_t chunk
            = ::write(fd, text.constData() + written, static_cast<size_t>(text.size() - written));
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk <= 0)
            return; // a prompt that cannot be shown still reads the answer
        written += chunk;
    }
}

} // namespace

bool available()
{
    return isatty(STDIN_FILENO) == 1;
}

QByteArray ask(const QString &prompt)
{
    // The prompt goes to the terminal itself: standard error may be a log file.
    const int terminal = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    const int shownOn = terminal >= 0 ? terminal : STDERR_FILENO;

    if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
        const int error = errno;
        if (terminal >= 0)
            ::close(terminal);
        throw Failure(QStringLiteral("Das Terminal lässt sich nicht nach dem Kennwort fragen: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    struct sigaction previous[std::size(interruptions)] {};
    struct sigaction restoring = {};
    restoring.sa_handler = restoreAndRaise;
    sigemptyset(&restoring.sa_mask);
    for (size_t i = 0; i < std::size(interruptions); ++i)
        sigaction(interruptions[i], &restoring, &previous[i]);
    termios quiet = savedTerminal;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    quiet.c_lflag |= ECHONL; // the line end still shows, so the next output starts afresh
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);

    show(shownOn, prompt.toLocal8Bit());
    QByteArray line;
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n')
            break;
        line += c;
    }

    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    for (size_t i = 0; i < std::size(interruptions); ++i)
        sigaction(interruptions[i], &previous[i], nullptr);
    if (terminal >= 0)
        ::close(terminal);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

#elif defined(Q_OS_WIN)

namespace {

HANDLE input()
{
    return GetStdHandle(STD_INPUT_HANDLE);
}

// The console's input mode while echo is off, for the Ctrl+C handler to put back.
DWORD savedMode = 0;

BOOL WINAPI restoreOnInterrupt(DWORD)
{
    SetConsoleMode(input(), savedMode);
    return FALSE; // the default handler ends the program as before
}

void show(const QString &text)
{
    // The prompt goes to the console itself: standard error may be a log file.
    const HANDLE console
        = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE shownOn
        = console != INVALID_HANDLE_VALUE ? console : GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (!WriteConsoleW(shownOn, text.utf16(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        const QByteArray bytes = text.toUtf8();
        WriteFile(shownOn, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    if (console != INVALID_HANDLE_VALUE)
        CloseHandle(console);
}

} // namespace

bool available()
{
    DWORD mode = 0;
    return GetConsoleMode(input(), &mode) != 0;
}

QByteArray ask(const QString &prompt)
{
    if (!GetConsoleMode(input(), &savedMode))
        throw Failure(QStringLiteral("Die Konsole lässt sich nicht nach dem Kennwort fragen "
                                     "(Fehler %1)")
                          .arg(GetLastError()));
    SetConsoleCtrlHandler(restoreOnInterrupt, TRUE);
    SetConsoleMode(input(),
                   (savedMode & ~DWORD(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT
                       | ENABLE_PROCESSED_INPUT);

    show(prompt);
    // Read as the console's characters, so that umlauts arrive whatever its code page.
    QString line;
    wchar_t buffer[256];
    for (;;) {
        DWORD got = 0;
        if (!ReadConsoleW(input(), buffer, DWORD(std::size(buffer)), &got, nullptr) || got == 0)
            break;
        line += QString::fromWCharArray(buffer, static_cast<int>(got));
        if (line.endsWith(QLatin1Char('\n')))
            break;
    }

    SetConsoleMode(input(), savedMode);
    SetConsoleCtrlHandler(restoreOnInterrupt, FALSE);
    show(QStringLiteral("\r\n")); // the Enter that was not echoed
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    // In the system's 8-bit encoding, as the password from the environment arrives.
    return line.toLocal8Bit();
}

#else

// Elsewhere the answer is read as typed: without a terminal of the POSIX kind there is no
// echo to switch off here.
bool available()
{
    return false;
}

QByteArray ask(const QString &prompt)
{
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::string line;
    std::getline(std::cin, line);
    return QByteArray::fromStdString(line);
}

#endif

} // namespace PasswordPrompt

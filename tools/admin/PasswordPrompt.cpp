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

#include "data/SignInRefusal.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStringList>

#include <libpq-fe.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <cerrno>
#include <poll.h>
#endif

#include <memory>

namespace {

// How long the second question may take. The server has just answered the first, so a few
// seconds are plenty; one that is not reached costs no more than that on top.
constexpr int answerWithinMs = 3000;

// Waits until libpq's socket is ready for what it polls for; false when time runs out.
bool ready(int socket, PostgresPollingStatusType polling, const QDeadlineTimer &deadline)
{
    const short events = polling == PGRES_POLLING_READING ? POLLIN : POLLOUT;
    for (;;) {
        const int wait = static_cast<int>(deadline.remainingTime());
        if (wait <= 0)
            return false;
#ifdef _WIN32
        WSAPOLLFD fd {static_cast<SOCKET>(socket), events, 0};
        const int result = WSAPoll(&fd, 1, wait);
        if (result == SOCKET_ERROR)
            return false;
#else
        pollfd fd {socket, events, 0};
        const int result = ::poll(&fd, 1, wait);
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
            return false;
#endif
        if (result > 0)
            return true;
    }
}

} // namespace

namespace SignInRefusal {

bool refusedByPostgreSQL(const QString &url, const QByteArray &password)
{
    // The URL as libpq reads it, as Qt's driver hands its parts over; a password given
    // stands in for one written into the URL.
    const QByteArray dsn = url.toUtf8();
    const char *keywords[] = {"dbname", password.isEmpty() ? nullptr : "password", nullptr};
    const char *values[] = {dsn.constData(), password.constData(), nullptr};
    const std::unique_ptr<PGconn, void (*)(PGconn *)> connection(
        PQconnectStartParams(keywords, values, 1), PQfinish);
    if (!connection || PQstatus(connection.get()) == CONNECTION_BAD)
        return false;
    // The server's refusal then reads "FATAL:  28P01", its code alone, in any language.
    PQsetErrorVerbosity(connection.get(), PQERRORS_SQLSTATE);

    const QDeadlineTimer deadline(answerWithinMs);
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (polling != PGRES_POLLING_OK && polling != PGRES_POLLING_FAILED) {
        if (!ready(PQsocket(connection.get()), polling, deadline))
            return false;
        polling = PQconnectPoll(connection.get());
    }
    if (polling == PGRES_POLLING_OK)
        return false;
    // No password to send where the server asks for one: libpq's own refusal, without a code.
    if (PQconnectionNeedsPassword(connection.get()))
        return true;
    static const QRegularExpression code(QStringLiteral(":  ([0-9A-Z]{5})$"));
    const QStringList lines = QString::fromUtf8(PQerrorMessage(connection.get()))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QString state = code.match(line).captured(1);
        if (state == QLatin1String("28P01") || state == QLatin1String("28000"))
            return true;
    }
    return false;
}

} // namespace SignInRefusal

/*
 * Relays TCP connections from a loopback port to a database server, and can drop one connection at
 * the moment a server answer carries a chosen marker. The constructor binds the listener to a port
 * the system picks, makes a wake-up channel and starts run on its own thread. Each round, run
 * polls the listener, the wake-up end and both sockets of every pair, passes what arrived through
 * relay, drops closed pairs and accepts new ones. cutAnswer sets the marker under the mutex that
 * relay also takes, and the destructor wakes the poll so the thread can be joined.
 */
#include "support/CuttingProxy.h"

#include "data/Failure.h"

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace TestSupport {

namespace {

// The few calls that differ between POSIX sockets and Winsock. Winsock's handles are small
// numbers too, kept in the same ints; it has no pipes to poll, so the wake-up is a connected
// pair of loopback sockets there.
#ifdef Q_OS_WIN
constexpr int SOCK_CLOEXEC = 0;
// Both flags are zero here, so OR-ing them into the socket and send calls below changes nothing on
// Winsock.
constexpr int MSG_NOSIGNAL = 0;

int closeSocket(int fd)
{
    return ::closesocket(static_cast<SOCKET>(fd));
}

int acceptClient(int listener)
{
    return static_cast<int>(::accept(static_cast<SOCKET>(listener), nullptr, nullptr));
}

int pollAll(std::vector<WSAPOLLFD> &watched)
{
    return ::WSAPoll(watched.data(), static_cast<ULONG>(watched.size()), -1);
}

WSAPOLLFD watching(int fd)
{
    return {static_cast<SOCKET>(fd), POLLIN, 0};
}

// Winsock wants starting once per process before the first socket.
const bool socketsStarted = [] {
    // Runs once, at static initialisation; makeWake builds no wake pair when this failed.
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}();

// Builds the wake pair by hand: a listener on a loopback port the system picks, a socket connected
// to it as the write end wake[1], and the accepted socket as the read end wake[0]. The chain stops
// at the first failing call, and the listener is closed in either case.
bool makeWake(int wake[2])
{
    const int listener = static_cast<int>(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    // getsockname fills in the port the system chose for the zero port, so that connect reaches
    // this very listener.
    const bool ok = socketsStarted && listener >= 0
        && ::bind(listener, reinterpret_cast<sockaddr *>(&address), length) == 0
        && ::listen(listener, 1) == 0
        && ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0
        && (wake[1] = static_cast<int>(::socket(AF_INET, SOCK_STREAM, 0))) >= 0
        && ::connect(wake[1], reinterpret_cast<sockaddr *>(&address), length) == 0
        && (wake[0] = acceptClient(listener)) >= 0;
    if (listener >= 0)
        closeSocket(listener);
    return ok;
}

// One byte is enough, because run only needs its poll to return; run never reads the byte.
void sendWake(int fd)
{
    const char wake = 0;
    ::send(fd, &wake, 1, 0);
}
#else
int closeSocket(int fd)
{
    return ::close(fd);
}

int acceptClient(int listener)
{
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

int pollAll(std::vector<pollfd> &watched)
{
    return ::poll(watched.data(), watched.size(), -1);
}

pollfd watching(int fd)
{
    return {fd, POLLIN, 0};
}

// A pipe is the wake channel: run polls the read end wake[0], and the destructor writes to
// wake[1].
bool makeWake(int wake[2])
{
    return ::pipe2(wake, O_CLOEXEC) == 0;
}

void sendWake(int fd)
{
    const char wake = 0;
    (void)!::write(fd, &wake, 1);
}
#endif

// Writes the whole buffer, looping over partial sends. An interrupted send is retried, while an
// error or a send of zero bytes returns false, and relay then closes the pair.
bool sendAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

} // namespace

// Throws Failure carrying errno if any step fails. The listening port is known only after
// getsockname, because bind asked for port 0.
CuttingProxy::CuttingProxy(const QString &host, int port)
    : m_host(host.toLatin1())
    , m_serverPort(port)
{
    m_listener = static_cast<int>(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0
        || !makeWake(m_wake))
        throw Failure(QStringLiteral("The proxy cannot listen: %1").arg(errno));
    m_port = ntohs(address.sin_port);
    // The thread starts last, once every member that run reads has been set.
    m_thread = std::thread([this] { run(); });
}

// m_stop is set before the wake byte is sent, so the poll that returns finds it set and run breaks
// out. The sockets are closed only after join, when run no longer uses them.
CuttingProxy::~CuttingProxy()
{
    m_stop = true;
    sendWake(m_wake[1]);
    m_thread.join();
    for (Pair &pair : m_pairs)
        closePair(pair);
    closeSocket(m_listener);
    closeSocket(m_wake[0]);
    closeSocket(m_wake[1]);
}

// The marker is set under the mutex because relay reads and clears it on the proxy's thread.
void CuttingProxy::cutAnswer(const QByteArray &marker)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answerMarker = marker;
}

// Both sides are set to -1; run's erase relies on the client side to recognise the pair as gone.
void CuttingProxy::closePair(Pair &pair)
{
    if (pair.client >= 0)
        closeSocket(pair.client);
    if (pair.server >= 0)
        closeSocket(pair.server);
    pair.client = pair.server = -1;
}

// Moves one recv's worth of bytes, up to 64 KiB, from one side of the pair to the other. On end of
// stream or an error, both sockets are closed, so a hang-up on one side reaches the other. closed
// tells run not to relay the pair's other side in the same round.
void CuttingProxy::relay(Pair &pair, bool fromServer, bool &closed)
{
    char buffer[65536];
    const int from = fromServer ? pair.server : pair.client;
    const int to = fromServer ? pair.client : pair.server;
    const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
    // An interrupted recv is left for the next round, whose poll reports the socket as readable
    // again.
    if (got < 0 && errno == EINTR)
        return;
    if (got <= 0) {
        closePair(pair);
        closed = true;
        return;
    }
    if (fromServer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The marker is searched for within this read's bytes. On a match it is cleared, so each
        // cutAnswer cuts at most one connection, and the answer is dropped instead of being passed
        // on.
        if (!m_answerMarker.isEmpty()
            && QByteArray::fromRawData(buffer, got).contains(m_answerMarker)) {
            m_answerMarker.clear();
            ++m_cuts;
            closePair(pair);
            closed = true;
            return;
        }
    }
    if (!sendAll(to, buffer, got)) {
        closePair(pair);
        closed = true;
    }
}

// Rebuilds the poll list each round from m_pairs. Index 0 is the listener and index 1 the wake
// end; pair i's client sits at 2+2i and its server at 3+2i. For example, pair 1's server is
// watched at index 5.
void CuttingProxy::run()
{
    while (!m_stop) {
        std::vector watched {watching(m_listener), watching(m_wake[0])};
        for (const Pair &pair : m_pairs) {
            watched.push_back(watching(pair.client));
            watched.push_back(watching(pair.server));
        }
        // A failed poll, such as one cut short by a signal, just starts the round again.
        if (pollAll(watched) < 0)
            continue;
        if (m_stop)
            break;
        for (size_t i = 0; i < m_pairs.size(); ++i) {
            bool closed = false;
            for (int side = 0; side < 2 && !closed; ++side) {
                // POLLHUP and POLLERR also lead into relay, where recv then returns zero or an
                // error and the pair is closed.
                if (watched[2 + 2 * i + side].revents & (POLLIN | POLLHUP | POLLERR))
                    relay(m_pairs[i], side == 1, closed);
            }
        }
        // Pairs are erased only after the relay loop, so that the indices into watched still match
        // m_pairs while relaying.
        m_pairs.erase(std::remove_if(m_pairs.begin(), m_pairs.end(),
                                     [](const Pair &pair) { return pair.client < 0; }),
                      m_pairs.end());
        // A new pair is appended after the erase, so it is first watched in the next round.
        if (watched[0].revents & POLLIN) {
            const int client = acceptClient(m_listener);
            if (client < 0)
                continue;
            const int server = static_cast<int>(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(m_serverPort));
            ::inet_pton(AF_INET, m_host.constData(), &address.sin_addr);
            // If the server cannot be reached, the client connection is closed at once, and no
            // pair is kept.
            if (server < 0
                || ::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
                closeSocket(client);
                if (server >= 0)
                    closeSocket(server);
                continue;
            }
            m_pairs.push_back({client, server});
        }
    }
}

} // namespace TestSupport

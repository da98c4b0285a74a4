#include "support/CuttingProxy.h"

#include "data/Failure.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

namespace {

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

CuttingProxy::CuttingProxy(const QString &host, int port)
    : m_host(host.toLatin1())
    , m_serverPort(port)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0
        || ::pipe2(m_wake, O_CLOEXEC) != 0)
        throw Failure(QStringLiteral("The proxy cannot listen: %1").arg(errno));
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

CuttingProxy::~CuttingProxy()
{
    m_stop = true;
    const char wake = 0;
    (void)!::write(m_wake[1], &wake, 1);
    m_thread.join();
    for (Pair &pair : m_pairs)
        closePair(pair);
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void CuttingProxy::cutAnswer(const QByteArray &marker)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answerMarker = marker;
}

void CuttingProxy::closePair(Pair &pair)
{
    if (pair.client >= 0)
        ::close(pair.client);
    if (pair.server >= 0)
        ::close(pair.server);
    pair.client = pair.server = -1;
}

void CuttingProxy::relay(Pair &pair, bool fromServer, bool &closed)
{
    char buffer[65536];
    const int from = fromServer ? pair.server : pair.client;
    const int to = fromServer ? pair.client : pair.server;
    const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR)
        return;
    if (got <= 0) {
        closePair(pair);
        closed = true;
        return;
    }
    if (fromServer) {
        std::lock_guard<std::mutex> lock(m_mutex);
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

void CuttingProxy::run()
{
    while (!m_stop) {
        std::vector<pollfd> watched {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        for (const Pair &pair : m_pairs) {
            watched.push_back({pair.client, POLLIN, 0});
            watched.push_back({pair.server, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (m_stop)
            break;
        for (size_t i = 0; i < m_pairs.size(); ++i) {
            bool closed = false;
            for (int side = 0; side < 2 && !closed; ++side) {
                if (watched[2 + 2 * i + side].revents & (POLLIN | POLLHUP | POLLERR))
                    relay(m_pairs[i], side == 1, closed);
            }
        }
        m_pairs.erase(std::remove_if(m_pairs.begin(), m_pairs.end(),
                                     [](const Pair &pair) { return pair.client < 0; }),
                      m_pairs.end());
        if (watched[0].revents & POLLIN) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(m_serverPort));
            ::inet_pton(AF_INET, m_host.constData(), &address.sin_addr);
            if (server < 0
                || ::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
                ::close(client);
                if (server >= 0)
                    ::close(server);
                continue;
            }
            m_pairs.push_back({client, server});
        }
    }
}

} // namespace TestSupport

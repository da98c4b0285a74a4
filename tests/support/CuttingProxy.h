#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace TestSupport {

// A TCP relay between a client and a database server on this machine, which cuts a
// connection at a chosen moment, as a failing network or a server that dies at the wrong
// instant would: after the server did the work, but before its answer arrived. It runs on
// a thread of its own, so that a client blocked in a call on the test's thread is still
// served.
class CuttingProxy
{
public:
    // Listens on 127.0.0.1 on a free port and relays every connection to host:port.
    CuttingProxy(const QString &host, int port);
    ~CuttingProxy();

    CuttingProxy(const CuttingProxy &) = delete;
    CuttingProxy &operator=(const CuttingProxy &) = delete;

    int port() const { return m_port; }

    // The next answer of the server that contains marker (a command tag such as
    // "INSERT 0 1" or "COMMIT") is not passed on; its connection is closed instead.
    void cutAnswer(const QByteArray &marker);
    // How many connections were cut so far.
    int cuts() const { return m_cuts; }

private:
    struct Pair
    {
        int client;
        int server;
    };

    void run();
    void relay(Pair &pair, bool fromServer, bool &closed);
    static void closePair(Pair &pair);

    QByteArray m_host;
    int m_serverPort;
    int m_listener = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::mutex m_mutex;
    QByteArray m_answerMarker;
    std::atomic<int> m_cuts {0};
    std::atomic<bool> m_stop {false};
    std::vector<Pair> m_pairs;
    std::thread m_thread;
};

} // namespace TestSupport

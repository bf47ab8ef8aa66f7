#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

class SimUnit;

// A TCP listener on 127.0.0.1 on a free port, for the simulated unit's fronts.
// It accepts on its own thread and serves every connection on a thread of its
// own; stop() wakes every wait, joins every thread and closes every socket.
// A front derives from it, implements serve() and calls stop() in its destructor.
class SimTcpServer
{
public:
    explicit SimTcpServer(SimUnit &unit);
    virtual ~SimTcpServer();
    SimTcpServer(const SimTcpServer &) = delete;
    SimTcpServer &operator=(const SimTcpServer &) = delete;

    // Listens and starts accepting; false when no socket could be bound.
    bool start();
    // The port start() binds; 0 (the default) takes a free one.
    void setPort(int port) { wantedPort_ = port; }
    void stop();
    int port() const { return port_; }
    QString portText() const { return QString::number(port_); }
    // Connections accepted so far.
    int connections() const { return connections_; }
    // Connections served to their end so far (closed by the peer or dropped by the unit).
    int ended() const { return ended_; }
    // A port of 127.0.0.1 on which nothing listens: a socket is bound to it
    // and kept (never listening, so a connection is refused), so no other
    // test can take the port until releaseUnusedPorts() closes it; the test
    // programs' main calls that at the end of every test.
    static int unusedPort();
    static void releaseUnusedPorts();
    // Writes all of `bytes` to a connected socket (false when it fails).
    static bool writeAll(int fd, const QByteArray &bytes);

protected:
    // Serves one accepted connection; the socket is shut down when it returns.
    virtual void serve(int fd) = 0;

    // Reads what has arrived, waiting as long as needed: bytes read, or 0 when
    // the peer closed, the connection failed or the server stops.
    int readSome(int fd, char *buf, int size);
    // Sleeps up to `ms`; returns early when the server stops.
    void pause(int ms);
    bool stopping() const { return stopping_; }

    SimUnit &unit_;

private:
    struct Connection
    {
        int fd = -1;
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void acceptLoop();
    void reap(bool all);

    int listenFd_ = -1;
    int wake_[2] = {-1, -1}; // readable once the server stops
    int port_ = 0;
    int wantedPort_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> ended_{0};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::list<Connection> open_;
};

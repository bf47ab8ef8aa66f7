#pragma once

#include "platform/LineSocket.h"

#include <memory>

class QTcpSocket;

// LineSocket over QTcpSocket, on the thread that creates it.
class QtLineSocket : public LineSocket
{
public:
    // The most QTcpSocket buffers on its own between exchanges.
    static constexpr qint64 kReadBuffer = 64 * 1024;

    QtLineSocket();
    ~QtLineSocket() override;

    State state() override;
    void connectTo(const QString &host, quint16 port) override;
    void close() override;
    void waitConnected(int ms) override;
    bool waitReadable(int ms) override;
    QByteArray takeAll() override;
    bool discardPending() override;
    bool discardBuffered() override;
    bool send(const QByteArray &bytes) override;

private:
    QTcpSocket &socket();
    int descriptor() const; // -1 unless connected
    // One read of what the system holds: the bytes read (0: none, or closed).
    // Without waiting, or with `waitMs` above 0 blocking up to that long for the first byte.
    qsizetype receive(char *buf, size_t size, int waitMs = 0);
    void forget(); // drops what this class holds of the connection
    std::unique_ptr<QTcpSocket> socket_;
    bool peerClosed_ = false; // seen here before QTcpSocket noticed
    bool configured_ = false; // the connected socket's options are set
    int receiveTimeoutMs_ = -1; // the system socket's receive time-out as last set
    bool readInWait_ = false; // the next wait reads as it waits (a line went out)
    // What waitReadable() read, with nothing left behind it at the time
    // (taken before anything QTcpSocket read later).
    QByteArray arrived_;
};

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
    void discardPending() override;
    void discardBuffered() override;
    bool send(const QByteArray &bytes) override;

private:
    QTcpSocket &socket();
    int descriptor() const; // -1 unless connected
    // One read of what the system holds, without waiting: the bytes read (0: none, or closed).
    qsizetype receive(char *buf, size_t size);
    std::unique_ptr<QTcpSocket> socket_;
    bool peerClosed_ = false; // seen here before QTcpSocket noticed
    bool noDelaySet_ = false;
};

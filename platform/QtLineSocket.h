#pragma once

#include "platform/LineSocket.h"

#include <memory>

class QTcpSocket;

// LineSocket over QTcpSocket, on the thread that creates it.
class QtLineSocket : public LineSocket
{
public:
    QtLineSocket();
    ~QtLineSocket() override;

    State state() override;
    void connectTo(const QString &host, quint16 port) override;
    void close() override;
    void waitConnected(int ms) override;
    void waitReadable(int ms) override;
    QByteArray takeAll() override;
    void discardPending() override;
    bool send(const QByteArray &bytes) override;

private:
    QTcpSocket &socket();
    std::unique_ptr<QTcpSocket> socket_;
};

#include "platform/QtLineSocket.h"

#include <QTcpSocket>

QtLineSocket::QtLineSocket() = default;

QtLineSocket::~QtLineSocket()
{
    if (socket_)
        socket_->abort();
}

QTcpSocket &QtLineSocket::socket()
{
    // Created on first use, so the object may exist before the application does.
    if (!socket_)
        socket_ = std::make_unique<QTcpSocket>();
    return *socket_;
}

LineSocket::State QtLineSocket::state()
{
    if (!socket_)
        return State::Closed;
    switch (socket_->state()) {
    case QAbstractSocket::ConnectedState:
        return State::Connected;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return State::Connecting;
    default:
        return State::Closed;
    }
}

void QtLineSocket::connectTo(const QString &host, quint16 port)
{
    QTcpSocket &s = socket();
    s.abort();
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    s.connectToHost(host, port);
}

void QtLineSocket::close()
{
    if (socket_)
        socket_->abort();
}

void QtLineSocket::waitConnected(int ms)
{
    if (state() == State::Connecting)
        socket_->waitForConnected(ms);
}

void QtLineSocket::waitReadable(int ms)
{
    if (state() == State::Connected)
        socket_->waitForReadyRead(ms);
}

QByteArray QtLineSocket::takeAll()
{
    return socket_ ? socket_->readAll() : QByteArray();
}

void QtLineSocket::discardPending()
{
    if (!socket_)
        return;
    socket_->readAll();
    // A zero wait reads what the system already holds without blocking.
    for (int i = 0; i < 64 && state() == State::Connected && socket_->waitForReadyRead(0); ++i)
        socket_->readAll();
}

bool QtLineSocket::send(const QByteArray &bytes)
{
    if (state() != State::Connected)
        return false;
    if (socket_->write(bytes) != bytes.size())
        return false;
    socket_->flush();
    return true;
}

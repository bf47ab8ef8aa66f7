#pragma once

#include <QByteArray>
#include <QString>

// The TCP connection of a Telnet session: connect, send bytes, take what has
// arrived. Every wait blocks for at most the time it is given, so callers can
// handle window events between short waits instead of spinning.
class LineSocket
{
public:
    enum class State { Closed, Connecting, Connected };

    virtual ~LineSocket() = default;
    virtual State state() = 0;
    // Starts connecting to a dotted address and returns at once; an earlier
    // connection is dropped. Once connected, small lines go out without delay.
    virtual void connectTo(const QString &host, quint16 port) = 0;
    virtual void close() = 0;
    // Blocks until the connection attempt has an outcome or `ms` have passed;
    // the attempt goes on either way.
    virtual void waitConnected(int ms) = 0;
    // Blocks until new data has arrived, the connection is gone or `ms` have
    // passed; true when new data arrived.
    virtual bool waitReadable(int ms) = 0;
    // What has arrived and not been taken (at most 64 KiB more than QTcpSocket
    // has buffered), without waiting.
    virtual QByteArray takeAll() = 0;
    // Drops everything that has arrived, including what the system holds for
    // the socket; true when there was anything.
    virtual bool discardPending() = 0;
    // Drops what has been read from the system already, without asking it
    // (no system call); true when there was anything.
    virtual bool discardBuffered() = 0;
    // False when not connected or the bytes cannot be handed to the system.
    virtual bool send(const QByteArray &bytes) = 0;
};

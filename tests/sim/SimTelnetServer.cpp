#include "sim/SimTelnetServer.h"

#include "sim/SimLineSession.h"

SimTelnetServer::~SimTelnetServer() { stop(); }

void SimTelnetServer::serve(int fd)
{
    if (!writeAll(fd, kGreeting))
        return;
    SimLineSession session(
        unit_, SimTransport::Telnet, true, [&](const QByteArray &b) { return writeAll(fd, b); },
        [&](int ms) { pause(ms); });
    if (!session.keepsConnection())
        return;
    char buf[4096];
    int n;
    while ((n = readSome(fd, buf, sizeof buf)) > 0)
        if (!session.feed(QByteArray(buf, n)))
            return;
}

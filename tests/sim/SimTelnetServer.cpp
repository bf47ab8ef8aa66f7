/*
 * Runs one Telnet connection. It writes the greeting and, when the unit's prompt is on, "> ". It
 * then feeds each chunk it reads to a line session that answers over the same socket. It ends when
 * a write or the session fails or the peer closes.
 */
#include "sim/SimTelnetServer.h"

#include "sim/SimLineSession.h"

SimTelnetServer::~SimTelnetServer() { stop(); }

void SimTelnetServer::serve(int fd)
{
    // With its prompt on, the unit sends "> " a moment after the greeting and after each answer.
    auto prompt = [&] {
        int gapMs = 0;
        {
            // The unit is locked only to read the prompt settings, so the pause below runs without
            // holding it.
            auto l = unit_.lock();
            if (!unit_.network.telnetPromptEnabled)
                return true;
            gapMs = unit_.knobs.telnetPromptGapMs;
        }
        pause(gapMs);
        return writeAll(fd, kPrompt);
    };
    if (!writeAll(fd, kGreeting) || !prompt())
        return;
    SimLineSession session(
        unit_, SimTransport::Telnet, true, [&](const QByteArray &b) { return writeAll(fd, b); },
        [&](int ms) { pause(ms); });
    session.afterEachAnswer(prompt);
    if (!session.keepsConnection())
        return;
    char buf[4096];
    int n;
    while ((n = readSome(fd, buf, sizeof buf)) > 0)
        if (!session.feed(QByteArray(buf, n)))
            return;
}

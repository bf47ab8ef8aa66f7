#pragma once

#include "sim/SimUnit.h"

#include <QByteArray>
#include <functional>

// One line-based session of the Telnet or SSH front: takes the bytes that
// arrive, answers each line as the unit and the knobs say (delay, split
// answer, drop after N lines, close once unanswered), CR LF after each answer.
class SimLineSession
{
public:
    using Writer = std::function<bool(const QByteArray &)>;
    using Pauser = std::function<void(int)>;

    SimLineSession(SimUnit &unit, SimTransport transport, bool passwordPrefix, Writer write, Pauser pause);
    // False when the connection is to close now.
    bool feed(const QByteArray &bytes);
    // False when the unit drops the connection before any line (drop after 0 lines).
    bool keepsConnection() const;
    // Runs after each answer has gone out (the Telnet prompt); false closes the connection.
    void afterEachAnswer(std::function<bool()> f) { afterAnswer_ = std::move(f); }

private:
    bool line(const QByteArray &raw);

    SimUnit &unit_;
    SimTransport transport_;
    bool passwordPrefix_;
    Writer write_;
    Pauser pause_;
    std::function<bool()> afterAnswer_;
    QByteArray buffer_;
    int answered_ = 0;
};

/*
 * Helpers each Ethernet front calls per command line: receive takes off and checks a password
 * prefix and logs the line, answer picks the reply, and takeExchangeKnobs copies the knobs for one
 * exchange. Each helper takes the unit's lock itself.
 */
#include "sim/SimFront.h"

#include <algorithm>
#include <utility>

SimFront::Exchange SimFront::takeExchangeKnobs(SimUnit &unit)
{
    auto l = unit.lock();
    Exchange e;
    // Reading and clearing in one step under the lock means only one exchange sees the one-shot
    // close.
    e.closeUnanswered = std::exchange(unit.knobs.closeUnansweredOnce, false);
    // Negative cutReplies cuts every answer without counting down; a positive count cuts that many
    // exchanges; zero cuts none.
    if (unit.knobs.cutReplies != 0) {
        e.cut = true;
        if (unit.knobs.cutReplies > 0)
            --unit.knobs.cutReplies;
    }
    e.split = unit.knobs.splitReply;
    e.splitAfterBytes = unit.knobs.splitAfterBytes;
    e.splitGapMs = unit.knobs.splitGapMs;
    e.delayMs = unit.knobs.delayMs;
    e.dropAfterLines = unit.knobs.dropAfterLines;
    e.httpStatus = unit.knobs.httpStatus;
    return e;
}

// Integer halving: five bytes send two, one byte sends none.
QByteArray SimFront::cutPart(const QByteArray &bytes) { return bytes.left(bytes.size() / 2); }

bool SimFront::cuts(SimUnit &unit, const Exchange &knobs, const Received &received)
{
    auto l = unit.lock();
    return knobs.cut || unit.knobs.cutCommands.count(received.command) > 0;
}

SimFront::Received SimFront::receive(SimUnit &unit, SimTransport transport, const QString &line,
                                     const QByteArray &raw, bool passwordPrefix)
{
    auto l = unit.lock();
    Received r;
    r.command = line;
    if (passwordPrefix && line.startsWith(QLatin1String("PWD="))) {
        const qsizetype semi = line.indexOf(u';');
        // "PWD=abc;:MN?" gives password "abc" and command ":MN?"; with no semicolon the command is
        // empty.
        const QString given = semi < 0 ? line.mid(4) : line.mid(4, semi - 4);
        r.command = semi < 0 ? QString() : line.mid(semi + 1);
        r.passwordOk = given == unit.network.password;
    }
    unit.record(transport, r.command, raw);
    return r;
}

std::optional<QString> SimFront::answer(SimUnit &unit, const Received &received, bool passwordPrefix)
{
    auto l = unit.lock();
    // Order decides which knob wins: silence beats the password check, which beats the empty and
    // garbled replies.
    if (unit.knobs.silent)
        return std::nullopt;
    if (passwordPrefix && unit.network.passwordRequired && !received.passwordOk)
        return QStringLiteral("Incorrect Password");
    if (unit.knobs.emptyReply)
        return QString();
    if (unit.knobs.garbledReply)
        return QStringLiteral("\x01#?garbled?#");
    return unit.answerText(received.command);
}

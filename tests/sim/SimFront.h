#pragma once

#include "sim/SimUnit.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What the Ethernet fronts share: a command line as the unit takes it in
// (recorded, password prefix checked) and the unit's answer to it.
class SimFront
{
public:
    struct Received
    {
        QString command;          // without the password prefix
        bool passwordOk = false;  // the prefix carried the unit's password
    };

    // The knobs that shape one exchange, read at once; "close unanswered once"
    // and a cut answer are used up by the reading.
    struct Exchange
    {
        bool closeUnanswered = false;
        bool cut = false; // the answer goes out cut by the connection's end
        bool split = false;
        int splitAfterBytes = 0;
        int splitGapMs = 0;
        int delayMs = 0;
        int dropAfterLines = -1;
        int httpStatus = 200;
    };
    static Exchange takeExchangeKnobs(SimUnit &unit);
    // The part of an answer's bytes that goes out when it is cut: its first half
    // (nothing of a one-byte answer), never the whole.
    static QByteArray cutPart(const QByteArray &bytes);
    // True when the answer to this command goes out cut (the knobs' cut, or the command's own).
    static bool cuts(SimUnit &unit, const Exchange &knobs, const Received &received);

    // Records the line. With `passwordPrefix` (HTTP, Telnet) a leading
    // "PWD=" + password + ";" is taken off and checked.
    static Received receive(SimUnit &unit, SimTransport transport, const QString &line, const QByteArray &raw,
                            bool passwordPrefix);
    // The answer (nullopt: none): "Incorrect Password" when the unit wants a
    // password and did not get it; otherwise as the knobs and the unit say.
    static std::optional<QString> answer(SimUnit &unit, const Received &received, bool passwordPrefix);
};

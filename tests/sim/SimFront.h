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
    // is used up by the reading.
    struct Exchange
    {
        bool closeUnanswered = false;
        bool split = false;
        int splitAfterBytes = 0;
        int splitGapMs = 0;
        int delayMs = 0;
        int dropAfterLines = -1;
        int httpStatus = 200;
    };
    static Exchange takeExchangeKnobs(SimUnit &unit);

    // Records the line. With `passwordPrefix` (HTTP, Telnet) a leading
    // "PWD=" + password + ";" is taken off and checked.
    static Received receive(SimUnit &unit, SimTransport transport, const QString &line, const QByteArray &raw,
                            bool passwordPrefix);
    // The answer (nullopt: none): "Incorrect Password" when the unit wants a
    // password and did not get it; otherwise as the knobs and the unit say.
    static std::optional<QString> answer(SimUnit &unit, const Received &received, bool passwordPrefix);
};

#pragma once

#include <QString>

// The small helpers of the unit's command language.
class CommandLanguage
{
public:
    // The serial number a unit whose firmware is damaged answers, and then
    // the whole serial list when it is the only unit attached.
    static constexpr QLatin1String kDamagedFirmwareSerial{"FN"};

    // ":" + the two-digit chain address (":01"); the command follows with its own ":".
    static QString addressPrefix(int chainAddress);
    // The prefix and the command: addressed(1, ":MN?") == ":01:MN?".
    static QString addressed(int chainAddress, const QString &command);
    // The value of an addressed reply: from the fifth character on (empty when shorter).
    static QString valueFrom5th(const QString &reply);
    // The first `count` characters of the value of an addressed reply.
    static QString valueFrom5th(const QString &reply, int count);
    // A reply containing "legal" anywhere marks a command the unit does not support.
    static bool isIllegalReply(const QString &reply);
    // A setting is acknowledged when the fifth character of the reply is "1".
    static bool isAcknowledged(const QString &reply);
};

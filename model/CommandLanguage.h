#pragma once

#include <QString>

#include <optional>
#include <span>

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

    // What a command is: a query (it asks), a setting (it names the state it
    // sets, so a second copy leaves the unit where one does) or an action (it
    // does something each time it arrives: a reset, the chain's numbering, a
    // run's start). A command whose reply was lost is sent again only where
    // its kind allows: an action only when it never went out.
    enum class Kind { Query, Setting, Action };

    // One row of the table of every command the program sends. `pattern` is
    // the command after its address prefix, letter case aside; in it "{sw}"
    // stands for a switch name ("SP2T", "SP4T:B", "SP6TA", ...), "{d}" for no
    // digit or one, "{c}" for one character, "{v}" for a value (at least one
    // character, to the end) and "{t}" for any text to the end.
    struct Row
    {
        const char *pattern;
        Kind kind;
    };
    static std::span<const Row> commandTable();

    // The kind of a command text as it goes to the unit (with or without the
    // address prefix); nothing when the table has no row for it.
    static std::optional<Kind> kindOf(const QString &command);
    // True when a command whose reply was lost after it went out may go
    // again: a query or a setting. An action, and a text the table does not
    // know (the diagnostics' free text), go at most once.
    static bool mayRepeatAfterSent(const QString &command);
};

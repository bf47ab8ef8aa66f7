#pragma once

#include "devicelink/ScpiLink.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class EthernetLink;
class LineSocket;

// The Telnet engine of an Ethernet link: one TCP connection that stays open
// between commands, one command per line ("PWD=...;" prefix, the command,
// CR LF), the reply collected up to its line feed. The waits let window
// events run. It reads the link's address, Telnet port, password prefix and
// limits, and keeps the link's TelNetIsOpen.
class TelnetEngine
{
public:
    explicit TelnetEngine(EthernetLink &link);
    ~TelnetEngine();
    TelnetEngine(const TelnetEngine &) = delete;
    TelnetEngine &operator=(const TelnetEngine &) = delete;

    // 1 connected (TelNetIsOpen set), 0 not.
    int16_t OpenTelNet();
    // `line` is the command's line as it goes on the wire (password prefix,
    // command, CR LF); `command` the command alone, whose kind decides the
    // resend. A connection the unit has closed before the line went out is
    // opened again and the line sent on the new one. After a wait that brought
    // no reply (nothing, or a reply the connection's end cut before its line
    // feed) the connection is opened again and the line sent once more, for a
    // query or a setting only: an action that went out goes once. The reply
    // without its line ends (an empty line is an answer); not answered when
    // no reply came or the line cannot be sent.
    ScpiAnswer TelNet_Query(const QByteArray &line, const QString &command);
    // 1 answered, -1 not.
    int16_t TelNet_Command(const QByteArray &line, const QString &command);
    // Closes the connection (the link's flag is left to the caller).
    void close();

    // What a unit with its Telnet prompt on sends after its greeting and after each answer.
    static constexpr char kPrompt[] = "> ";

private:
    enum class Sent { Ok, NotConnected };
    // `askSystem`: the system is asked first whether the unit has closed the
    // connection (one system call), so that a line that must not go twice
    // finds a closed connection before it goes out, not after.
    Sent telnetSend(const QByteArray &line, bool askSystem);
    // Collects the reply up to its line feed within `limitMs`. Nothing when
    // no byte came, or when the connection ended before the line feed (the
    // part that came is no reply); what came when the wait ran out on a
    // connection still open, without a line feed, is taken as it is.
    std::optional<QByteArray> telnetReply(int limitMs);
    // Sends, waits, and after a wait without a reply reconnects and tries
    // once more where the command's kind allows.
    std::optional<QByteArray> telnetExchange(const QByteArray &line, const QString &command, int limitMs);

    EthernetLink &link_;
    std::unique_ptr<LineSocket> socket_;
    bool overflowed_ = false; // the last reply wait gave up on a line without end
    // The next command first asks the system for bytes still waiting (one
    // system call, a good part of a round trip on loopback). It does after the
    // opening (the greeting may have more behind it), after a reply wait that
    // ended without its line or with bytes behind it, and for good on a
    // connection that has brought bytes outside a reply (a prompt, a late rest).
    bool drainSystem_ = true;
    bool leavesBytes_ = false; // this connection has brought bytes outside a reply
    int64_t lastReplyMs_ = 0;  // when the last reply's line came
};

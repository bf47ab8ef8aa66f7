#pragma once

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
    // command, CR LF). A connection the unit has closed is opened again and
    // the line sent on the new one. The reply without its line ends; "-1"
    // when two waits bring nothing or the line cannot be sent.
    QString TelNet_Query(const QByteArray &line);
    // 1 answered, -1 not.
    int16_t TelNet_Command(const QByteArray &line);
    // Closes the connection (the link's flag is left to the caller).
    void close();

    // What a unit with its Telnet prompt on sends after its greeting and after each answer.
    static constexpr char kPrompt[] = "> ";

private:
    enum class Sent { Ok, NotConnected };
    Sent telnetSend(const QByteArray &line);
    // Collects the reply up to its line feed within `limitMs`; nothing when no byte came.
    std::optional<QByteArray> telnetReply(int limitMs);
    // Sends, waits, and after a silent wait reconnects and tries once more.
    std::optional<QByteArray> telnetExchange(const QByteArray &line, int limitMs);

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
};

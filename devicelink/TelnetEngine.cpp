#include "devicelink/TelnetEngine.h"

#include "devicelink/EthernetChecks.h"
#include "devicelink/EthernetLink.h"
#include "devicelink/EthernetReplies.h"
#include "model/CommandLanguage.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/HostLookup.h"
#include "platform/QtLineSocket.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>

namespace {
int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A unit's reply or greeting is one short line; a peer that sends more
// without a line feed is not a unit, and the exchange fails.
constexpr qsizetype kMaxLine = 64 * 1024;
} // namespace

TelnetEngine::TelnetEngine(EthernetLink &link) : link_(link), socket_(std::make_unique<QtLineSocket>()) {}

TelnetEngine::~TelnetEngine() = default;

int16_t TelnetEngine::OpenTelNet()
{
    const EthernetLimits &limits = link_.limits();
    socket_->close();
    // Whatever happens below, the old connection is gone.
    link_.TelNetIsOpen = false;
    const auto port = EthernetChecks::port(link_.DeviceTelnetPort);
    if (!port || !EthernetChecks::isHost(link_.DeviceIPAddress))
        return 0;

    // The connection wait: each check lets window events run four times and
    // then blocks for at most one short wait. A host name is looked up first,
    // within the checks alone: a name server may take the resolver's own time
    // (a dead first server costs its 5 s) and the unit is still reached. The
    // connection goes to the number found, and its wait ends after the checks
    // left or after connectWaitMs from there, whichever comes first: a unit
    // that never accepts costs a few seconds, and a connection whose first SYN
    // was lost still completes.
    Clock &clock = Clock::get();
    int checks = 0;
    auto check = [&](const std::function<void()> &wait) {
        for (int i = 0; i < 4; ++i)
            EventPump::pump();
        wait();
        ++checks;
    };
    QString address = link_.DeviceIPAddress;
    if (!EthernetChecks::dottedAddress(address)) {
        const std::shared_ptr<HostLookup::Query> lookup = HostLookup::get().start(address);
        while (!lookup->done() && checks < limits.connectChecks)
            check([&] { lookup->wait(limits.connectCheckMs); });
        address = lookup->done() ? lookup->address() : QString();
        if (!EthernetChecks::dottedAddress(address))
            return 0;
    }
    const int64_t deadline = clock.nowMs() + limits.connectWaitMs;
    auto goesOn = [&] { return checks < limits.connectChecks && clock.nowMs() < deadline; };
    auto blockMs = [&] { return int(std::clamp<int64_t>(deadline - clock.nowMs(), 0, limits.connectCheckMs)); };
    socket_->connectTo(address, quint16(*port));
    while (goesOn() && socket_->state() != LineSocket::State::Connected) {
        check([] {});
        if (socket_->state() == LineSocket::State::Closed)
            break; // refused or failed: no later check can succeed
        socket_->waitConnected(blockMs());
    }
    if (socket_->state() != LineSocket::State::Connected) {
        socket_->close();
        return 0;
    }
    // The greeting line is read and dropped; no option negotiation takes
    // place. A greeting that never ends is not a unit's, and a peer that
    // never greets costs at most greetingWaitMs.
    const int64_t greetingEnd = clock.nowMs() + limits.greetingWaitMs;
    qsizetype greeting = 0;
    bool ended = false;
    for (int polls = 0; polls < limits.greetingPolls && !ended && clock.nowMs() < greetingEnd; ++polls) {
        EventPump::pump();
        const QByteArray got = socket_->takeAll();
        greeting += got.size();
        ended = got.contains('\n');
        if (!ended && greeting > kMaxLine) {
            socket_->close();
            return 0;
        }
        if (ended || socket_->state() != LineSocket::State::Connected)
            break;
        socket_->waitReadable(limits.greetingPollMs);
    }
    if (socket_->state() != LineSocket::State::Connected)
        return 0;
    drainSystem_ = true;
    leavesBytes_ = false;
    link_.TelNetIsOpen = true;
    return 1;
}

void TelnetEngine::close() { socket_->close(); }

TelnetEngine::Sent TelnetEngine::telnetSend(const QByteArray &line, bool askSystem)
{
    if (askSystem) {
        // A unit that closes its session after an answer sends the close
        // right behind it: it is given the moment it needs to arrive.
        const int64_t since = nowMs() - lastReplyMs_;
        const int grace = link_.limits().actionEndGraceMs;
        if (since < grace && socket_->state() == LineSocket::State::Connected)
            socket_->waitReadable(int(grace - since));
        drainSystem_ = true;
    }
    // Bytes still waiting belong to an earlier exchange: a late or split
    // reply, or the prompt that a unit with its prompt on sends a moment
    // after each answer. They go before the command does. What the socket
    // read while window events ran goes at no cost; the system is asked
    // where bytes may be waiting there.
    if (!drainSystem_ && socket_->discardBuffered())
        leavesBytes_ = drainSystem_ = true;
    if (drainSystem_) {
        leavesBytes_ = socket_->discardPending() || leavesBytes_;
        drainSystem_ = leavesBytes_;
    }
    if (!socket_->send(line)) {
        link_.TelNetIsOpen = false; // the next exchange opens the connection anew
        return Sent::NotConnected;
    }
    return Sent::Ok;
}

std::optional<QByteArray> TelnetEngine::telnetReply(int limitMs)
{
    const int pollMs = link_.limits().telnetPollMs;
    const int64_t start = nowMs();
    const int64_t deadline = start + limitMs;
    int64_t pumped = start;
    QByteArray got;
    // Takes what has arrived. The prompt of the last answer may come only
    // after the command went out: before the reply's first byte, it is dropped.
    auto take = [&] {
        if (!got.isEmpty()) {
            got += socket_->takeAll();
            return;
        }
        got = socket_->takeAll();
        if (got.startsWith(kPrompt)) {
            got.remove(0, qsizetype(sizeof kPrompt - 1));
            leavesBytes_ = drainSystem_ = true;
        }
    };
    qsizetype scanned = 0; // bytes of `got` known to hold no line feed
    while (true) {
        const int64_t now = nowMs();
        if (now >= deadline || socket_->state() != LineSocket::State::Connected)
            break;
        // Block in the socket between pumps: while the reply is awaited window
        // events run at least every poll interval, and a reply that arrives
        // ends the block at once.
        const bool arrived = socket_->waitReadable(int(std::min<int64_t>(deadline - now, pollMs)));
        if (arrived) {
            take();
            const qsizetype lf = got.indexOf('\n', scanned);
            if (lf >= 0) {
                if (got.size() > lf + 1) {
                    got.truncate(lf + 1); // what follows is dropped before the next command
                    leavesBytes_ = true;
                }
                drainSystem_ = leavesBytes_;
                lastReplyMs_ = nowMs();
                return got;
            }
            scanned = got.size();
            if (got.size() > kMaxLine) {
                overflowed_ = true;
                return std::nullopt;
            }
        }
        if (!arrived || nowMs() - pumped >= pollMs) {
            EventPump::pump();
            pumped = nowMs();
        }
    }
    // The wait ended without a line: the rest may still come.
    drainSystem_ = true;
    take();
    // A reply the connection's end cut before its line feed is no reply.
    if (got.isEmpty() || socket_->state() != LineSocket::State::Connected)
        return std::nullopt;
    return got; // the wait ran out on a reply without its line feed
}

std::optional<QByteArray> TelnetEngine::telnetExchange(const QByteArray &line, const QString &command, int limitMs)
{
    // An action goes at most once once it went out: its reply lost with the
    // connection says nothing of whether the unit did it (a unit that takes
    // its reset closes its sessions unanswered).
    const bool repeatable = CommandLanguage::mayRepeatAfterSent(command);
    bool reopened = false; // the connection in use was opened within this exchange
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (telnetSend(line, !repeatable) != Sent::Ok) {
            // The unit has closed the session since the last exchange (a unit
            // that restarted, a server that ends idle sessions): it is opened
            // again, within the connection wait, and the command goes on the
            // new one. A connection this exchange has just opened is not
            // opened once more.
            if (reopened || OpenTelNet() != 1 || telnetSend(line, false) != Sent::Ok)
                return std::nullopt;
        }
        overflowed_ = false;
        if (auto reply = telnetReply(limitMs))
            return reply;
        if (overflowed_) {
            // Whatever streams there is no unit's reply: the connection is dropped.
            socket_->close();
            link_.TelNetIsOpen = false;
            return std::nullopt;
        }
        if (!repeatable) {
            // A connection the unit ended is opened again by the next exchange.
            if (socket_->state() != LineSocket::State::Connected)
                link_.TelNetIsOpen = false;
            return std::nullopt;
        }
        OpenTelNet(); // the unit may have dropped the connection
        reopened = true;
    }
    return std::nullopt;
}

ScpiAnswer TelnetEngine::TelNet_Query(const QByteArray &line, const QString &command)
{
    const auto reply = telnetExchange(line, command, link_.limits().telnetQueryMs);
    return reply ? ScpiAnswer::of(EthernetReplies::chopLineEnds(Ansi::decode(*reply), INT_MAX)) : ScpiAnswer::none();
}

int16_t TelnetEngine::TelNet_Command(const QByteArray &line, const QString &command)
{
    return telnetExchange(line, command, link_.limits().telnetSetMs) ? 1 : -1;
}

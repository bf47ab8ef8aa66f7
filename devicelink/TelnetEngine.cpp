#include "devicelink/TelnetEngine.h"

#include "devicelink/EthernetChecks.h"
#include "devicelink/EthernetLink.h"
#include "devicelink/EthernetReplies.h"
#include "platform/Ansi.h"
#include "platform/EventPump.h"
#include "platform/QtLineSocket.h"

#include <algorithm>
#include <chrono>
#include <climits>

namespace {
int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const QString kFailed = QStringLiteral("-1");
// A unit's reply is one short line; a peer that sends more without a line feed is cut off here.
constexpr qsizetype kMaxReply = 1 << 20;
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
    socket_->connectTo(link_.DeviceIPAddress, quint16(*port));
    for (int checks = 0; checks < limits.connectChecks && socket_->state() != LineSocket::State::Connected;
         ++checks) {
        for (int i = 0; i < 4; ++i)
            EventPump::pump();
        if (socket_->state() == LineSocket::State::Closed)
            break; // refused or failed: no later check can succeed
        socket_->waitConnected(limits.connectCheckMs);
    }
    if (socket_->state() != LineSocket::State::Connected) {
        socket_->close();
        return 0;
    }
    // The greeting line is read and dropped; no option negotiation takes place.
    QByteArray greeting;
    for (int polls = 0; polls < limits.greetingPolls && !greeting.contains('\n'); ++polls) {
        EventPump::pump();
        greeting += socket_->takeAll();
        if (greeting.contains('\n') || socket_->state() != LineSocket::State::Connected)
            break;
        socket_->waitReadable(limits.greetingPollMs);
    }
    if (socket_->state() != LineSocket::State::Connected)
        return 0;
    link_.TelNetIsOpen = true;
    return 1;
}

void TelnetEngine::close() { socket_->close(); }

TelnetEngine::Sent TelnetEngine::telnetSend(const QString &command)
{
    const auto line = EthernetChecks::lineBytes(link_.DevicePWD + command);
    if (!line)
        return Sent::Refused;
    // Bytes still waiting belong to an earlier command (a late or split reply).
    socket_->discardPending();
    if (!socket_->send(*line + "\r\n")) {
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
    while (true) {
        const int64_t now = nowMs();
        if (now >= deadline || socket_->state() != LineSocket::State::Connected || got.size() > kMaxReply)
            break;
        // Block in the socket between pumps: while the reply is awaited window
        // events run at least every poll interval, and a reply that arrives
        // ends the block at once.
        const bool arrived = socket_->waitReadable(int(std::min<int64_t>(deadline - now, pollMs)));
        if (arrived) {
            got += socket_->takeAll();
            if (got.contains('\n'))
                return got.left(got.indexOf('\n') + 1);
        }
        if (!arrived || nowMs() - pumped >= pollMs) {
            EventPump::pump();
            pumped = nowMs();
        }
    }
    got += socket_->takeAll();
    if (got.isEmpty())
        return std::nullopt;
    return got; // a reply without its line feed
}

std::optional<QByteArray> TelnetEngine::telnetExchange(const QString &command, int limitMs)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (telnetSend(command) != Sent::Ok)
            return std::nullopt;
        if (auto reply = telnetReply(limitMs))
            return reply;
        OpenTelNet(); // the unit may have dropped the connection
    }
    return std::nullopt;
}

QString TelnetEngine::TelNet_Query(const QString &command)
{
    const auto reply = telnetExchange(command, link_.limits().telnetQueryMs);
    return reply ? EthernetReplies::chopLineEnds(Ansi::decode(*reply), INT_MAX) : kFailed;
}

int16_t TelnetEngine::TelNet_Command(const QString &command)
{
    return telnetExchange(command, link_.limits().telnetSetMs) ? 1 : -1;
}

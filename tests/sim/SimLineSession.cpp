#include "sim/SimLineSession.h"

#include "platform/Ansi.h"
#include "sim/SimFront.h"

SimLineSession::SimLineSession(SimUnit &unit, SimTransport transport, bool passwordPrefix, Writer write,
                               Pauser pause)
    : unit_(unit), transport_(transport), passwordPrefix_(passwordPrefix), write_(std::move(write)),
      pause_(std::move(pause))
{
}

bool SimLineSession::keepsConnection() const
{
    auto l = unit_.lock();
    return unit_.knobs.dropAfterLines != 0;
}

bool SimLineSession::feed(const QByteArray &bytes)
{
    buffer_ += bytes;
    qsizetype lf;
    while ((lf = buffer_.indexOf('\n')) >= 0) {
        const QByteArray raw = buffer_.left(lf + 1);
        buffer_.remove(0, lf + 1);
        if (!line(raw))
            return false;
    }
    return true;
}

bool SimLineSession::line(const QByteArray &raw)
{
    QByteArray text = raw;
    while (!text.isEmpty() && (text.back() == '\n' || text.back() == '\r'))
        text.chop(1);
    bool closeNow = false;
    int delay = 0, dropAfter = -1;
    bool split = false;
    {
        auto l = unit_.lock();
        closeNow = unit_.knobs.closeUnansweredOnce;
        unit_.knobs.closeUnansweredOnce = false;
        delay = unit_.knobs.delayMs;
        split = unit_.knobs.splitReply;
        dropAfter = unit_.knobs.dropAfterLines;
    }
    const auto received = SimFront::receive(unit_, transport_, Ansi::decode(text), raw, passwordPrefix_);
    if (closeNow)
        return false;
    const auto reply = SimFront::answer(unit_, received, passwordPrefix_);
    if (!reply)
        return true;
    pause_(delay);
    const QByteArray bytes = Ansi::encode(*reply).value_or(QByteArray("?")) + "\r\n";
    if (split) {
        const qsizetype half = std::max<qsizetype>(1, bytes.size() / 2);
        if (!write_(bytes.left(half)))
            return false;
        pause_(kSplitGapMs);
        if (!write_(bytes.mid(half)))
            return false;
    } else if (!write_(bytes)) {
        return false;
    }
    ++answered_;
    return dropAfter < 0 || answered_ < dropAfter;
}

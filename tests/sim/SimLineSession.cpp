/*
 * Splits a byte stream into lines and answers them one at a time for a Telnet or SSH front. feed
 * buffers bytes and passes each LF-ended line to line, which records it through SimFront, asks for
 * an answer and writes it with the Writer, using the Pauser for delays. A false return from either
 * tells the owner to close the connection. answered_ counts the answers written, so the drop-after
 * knob can end the session after N of them.
 */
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
    // 0 drops the connection before any line, and a negative value keeps it open for good.
    return unit_.knobs.dropAfterLines != 0;
}

bool SimLineSession::feed(const QByteArray &bytes)
{
    buffer_ += bytes;
    qsizetype lf;
    // Bytes after the last LF wait in buffer_ for a later feed. Once a line returns false, the
    // lines still buffered are never answered.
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
    // Both CR LF and a bare LF are stripped, while raw keeps them for recording.
    while (!text.isEmpty() && (text.back() == '\n' || text.back() == '\r'))
        text.chop(1);
    const SimFront::Exchange knobs = SimFront::takeExchangeKnobs(unit_);
    const auto received = SimFront::receive(unit_, transport_, Ansi::decode(text), raw, passwordPrefix_);
    if (knobs.closeUnanswered)
        return false;
    const auto reply = SimFront::answer(unit_, received, passwordPrefix_);
    // With no reply the connection stays open, waiting for the next line.
    if (!reply)
        return true;
    pause_(knobs.delayMs);
    if (SimFront::cuts(unit_, knobs, received)) {
        // Half of the answer, no line end, and the connection ends.
        const QByteArray part = SimFront::cutPart(Ansi::encode(*reply).value_or(QByteArray("?")));
        if (!part.isEmpty())
            write_(part);
        return false;
    }
    const QByteArray bytes = Ansi::encode(*reply).value_or(QByteArray("?")) + "\r\n";
    if (knobs.split) {
        // With splitAfterBytes 3, "OK\r\n" goes out as "OK\r" then "\n". Without it, a 10-byte
        // answer goes out as 5 and 5. A limit at or past the length leaves the second write empty.
        const qsizetype first = knobs.splitAfterBytes > 0 ? std::min<qsizetype>(knobs.splitAfterBytes, bytes.size())
                                                          : std::max<qsizetype>(1, bytes.size() / 2);
        if (!write_(bytes.left(first)))
            return false;
        pause_(knobs.splitGapMs);
        if (!write_(bytes.mid(first)))
            return false;
    } else if (!write_(bytes)) {
        return false;
    }
    if (afterAnswer_ && !afterAnswer_())
        return false;
    ++answered_;
    // With dropAfterLines 2, the second answer makes answered_ 2 and closes the connection.
    return knobs.dropAfterLines < 0 || answered_ < knobs.dropAfterLines;
}

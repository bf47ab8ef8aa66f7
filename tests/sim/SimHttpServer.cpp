/*
 * Serves one HTTP request per connection for the simulated unit. serve reads up to the blank line
 * that ends the headers and checks that the request line is a three-word GET of a path. It then
 * hands the decoded target to SimFront to be recorded and answered. Knobs taken once per request
 * decide whether the connection closes unanswered, waits, is cut short, or gets its reply in two
 * writes with a gap. Every response is plain text with Content-Length and Connection: close.
 */
#include "sim/SimHttpServer.h"

#include "platform/Ansi.h"

#include <QList>
#include "sim/SimFront.h"

// Stopping here joins the threads running serve while the object is still a SimHttpServer; the
// base destructor's own stop then finds nothing left to do.
SimHttpServer::~SimHttpServer() { stop(); }

namespace {
QByteArray statusLine(int code)
{
    // A code not listed gets the reason "Status", so 418 gives "HTTP/1.1 418 Status".
    const char *reason = code == 200   ? "OK"
                         : code == 302 ? "Found"
                         : code == 401 ? "Unauthorized"
                         : code == 404 ? "Not Found"
                         : code == 400 ? "Bad Request"
                         : code == 500 ? "Internal Server Error"
                                       : "Status";
    QByteArray line = "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason + "\r\n";
    // A 302 always points to /index.html, whatever target was asked for.
    if (code == 302)
        line += "Location: /index.html\r\n";
    return line;
}

QByteArray head(int code, qsizetype length)
{
    return statusLine(code) + "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(length) +
           "\r\nConnection: close\r\n\r\n";
}
} // namespace

void SimHttpServer::serve(int fd)
{
    QByteArray request;
    char buf[4096];
    while (!request.contains("\r\n\r\n")) {
        const int n = readSome(fd, buf, sizeof buf);
        // The size check runs before the append, so the buffer can reach about 16384 + 4096 bytes
        // before the connection is dropped without an answer.
        if (n <= 0 || request.size() > 16384)
            return;
        request.append(buf, n);
    }
    const QByteArray requestLine = request.left(request.indexOf("\r\n"));
    const QList<QByteArray> words = requestLine.split(' ');
    // "GET /a HTTP/1.1" passes, but "POST / HTTP/1.1" or a target without a leading slash gets a
    // 400 with an empty body.
    if (words.size() != 3 || words[0] != "GET" || !words[1].startsWith('/')) {
        writeAll(fd, head(400, 0));
        return;
    }
    const SimFront::Exchange knobs = SimFront::takeExchangeKnobs(unit_);
    // As a web server does, the target is read with its percent-escapes decoded.
    const auto received = SimFront::receive(unit_, SimTransport::Http, Ansi::decode(QByteArray::fromPercentEncoding(words[1].mid(1))), requestLine, true);
    if (knobs.closeUnanswered)
        return;
    const auto reply = SimFront::answer(unit_, received, true);
    // With no reply the connection stays open, drained until the client closes it or the server
    // stops.
    if (!reply) {
        while (readSome(fd, buf, sizeof buf) > 0) {
        }
        return;
    }
    pause(knobs.delayMs);
    const QByteArray body = Ansi::encode(*reply).value_or(QByteArray("?"));
    const QByteArray all = head(knobs.httpStatus, body.size()) + body;
    // Content-Length still counts the whole body, so the client sees a short body.
    if (SimFront::cuts(unit_, knobs, received)) {
        // The header names the whole body; half of it goes out, and the connection ends.
        writeAll(fd, head(knobs.httpStatus, body.size()) + SimFront::cutPart(body));
        return;
    }
    if (knobs.split) {
        // The second write always holds at least one byte. With an 80-byte header and a 10-byte
        // body, cut = 90 - 5 = 85, so the header and 5 body bytes go first. With an empty body,
        // only the last header byte waits.
        const qsizetype cut = all.size() - std::max<qsizetype>(1, body.size() / 2);
        if (!writeAll(fd, all.left(cut)))
            return;
        pause(knobs.splitGapMs);
        writeAll(fd, all.mid(cut));
    } else {
        writeAll(fd, all);
    }
}

#pragma once

#include <QByteArray>
#include <QString>

// One blocking HTTP GET. The request target goes out exactly as given (no
// escaping, no normalising); the status code and the body come back as they
// are (a redirect is not followed). Nothing is kept from one request to the next.
class HttpClient
{
public:
    // Longest time of each phase of one request, in milliseconds.
    struct Limits
    {
        int resolveMs = 4000;
        int connectMs = 4000;
        int sendMs = 4000;
        int receiveMs = 4000; // from the request going out to the whole answer
    };
    struct Result
    {
        // A whole answer came (whatever its status code): a body shorter
        // than the length its header named, or cut by the connection's end,
        // is none.
        bool ok = false;
        // The request may have reached the peer: the connection was made.
        // False when the attempt failed before (no such host, refused,
        // no connection within its limit).
        bool sent = false;
        int status = 0;   // its status code
        QByteArray contentType; // the answer's Content-Type, as it came
        QByteArray body;
    };

    virtual ~HttpClient() = default;
    // `host` and `port` must already be checked by the caller; `target` begins with "/".
    virtual Result get(const QString &host, int port, const QByteArray &target, const Limits &limits) = 0;
};

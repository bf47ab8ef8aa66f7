#pragma once

#include "platform/HttpClient.h"

// HttpClient over libcurl: plain http only, no proxy (whatever the
// environment says), no redirects, a fresh connection for every request, the
// request target sent verbatim. The phases are timed separately, as the
// unit's time limits ask; the call blocks without handling window events.
class CurlHttpClient : public HttpClient
{
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient &) = delete;
    CurlHttpClient &operator=(const CurlHttpClient &) = delete;

    Result get(const QString &host, int port, const QByteArray &target, const Limits &limits) override;

    // A unit's answer is a short line; a body beyond this is an error.
    static constexpr qsizetype kMaxBody = 1 << 20;

private:
    // Kept for the life of the client; its connection cache is never used.
    void *multi_ = nullptr; // CURLM*
};

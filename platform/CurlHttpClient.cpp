#include "platform/CurlHttpClient.h"

#include "platform/HostLookup.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>

namespace {
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Body
{
    QByteArray bytes;
    bool tooLong = false;
};

size_t collect(char *data, size_t size, size_t count, void *user)
{
    auto *body = static_cast<Body *>(user);
    const size_t n = size * count;
    if (body->bytes.size() + qsizetype(n) > CurlHttpClient::kMaxBody) {
        body->tooLong = true;
        return 0; // makes libcurl end the transfer with an error
    }
    body->bytes.append(data, qsizetype(n));
    return n;
}

curl_off_t timeOf(CURL *easy, CURLINFO what)
{
    curl_off_t t = 0;
    curl_easy_getinfo(easy, what, &t);
    return t;
}

// The moment the current phase of a request must be over, in microseconds
// since the request started. libcurl marks the end of each phase with its
// time since the start (0 while not reached).
int64_t phaseDeadlineUs(CURL *easy, const HttpClient::Limits &l)
{
    const curl_off_t sent = timeOf(easy, CURLINFO_PRETRANSFER_TIME_T);
    if (sent > 0)
        return sent + int64_t(l.receiveMs) * 1000;
    const curl_off_t connected = timeOf(easy, CURLINFO_CONNECT_TIME_T);
    if (connected > 0)
        return connected + int64_t(l.sendMs) * 1000;
    const curl_off_t resolved = timeOf(easy, CURLINFO_NAMELOOKUP_TIME_T);
    if (resolved > 0)
        return resolved + int64_t(l.connectMs) * 1000;
    return int64_t(l.resolveMs) * 1000;
}
} // namespace

CurlHttpClient::CurlHttpClient()
{
    globalInit();
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient()
{
    if (multi_)
        curl_multi_cleanup(multi_);
}

HttpClient::Result CurlHttpClient::get(const QString &host, int port, const QByteArray &target, const Limits &limits)
{
    Result result;
    CURLM *multi = multi_;
    CURL *easy = multi ? curl_easy_init() : nullptr;
    if (!easy)
        return result;

    // The name is looked up here, within the resolve phase's limit, and
    // handed to libcurl as already resolved: libcurl's own lookup could not
    // be given up in time (its removal waits for the resolver).
    const auto address = HostLookup::resolveWithin(host, limits.resolveMs);
    if (!address) {
        curl_easy_cleanup(easy);
        return result;
    }
    const std::string url = "http://" + host.toStdString() + ":" + std::to_string(port) + "/";
    curl_slist *resolved = curl_slist_append(
        nullptr, (host.toStdString() + ":" + std::to_string(port) + ":" + address->toStdString()).c_str());
    curl_easy_setopt(easy, CURLOPT_RESOLVE, resolved);
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    const std::string requestTarget = target.toStdString();
    Body body;
    const long total = long(limits.resolveMs) + limits.connectMs + limits.sendMs + limits.receiveMs;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_REQUEST_TARGET, requestTarget.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    // Outer bounds only; the phases are timed below.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(limits.resolveMs) + limits.connectMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, total);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);

    curl_multi_add_handle(multi, easy);
    const auto start = std::chrono::steady_clock::now();
    bool timedOut = false;
    int running = 1;
    while (true) {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        if (running == 0)
            break;
        const int64_t elapsedUs =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        const int64_t leftUs = phaseDeadlineUs(easy, limits) - elapsedUs;
        if (leftUs <= 0) {
            timedOut = true;
            break;
        }
        const int waitMs = int(std::clamp<int64_t>((leftUs + 999) / 1000, 1, 1000));
        curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }

    CURLcode code = CURLE_OPERATION_TIMEDOUT;
    if (!timedOut && running == 0) {
        int left = 0;
        while (CURLMsg *msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy)
                code = msg->data.result;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // Once connected, the request may have reached the peer.
    result.sent = timeOf(easy, CURLINFO_CONNECT_TIME_T) > 0 || timeOf(easy, CURLINFO_PRETRANSFER_TIME_T) > 0;
    char *type = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        result.contentType = QByteArray(type);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(resolved);

    // A body shorter than its Content-Length (the connection ended before
    // the rest) ends as CURLE_PARTIAL_FILE: no answer, whatever came of it.
    if (code == CURLE_OK && !body.tooLong) {
        result.ok = true;
        result.status = int(status);
        result.body = std::move(body.bytes);
    }
    return result;
}

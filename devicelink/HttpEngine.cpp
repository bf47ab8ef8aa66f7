#include "devicelink/HttpEngine.h"

#include "devicelink/EthernetChecks.h"
#include "devicelink/EthernetLink.h"
#include "devicelink/EthernetReplies.h"
#include "platform/Ansi.h"
#include "platform/CurlHttpClient.h"
#include "platform/Dialogs.h"

namespace {
const QString kFailed = QStringLiteral("-1");
} // namespace

HttpEngine::HttpEngine(EthernetLink &link) : link_(link), http_(std::make_unique<CurlHttpClient>()) {}

HttpEngine::~HttpEngine() = default;

template <class T, class Judge>
std::optional<T> HttpEngine::httpExchange(const QString &command, Judge judge, bool &answered)
{
    answered = false;
    const auto port = EthernetChecks::port(link_.DeviceHttpPort);
    const auto target = EthernetChecks::requestTarget(link_.DevicePWD + command);
    if (!port || !EthernetChecks::isHost(link_.DeviceIPAddress) || !target)
        return std::nullopt; // nothing is sent
    const int phaseMs = link_.limits().httpPhaseMs;
    const HttpClient::Limits limits{phaseMs, phaseMs, phaseMs, phaseMs};
    for (int attempt = 0; attempt < 2; ++attempt) {
        const HttpClient::Result r = http_->get(link_.DeviceIPAddress, *port, *target, limits);
        // A unit answers 200; any other status (a web server's error page, a
        // redirect, a proxy's refusal) is no answer from a unit, whatever its
        // body says, and counts as a failed attempt.
        if (!r.ok || r.status != 200)
            continue;
        answered = true;
        if (r.body.isEmpty() && attempt == 0)
            Dialogs::get().beep();
        if (auto value = judge(Ansi::decode(r.body)))
            return value;
    }
    return std::nullopt;
}

QString HttpEngine::HTTP_Query(const QString &command)
{
    bool answered;
    const auto reply =
        httpExchange<QString>(command, [](const QString &body) { return std::optional(body); }, answered);
    return reply ? *reply : kFailed;
}

int16_t HttpEngine::HTTP_Command(const QString &command)
{
    bool answered;
    const auto status = httpExchange<int16_t>(command, &EthernetReplies::int16Value, answered);
    if (status)
        return *status;
    // The unit answered, but with a number beyond 16 bits: a failure, yet not
    // one that may end the program.
    return answered ? int16_t(-1) : int16_t(0);
}

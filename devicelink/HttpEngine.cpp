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
std::optional<T> HttpEngine::httpExchange(const QString &command, HttpStatusRule rule, Judge judge, bool &answered)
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
        if (!r.ok)
            continue;
        // Only where the start asks whether a unit is there does the status
        // decide: a web server's error page is then no unit, whatever its body.
        if (rule == HttpStatusRule::UnitAnswers200 && r.status != 200)
            continue;
        answered = true;
        if (r.body.isEmpty() && attempt == 0)
            Dialogs::get().beep();
        if (auto value = judge(Ansi::decode(r.body)))
            return value;
    }
    return std::nullopt;
}

QString HttpEngine::HTTP_Query(const QString &command, HttpStatusRule rule)
{
    bool answered;
    const auto reply =
        httpExchange<QString>(command, rule, [](const QString &body) { return std::optional(body); }, answered);
    return reply ? *reply : kFailed;
}

int16_t HttpEngine::HTTP_Command(const QString &command)
{
    bool answered;
    const auto status =
        httpExchange<int16_t>(command, HttpStatusRule::BodyIsReply, &EthernetReplies::int16Value, answered);
    if (status)
        return *status;
    // The unit answered, but with a number beyond 16 bits: a failure, yet not
    // one that may end the program.
    return answered ? int16_t(-1) : int16_t(0);
}

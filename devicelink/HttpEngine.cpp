/*
 * Sends each command to a unit as one HTTP GET and turns the answer's body into a value.
 * httpExchange checks the port, host and request target before anything goes out, then makes up to
 * two attempts. Each body is decoded with Ansi::decode and handed to the caller's judge.
 * HTTP_Query keeps any body as its reply; HTTP_Command keeps the number
 * EthernetReplies::int16Value finds.
 */
#include "devicelink/HttpEngine.h"

#include "devicelink/EthernetChecks.h"
#include "devicelink/EthernetLink.h"
#include "devicelink/EthernetReplies.h"
#include "model/CommandLanguage.h"
#include "platform/Ansi.h"
#include "platform/CurlHttpClient.h"
#include "platform/Dialogs.h"

namespace {
// A web server's error page: an HTML document, by its type or its first characters.
bool isHtmlDocument(const HttpClient::Result &r)
{
    // Compared in lower case, so a type such as "Text/HTML; charset=utf-8" also counts.
    if (r.contentType.toLower().startsWith("text/html"))
        return true;
    // Only the first 16 characters after the leading whitespace are examined, lower-cased, so
    // "<!DOCTYPE html>" and "<HTML>" both match.
    const QByteArray start = r.body.trimmed().left(16).toLower();
    return start.startsWith("<!doctype") || start.startsWith("<html");
}
} // namespace

HttpEngine::HttpEngine(EthernetLink &link, Dialogs &dialogs)
    : link_(link), dialogs_(dialogs), http_(std::make_unique<CurlHttpClient>()) {}

HttpEngine::~HttpEngine() = default;

template <class T, class Judge>
std::optional<T> HttpEngine::httpExchange(const QString &command, HttpStatusRule rule, Judge judge)
{
    const auto port = EthernetChecks::port(link_.DeviceHttpPort);
    const auto target = EthernetChecks::requestTarget(link_.DevicePWD + command);
    if (!port || !EthernetChecks::isHost(link_.DeviceIPAddress) || !target)
        return std::nullopt; // nothing is sent
    const int phaseMs = link_.limits().httpPhaseMs;
    // The one limit bounds each of the client's four phases alike.
    const HttpClient::Limits limits{phaseMs, phaseMs, phaseMs, phaseMs};
    for (int attempt = 0; attempt < 2; ++attempt) {
        const HttpClient::Result r = http_->get(link_.DeviceIPAddress, *port, *target, limits);
        // Example: a 404 with an HTML body is a server's page, but a 404 with a plain-text body,
        // or an HTML page saying "Incorrect Password", stays the unit's answer.
        const bool errorPage = rule == HttpStatusRule::ErrorPageIsNoUnit && r.status != 200 && isHtmlDocument(r) &&
                               !r.body.contains("Incorrect Password");
        if (r.ok && !errorPage) {
            // The beep sounds at most once per call, and the empty body still goes to the judge as
            // an answer.
            if (r.body.isEmpty() && attempt == 0)
                dialogs_.beep();
            if (auto value = judge(Ansi::decode(r.body)))
                return value;
        }
        // The attempt failed. One that may have reached the unit is repeated
        // only where a second copy does no harm: never for an action.
        if (r.sent && !CommandLanguage::mayRepeatAfterSent(command))
            return std::nullopt;
    }
    return std::nullopt;
}

ScpiAnswer HttpEngine::HTTP_Query(const QString &command, HttpStatusRule rule)
{
    const auto reply = httpExchange<QString>(command, rule, [](const QString &body) { return std::optional(body); });
    return reply ? ScpiAnswer::of(*reply) : ScpiAnswer::none();
}

int16_t HttpEngine::HTTP_Command(const QString &command)
{
    return httpExchange<int16_t>(command, HttpStatusRule::BodyIsReply, &EthernetReplies::int16Value).value_or(0);
}

#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class EthernetLink;
class HttpClient;

// What the HTTP status of an answer counts for.
enum class HttpStatusRule {
    // The body is the unit's reply, whatever the status: a unit may answer a
    // command with 404 and its usual body.
    BodyIsReply,
    // Asking whether a unit is there at all (the start's identity reads): an
    // answer whose status is not 200 (a web server's error page, a redirect, a
    // refusal) comes from no unit and is no answer.
    UnitAnswers200,
};

// The HTTP engine of an Ethernet link: one GET per command, the password
// prefix and the command as the request target, one repeat after a failed
// attempt (no answer; under UnitAnswers200 also an answer whose status is not
// 200). It reads the link's address, HTTP port, password prefix and limits at
// every request and keeps nothing between requests.
class HttpEngine
{
public:
    explicit HttpEngine(EthernetLink &link);
    ~HttpEngine();
    HttpEngine(const HttpEngine &) = delete;
    HttpEngine &operator=(const HttpEngine &) = delete;

    // The body of the answer; "-1" when both attempts failed.
    QString HTTP_Query(const QString &command, HttpStatusRule rule = HttpStatusRule::BodyIsReply);
    // The number at the start of the answer's body, whatever its status; 0
    // when both attempts failed.
    int16_t HTTP_Command(const QString &command);

private:
    // One GET with its one repeat: the value `judge` makes of a body, or
    // nothing when both attempts failed. A body that `judge` refuses, or an
    // answer whose status `rule` refuses, counts as a failed attempt;
    // `answered` tells whether any body came at all.
    template <class T, class Judge>
    std::optional<T> httpExchange(const QString &command, HttpStatusRule rule, Judge judge, bool &answered);

    EthernetLink &link_;
    std::unique_ptr<HttpClient> http_;
};

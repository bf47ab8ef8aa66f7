#pragma once

#include "devicelink/ScpiLink.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class Dialogs;
class EthernetLink;
class HttpClient;

// What the HTTP status of an answer counts for.
enum class HttpStatusRule {
    // The body is the unit's reply, whatever the status: a unit may answer a
    // command with 404 and its usual body.
    BodyIsReply,
    // Asking whether a unit is there at all (the start's identity reads): as
    // BodyIsReply, but a web server's error page (a status other than 200
    // with an HTML document for its body) comes from no unit and is no
    // answer. A unit's own plain reply is its reply at any status, a password
    // refusal ("Incorrect Password") among them.
    ErrorPageIsNoUnit,
};

// The HTTP engine of an Ethernet link: one GET per command, the password
// prefix and the command as the request target, one repeat after a failed
// attempt (no whole answer; under ErrorPageIsNoUnit also an error page). An
// attempt that may have reached the unit is repeated only for a command whose
// kind allows it (a query or a setting; CommandLanguage): an action goes again
// only when its first attempt never went out. It reads the link's address,
// HTTP port, password prefix and limits at every request and keeps nothing
// between requests.
class HttpEngine
{
public:
    // `dialogs`: the boxes of the link it serves.
    HttpEngine(EthernetLink &link, Dialogs &dialogs);
    ~HttpEngine();
    HttpEngine(const HttpEngine &) = delete;
    HttpEngine &operator=(const HttpEngine &) = delete;

    // The body of the whole answer (an empty body is an answer); not answered
    // when neither attempt brought one.
    ScpiAnswer HTTP_Query(const QString &command, HttpStatusRule rule = HttpStatusRule::BodyIsReply);
    // The number at the start of the answer's body, whatever its status; 0
    // when both attempts failed, a number beyond 16 bits counting as a failed
    // attempt.
    int16_t HTTP_Command(const QString &command);

private:
    // One GET with its one repeat: the value `judge` makes of a whole body,
    // or nothing when both attempts failed. A body that `judge` refuses, or
    // an answer that `rule` refuses, counts as a failed attempt.
    template <class T, class Judge>
    std::optional<T> httpExchange(const QString &command, HttpStatusRule rule, Judge judge);

    EthernetLink &link_;
    Dialogs &dialogs_;
    std::unique_ptr<HttpClient> http_;
};

#pragma once

#include <QString>
#include <cstdint>
#include <utility>

// What came back for one command, by the rule of the transport that carried
// it. Three outcomes:
//  - answered whole: the reply's end was seen (USB: the exchange completed;
//    Telnet and SSH: the line's end; HTTP: the whole body its length named);
//  - answered empty: the unit's answer was an empty line or body, which is an
//    answer all the same;
//  - not answered: nothing came, or a reply cut short by the end of the
//    session, or a body shorter than its length. Whatever part of a reply
//    came is then dropped: it is never shown, listed or stored.
struct ScpiAnswer
{
    enum class Outcome { NotAnswered, AnsweredEmpty, AnsweredWhole };

    bool answered = false;
    QString reply; // empty unless answered whole

    static ScpiAnswer none() { return {}; }
    static ScpiAnswer of(QString text) { return {true, std::move(text)}; }

    Outcome outcome() const
    {
        if (!answered)
            return Outcome::NotAnswered;
        return reply.isEmpty() ? Outcome::AnsweredEmpty : Outcome::AnsweredWhole;
    }
    explicit operator bool() const { return answered; }
};

// The one call through which any command text reaches a unit, whatever the
// transport. Windows hold a ScpiLink& where they may use either transport and
// read ask()'s answer, never a transport's raw status. Only where the raw
// reply is the point does a window call Send_SCPI, and says why there: the
// diagnostics' command box (it shows whatever came back) and the
// single-switch window's Ethernet poll (the failure "-1" and an empty reply
// lead to different things). A reply that was not answered reaches a
// Send_SCPI caller as the transport's failure value, never as its part.
// Send_SCPI: USB: 1 answered, 0 failed (RetSTR unchanged), 99 command too long.
// Ethernet: always 0; the reply text tells the outcome.
class ScpiLink
{
public:
    virtual ~ScpiLink() = default;
    virtual int16_t Send_SCPI(const QString &SndSTR, QString &RetSTR) = 0;
    // True while an exchange of this object is under way; a timer skips its tick then.
    virtual bool isBusy() const = 0;

    // Sends a command and gives what came back, by the transport's own
    // outcome of the exchange: a failed exchange never hands back the text of
    // an earlier one, nor a part of its own.
    ScpiAnswer ask(const QString &command) { return exchange(command); }

protected:
    // One exchange and its outcome, as the transport saw it.
    virtual ScpiAnswer exchange(const QString &command) = 0;
};

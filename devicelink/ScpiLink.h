#pragma once

#include <QString>
#include <cstdint>

// What came back for one command: whether the unit answered by the rule of
// the transport that carried it, and the reply text (empty when it did not).
struct ScpiAnswer
{
    bool answered = false;
    QString reply;
    explicit operator bool() const { return answered; }
};

// The one call through which any command text reaches a unit, whatever the
// transport. Windows hold a ScpiLink& where they may use either transport and
// read ask()'s answer, never a transport's raw status. Only where the raw
// reply is the point does a window call Send_SCPI, and says why there: the
// diagnostics' command box (it shows whatever came back) and the
// single-switch window's Ethernet poll (the failure "-1" and an empty reply
// lead to different things).
// Send_SCPI: USB: 1 answered, 0 failed (RetSTR unchanged), 99 command too long.
// Ethernet: always 0; the reply text tells the outcome.
class ScpiLink
{
public:
    virtual ~ScpiLink() = default;
    virtual int16_t Send_SCPI(const QString &SndSTR, QString &RetSTR) = 0;
    // True while an exchange of this object is under way; a timer skips its tick then.
    virtual bool isBusy() const = 0;

    // Sends a command starting from an empty reply, so that a failed exchange
    // never hands back the text of an earlier one.
    ScpiAnswer ask(const QString &command)
    {
        ScpiAnswer a;
        const int16_t status = Send_SCPI(command, a.reply);
        a.answered = answeredBy(status, a.reply);
        if (!a.answered)
            a.reply.clear();
        return a;
    }

protected:
    // This transport's rule for "the unit answered".
    virtual bool answeredBy(int16_t status, const QString &reply) const = 0;
};

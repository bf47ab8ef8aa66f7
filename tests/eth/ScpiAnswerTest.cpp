// ScpiLink::ask: what a completed exchange, a failed one and a link aimed
// nowhere hand back.
#include "devicelink/ETR_Switch.h"
#include "devicelink/ScpiLink.h"
#include "platform/Dialogs.h"
#include "support/ExitRecorder.h"

#include <gtest/gtest.h>

namespace {

// A link whose raw status and reply a test chooses, answered by the USB rule
// (the exchange completed).
class ScriptedLink : public ScpiLink
{
public:
    int16_t status = 0;
    QString reply;
    int16_t Send_SCPI(const QString &, QString &RetSTR) override
    {
        if (!reply.isNull())
            RetSTR = reply;
        return status;
    }
    bool isBusy() const override { return false; }

protected:
    ScpiAnswer exchange(const QString &command) override
    {
        QString r;
        return Send_SCPI(command, r) == 1 ? ScpiAnswer::of(r) : ScpiAnswer::none();
    }
};

TEST(ScpiAnswer, AFailedExchangeNeverHandsBackAnEarlierReply)
{
    ScriptedLink usb;
    usb.status = 1;
    usb.reply = QStringLiteral("USB-1SP8T-71");
    ScpiAnswer a = usb.ask(QStringLiteral(":MN?"));
    EXPECT_TRUE(a);
    EXPECT_EQ(a.outcome(), ScpiAnswer::Outcome::AnsweredWhole);
    EXPECT_EQ(a.reply, QStringLiteral("USB-1SP8T-71"));
    usb.status = 0;
    usb.reply = QString(); // the transport leaves the reply as it was
    a = usb.ask(QStringLiteral(":SN?"));
    EXPECT_FALSE(a);
    EXPECT_EQ(a.outcome(), ScpiAnswer::Outcome::NotAnswered);
    EXPECT_TRUE(a.reply.isEmpty());
    // An exchange that completed with no text is an answer: the empty one.
    usb.status = 1;
    usb.reply = QStringLiteral("");
    a = usb.ask(QStringLiteral(":ETHERNET:CONFIG:PWD?"));
    EXPECT_TRUE(a);
    EXPECT_EQ(a.outcome(), ScpiAnswer::Outcome::AnsweredEmpty);
}

TEST(ScpiAnswer, ALinkAimedNowhereDoesNotAnswer)
{
    ETR_Switch link{Dialogs::get(), ExitRecorder::end}; // not aimed anywhere: no address, nothing is sent
    EXPECT_EQ(link.ask(QStringLiteral(":SN?")).outcome(), ScpiAnswer::Outcome::NotAnswered);
}

} // namespace

/*
 * Tests Send_SCPI, the text channel, against the simulated unit. A request is one report: byte 42
 * followed by the command in Windows-1252. The tests cover the command and reply length limits,
 * refusal of characters outside Windows-1252, a 1500 ms answer time limit that leaves the reply as
 * it was, a late reply not being taken by the next command, and address-prefixed commands routed
 * through the master.
 */
#include "UsbFixture.h"

TEST_F(UsbTest, SendScpiCommandLengths)
{
    connect();
    struct Case
    {
        int length;
        int result;
        bool sent;
    } cases[] = {{0, 1, true}, {1, 1, true}, {63, 1, true}, {64, 99, false}, {100, 99, false}};
    for (const Case &c : cases) {
        forget();
        const QString cmd(c.length, QLatin1Char('x'));
        QString reply = QStringLiteral("keep");
        EXPECT_EQ(usb.Send_SCPI(cmd, reply), c.result) << c.length;
        const auto sent = reports();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.length;
        if (!c.sent) {
            EXPECT_EQ(reply, QStringLiteral("keep"));
            continue;
        }
        // The expected report is 42 followed by one 'x' per character.
        std::vector<int> bytes{42};
        bytes.insert(bytes.end(), size_t(c.length), 'x');
        EXPECT_EQ(sent[0], reportBytes(bytes)) << c.length; // 63 characters fill bytes 2..64
        EXPECT_EQ(unit().texts(SimTransport::Hid).back(), cmd);
        // The unit answers an unrecognised command with its unknownReply text, and that text
        // becomes the reply.
        EXPECT_EQ(reply, unit().master().unknownReply);
    }
}

TEST_F(UsbTest, SendScpiReplyHoldsAtMost62Characters)
{
    QString answer;
    // The handler answers only "LONG?", with whatever answer holds at that moment; nullopt passes
    // every other command on.
    unit().addTextHandler([&answer](SimUnit &, int, const QString &c) -> std::optional<QString> {
        if (c == QLatin1String("LONG?"))
            return answer;
        return std::nullopt;
    });
    connect();
    struct Case
    {
        QString answer;
        QString reply;
    } cases[] = {
        {QString(62, QLatin1Char('r')), QString(62, QLatin1Char('r'))},
        // The unit fills bytes 2..64; byte 64 is never read.
        {QString(62, QLatin1Char('r')) + QLatin1Char('X'), QString(62, QLatin1Char('r'))},
        {QString(), QString()}, // answer byte 2 is 0: an empty reply, still answered
        {QStringLiteral("\u00e9\u20ac"), QStringLiteral("\u00e9\u20ac")}, // Windows-1252 both ways
    };
    for (const Case &c : cases) {
        // The handler captures answer by reference, so setting it here changes what the next send
        // receives.
        answer = c.answer;
        QString reply = QStringLiteral("keep");
        EXPECT_EQ(usb.Send_SCPI(QStringLiteral("LONG?"), reply), 1);
        EXPECT_EQ(reply, c.reply);
    }
}

TEST_F(UsbTest, SendScpiRefusesACharacterOutsideWindows1252)
{
    connect();
    QString reply = QStringLiteral("keep");
    // The added character has no Windows-1252 byte, so the call returns 0 before anything is sent.
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":SN?\u4e2d"), reply), 0);
    EXPECT_EQ(reply, QStringLiteral("keep"));
    EXPECT_TRUE(reports().empty());
    // "€" has a Windows-1252 byte (0x80) and goes out as that byte.
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral("\u20ac"), reply), 1);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back(), reportBytes({42, 0x80}));
}

TEST_F(UsbTest, SendScpiTimeOutLeavesTheReplyUnchanged)
{
    connect();
    unit().knobs.silent = true;
    QString reply = QStringLiteral("previous");
    const int64_t t0 = time.nowMs();
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":SN?"), reply), 0);
    EXPECT_EQ(reply, QStringLiteral("previous"));
    // The text channel waits 1500 ms, half of the 3000 ms wait used by the sequence operations.
    EXPECT_EQ(time.nowMs() - t0, 1500);
}

TEST_F(UsbTest, SendScpiLateReplyIsNotTakenByTheNextCommand)
{
    connect();
    QString reply;
    unit().knobs.lateAnswer = true;
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":SN?"), reply), 0);
    time.advance(FakeHidBackend::kLateAnswerMs); // the serial number reply has arrived by now
    unit().knobs.lateAnswer = false;
    // Without the late-reply handling, this call would take the waiting serial-number reply
    // instead of the model name.
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":MN?"), reply), 1);
    EXPECT_EQ(reply, unit().master().modelName);
}

TEST_F(UsbTest, SendScpiRoutesTheAddressPrefixThroughTheMaster)
{
    // Two slaves are added; modules[2] is read further down for its serial number.
    unit().addSlaves(2);
    connect();
    QString reply;
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":ASSIGNADDRESSES"), reply), 1);
    EXPECT_EQ(reply, QStringLiteral("1"));
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":NumberOfSlaves?"), reply), 1);
    EXPECT_EQ(reply, QStringLiteral("2"));
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":02:sn?"), reply), 1);
    // Slave replies come back with the same address prefix that the command carried.
    EXPECT_EQ(reply, QStringLiteral(":02:") + unit().modules[2].serialNumber);
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":00:SP2T:A:State:2"), reply), 1);
    EXPECT_EQ(reply, QStringLiteral(":00:1"));
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":00:SP2T:A:State?"), reply), 1);
    EXPECT_EQ(reply, QStringLiteral(":00:2"));
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":00:ONPOWERUP:STATE?"), reply), 1);
    EXPECT_EQ(reply, QStringLiteral(":00:0"));
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":Firmware?"), reply), 1);
    EXPECT_EQ(reply, unit().master().firmwareText);
    // No module at address 03: no answer, the reply keeps its text.
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":03:sn?"), reply), 0);
    EXPECT_EQ(reply, unit().master().firmwareText);
}

/*
 * Drives ETR_Switch's HTTP path against the simulated unit. Each test sets knobs on the unit or
 * fields on the link, calls a query or a setting, then checks the reply, the unit's wire log, and
 * the beeps, message boxes and exits the fixture records. A request that fails is sent at most
 * twice. A failed query gives "-1", while a failed setting shows a critical box and ends the
 * program. The body is the reply whatever the HTTP status, except where the identity probe treats
 * an HTML error page as no unit. An address, port or text that could reshape the request sends
 * nothing.
 */
#include "EthFixture.h"

namespace {
// Adds nothing to the fixture; it only groups these tests under one name.
class Http : public EthFixture
{
};

TEST_F(Http, RequestTargetKeepsEveryCharacterOfPrefixAndCommand)
{
    link.DevicePWD = QStringLiteral("PWD=abc;");
    QString reply;
    EXPECT_EQ(link.Send_SCPI(QStringLiteral(":SN?"), reply), 0);
    EXPECT_EQ(reply, unit.master().serialNumber);
    ASSERT_EQ(raw(SimTransport::Http).size(), 1u);
    // The request target is the password prefix followed by the command, with ';' and '?' sent as
    // they are; sameWire keeps "abc" out of a failure message.
    EXPECT_TRUE(sameWire(raw(SimTransport::Http)[0], "GET /PWD=abc;:SN? HTTP/1.1", "abc"));
    // The unit logs the command with the prefix stripped.
    EXPECT_EQ(sent(SimTransport::Http), std::vector<QString>{QStringLiteral(":SN?")});
}

TEST_F(Http, RepeatsOnceAfterAFailedRequest)
{
    // The unit drops the first connection unanswered; the link's one repeat gets the model name,
    // with two commands logged.
    unit.knobs.closeUnansweredOnce = true;
    QString reply;
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, unit.master().modelName);
    EXPECT_EQ(sent(SimTransport::Http).size(), 2u);
    EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(Http, RepeatedRequestDoesNotBeepOnAnEmptyBody)
{
    // When the repeat brings an empty body, the reply becomes empty without a beep; a
    // first-attempt empty body beeps (see EmptyBodyBeepsOnceAndReadsAsEmptyOrZero).
    unit.knobs.closeUnansweredOnce = true;
    unit.knobs.emptyReply = true;
    QString reply = QStringLiteral("old");
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, QString());
    EXPECT_EQ(sent(SimTransport::Http).size(), 2u);
    EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(Http, LimitsTheProgramRunsWith)
{
    // A fresh link, not passed through pointAtUnit, still holds its built-in limits; the fixture's
    // link has shortened ones.
    ETR_Switch fresh{dialogs, ExitRecorder::end};
    const EthernetLimits &l = fresh.limits();
    EXPECT_EQ(l.httpPhaseMs, 4000);
    EXPECT_EQ(l.telnetQueryMs, 3000);
    EXPECT_EQ(l.telnetSetMs, 3000);
    EXPECT_EQ(l.telnetRetrySleepMs, 4000);
    EXPECT_EQ(l.connectChecks, 30000);
    EXPECT_EQ(l.greetingPolls, 5000);
    EXPECT_EQ(l.connectWaitMs, 3500);
    EXPECT_EQ(l.greetingWaitMs, 5000);
    EXPECT_EQ(l.sshTimeoutMs, 9000);
    EXPECT_LE(l.telnetPollMs, 5);
}

TEST_F(Http, SilentUnitGivesMinusOneAfterTwoAttempts)
{
    unit.knobs.silent = true;
    // A short phase limit keeps the two timed-out attempts, at least 298 ms in all, quick.
    link.limits().httpPhaseMs = 150;
    const auto t0 = std::chrono::steady_clock::now();
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("-1"));
    EXPECT_GE(msSince(t0), 2 * 150 - 2); // each attempt's limit may end up to 1 ms short of its whole milliseconds
    EXPECT_EQ(sent(SimTransport::Http).size(), 2u);

    // A setting that gets no answer ends the program after the message.
    EXPECT_EQ(link.Set_SwitchesPort(int16_t(1)), 0);
    // ExitRecorder counts the end request instead of ending the test process, so the checks go on.
    EXPECT_EQ(exits.count(), 1);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Error in Ethernet Connection , Check Cable and restart the program"));
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Critical);
}

TEST_F(Http, NoListenerGivesMinusOne)
{
    // Nothing listens on this port, so the connection is refused; a query then gives "-1" and does
    // not end the program.
    link.DeviceHttpPort = QString::number(SimTcpServer::unusedPort());
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("-1"));
    EXPECT_EQ(exits.count(), 0);
}

TEST_F(Http, AtMostTwoLineEndCharactersComeOffTheBody)
{
    // Of the four line-end characters, only the last two come off, leaving "12\r\n".
    answer(QStringLiteral(":SN?"), QStringLiteral("12\r\n\r\n"));
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("12\r\n"));
    EXPECT_EQ(sent(SimTransport::Http).size(), 1u);
}

// The statuses a unit or a web server in its place may answer with.
const int kStatuses[] = {200, 404, 302, 401, 500};

// Everywhere but the start's identity reads the body is the unit's reply,
// whatever the status: a query gets it, a setting's status is read from it,
// each goes out once, and the program goes on.
TEST_F(Http, TheBodyIsTheReplyWhateverTheStatusAndGoesOutOnce)
{
    for (int status : kStatuses) {
        SCOPED_TRACE(status);
        {
            // Status and mask are changed under the unit's lock.
            auto l = unit.lock();
            unit.knobs.httpStatus = status;
            unit.portMask = 0;
        }
        unit.clearLog();
        QString reply;
        link.Send_SCPI(QStringLiteral(":SN?"), reply);
        EXPECT_EQ(reply, unit.master().serialNumber);
        QString serial;
        EXPECT_EQ(link.Read_SN(serial).toInt(), 1);
        EXPECT_EQ(serial, unit.master().serialNumber);
        // Port 2 goes out as "SETP=2", and the unit's mask becomes 2.
        EXPECT_EQ(link.Set_SP4T_COM_To(2), 1);
        EXPECT_EQ(unit.portMask, 2);
        // Read_SN sends ":SN?" as well; each of the three commands goes out once, whatever the
        // status.
        EXPECT_EQ(sent(SimTransport::Http), (std::vector<QString>{":SN?", ":SN?", "SETP=2"}));
    }
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Where the start asks whether a unit is there, a web server's error page (an
// HTML document at a status other than 200) is no unit: the read fails, is
// repeated once, and gives the failure value. A unit's own plain reply is its
// reply whatever the status, its password refusal among them.
TEST_F(Http, TheIdentityProbeTakesAnErrorPageForNoUnit_Deviation)
{
    const QString page = QStringLiteral("<html><body><h1>Not Found</h1></body></html>");
    const QString refusal = QStringLiteral("Incorrect Password");
    const QString serial = QStringLiteral("11605280042");
    // body refers to the locals above, which outlive the table.
    const struct
    {
        int status;
        const QString &body;
        bool unitAnswered;
    } rows[] = {
        {200, serial, true},   {404, serial, true},   {500, serial, true},   {401, serial, true},
        {200, refusal, true},  {401, refusal, true},  {403, refusal, true},  {404, refusal, true},
        {200, page, true},     {404, page, false},    {302, page, false},    {401, page, false},
        {500, page, false},    {403, page, false},
    };
    // Shared so that the handler's copy and the loop see the same text.
    auto current = std::make_shared<QString>();
    unit.addTextHandler([current](SimUnit &, int, const QString &c) -> std::optional<QString> {
        return c == QLatin1String(":SN?") ? std::optional(*current) : std::nullopt;
    });
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.status) + " " + row.body.toStdString());
        {
            auto l = unit.lock();
            *current = row.body;
            unit.knobs.httpStatus = row.status;
        }
        unit.clearLog();
        QString text;
        // An HTML page at 200, or a plain body at any status, counts as the unit; an HTML page at
        // another status gives 0 and "-1".
        const int16_t read = link.probeSN(text).value<int16_t>();
        EXPECT_EQ(read, row.unitAnswered ? 1 : 0);
        EXPECT_EQ(text, row.unitAnswered ? row.body : QStringLiteral("-1"));
        // A rejected page is repeated once, so two sends are logged.
        EXPECT_EQ(sent(SimTransport::Http).size(), row.unitAnswered ? 1u : 2u);
        // Every other read takes the body as the reply, whatever its status.
        QString body;
        // Read_SN returns the body even for the error page.
        link.Read_SN(body);
        EXPECT_EQ(body, row.body);
    }
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(Http, EmptyBodyBeepsOnceAndReadsAsEmptyOrZero)
{
    // A first-attempt empty body beeps once, and the query gets an empty text.
    unit.knobs.emptyReply = true;
    QString reply = QStringLiteral("old");
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QString());
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(exits.count(), 0);

    // For a setting, the empty body beeps again, returns 0 and ends the program.
    EXPECT_EQ(link.Set_SP4T_COM_To(2), 0);
    EXPECT_EQ(dialogs.beeps, 2);
    EXPECT_EQ(exits.count(), 1);
}

struct StatusCase
{
    const char *reply;
    int16_t status;
};

TEST_F(Http, SetStatusIsTheLeadingNumberRoundedHalfToEven)
{
    // Shared between the handler and the loop, which swaps the SETP reply for each row.
    auto next = std::make_shared<QString>();
    unit.addTextHandler([next](SimUnit &, int, const QString &cmd) -> std::optional<QString> {
        if (cmd.startsWith(QLatin1String("SETP=")))
            return *next;
        return std::nullopt;
    });
    // " 7xyz" gives 7 from its leading number; "-1" is returned as a status and does not end the
    // program.
    for (const StatusCase &c : {StatusCase{"1", 1}, StatusCase{"2.5", 2}, StatusCase{"3.5", 4}, StatusCase{" 7xyz", 7},
                                StatusCase{"-1", -1}}) {
        {
            auto l = unit.lock();
            *next = QString::fromLatin1(c.reply);
        }
        EXPECT_EQ(link.Set_SwitchesPort(int16_t(3)), c.status) << c.reply;
    }
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// A number beyond 16 bits is no status: the request counts as failed, is
// repeated once, and a setting that fails twice ends the program as any
// failed setting over HTTP does.
TEST_F(Http, OutOfRangeStatusIsRepeatedOnceThenEndsTheProgram)
{
    // 40000 is above 32767, so the reply is no status.
    answer(QStringLiteral("SETP=1"), QStringLiteral("40000"));
    // Scripts the button for the error box that the second failure brings.
    dialogs.answer(Dialogs::Answer::Ok);
    EXPECT_EQ(link.Set_SwitchesPort(int16_t(1)), 0);
    EXPECT_EQ(sent(SimTransport::Http).size(), 2u);
    EXPECT_EQ(exits.count(), 1);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Error in Ethernet Connection , Check Cable and restart the program"));
}

TEST_F(Http, IncorrectPasswordOnASettingEndsTheProgram)
{
    // A query simply returns the refusal text; only the setting ends the program, and the mask
    // stays 0.
    unit.network.passwordRequired = true;
    link.DevicePWD = QStringLiteral("PWD=wrong;");
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("Incorrect Password"));
    EXPECT_EQ(exits.count(), 0);

    EXPECT_EQ(link.Set_SP4T_COM_To(1), 0);
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(unit.portMask, 0);

    // After the recorded exit, the right password lets the same link set port 1.
    link.DevicePWD = QStringLiteral("PWD=abc;");
    EXPECT_EQ(link.Set_SP4T_COM_To(1), 1);
    EXPECT_EQ(unit.portMask, 1);
}

TEST_F(Http, SettingAnsweredZeroEndsTheProgram)
{
    unit.knobs.refuseSettings = true;
    // Port 3 goes out as "SETP=4"; the mask has bit port-1 set, as in 1, 2 and 4 for ports 1 to 3.
    EXPECT_EQ(link.Set_SP4T_COM_To(3), 0);
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(sent(SimTransport::Http), std::vector<QString>{QStringLiteral("SETP=4")}); // "0" is an answer: no repeat
}

TEST_F(Http, UnknownProtocolNumbersGoByHttp)
{
    // Each of 2, 3 and -1 sends one query and one setting over HTTP: 3 × 2 = 6.
    for (int16_t p : {int16_t(2), int16_t(3), int16_t(-1)}) {
        link.PreferedProtocol = p;
        QString reply;
        link.Send_SCPI(QStringLiteral(":SN?"), reply);
        EXPECT_EQ(reply, unit.master().serialNumber);
        EXPECT_EQ(link.Set_SP4T_COM_To(2), 1);
    }
    EXPECT_EQ(sent(SimTransport::Http).size(), 6u);
}

// An address, port or text that could reshape or redirect the request sends nothing.
TEST_F(Http, RefusesWhatWouldReshapeTheRequest)
{
    struct Case
    {
        const char *ip, *port, *pwd, *command;
    };
    const QByteArray ok = http.portText().toLatin1();
    const QByteArray okWithPath = ok + "/x";
    // In turn: '@' in the port, a path after the port, a port inside the address, user info, a
    // leading-zero part, hex, a command carrying CRLF and a header, and a newline in the password.
    const Case cases[] = {
        {"127.0.0.1", "80@127.0.0.1", "", ":SN?"},
        {"127.0.0.1", okWithPath.constData(), "", ":SN?"},
        {"127.0.0.1:1", ok.constData(), "", ":SN?"},
        {"user@127.0.0.1", ok.constData(), "", ":SN?"},
        {"127.0.0.010", ok.constData(), "", ":SN?"},
        {"0x7f.0.0.1", ok.constData(), "", ":SN?"},
        {"127.0.0.1", ok.constData(), "", ":SN? HTTP/1.0\r\nX:"},
        {"127.0.0.1", ok.constData(), "PWD=a\nb;", ":SN?"},
    };
    for (const Case &c : cases) {
        link.DeviceIPAddress = QString::fromLatin1(c.ip);
        link.DeviceHttpPort = QString::fromLatin1(c.port);
        link.DevicePWD = QString::fromLatin1(c.pwd);
        QString reply;
        link.Send_SCPI(QString::fromLatin1(c.command), reply);
        EXPECT_EQ(reply, QStringLiteral("-1")) << c.ip << " " << c.port << " " << c.command;
    }
    // No connection was opened, so the refusal came before connecting.
    EXPECT_EQ(http.connections(), 0);
    EXPECT_EQ(dialogs.beeps, 0);

    // A setting refused that way is a failed request.
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DevicePWD.clear();
    // A refused setting counts like any failed one: it returns 0 and ends the program.
    link.DeviceHttpPort = QStringLiteral("80@127.0.0.1");
    EXPECT_EQ(link.Set_SP4T_COM_To(1), 0);
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(http.connections(), 0);
}

TEST_F(Http, IgnoresAProxyInTheEnvironment)
{
    // The proxy names a port with nothing listening, so the query would fail if the link used it.
    const int deadPort = SimTcpServer::unusedPort();
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(deadPort);
    qputenv("http_proxy", proxy);
    qputenv("HTTP_PROXY", proxy);
    qputenv("ALL_PROXY", proxy);
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    // The variables are cleared before the check so that later tests run without them.
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    qunsetenv("ALL_PROXY");
    EXPECT_EQ(reply, unit.master().serialNumber);
}

TEST_F(Http, SplitAnswerIsReadWhole)
{
    // The unit sends the body in more than one piece; the link reads until it has all of it.
    unit.knobs.splitReply = true;
    QString reply;
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, unit.master().modelName);
}
} // namespace

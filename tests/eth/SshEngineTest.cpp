#include "EthFixture.h"
#include "model/LinkModes.h"

#include <QFile>

#include <thread>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {
const QString kFailedBox = QStringLiteral("SSH connection is failed !\nplease check the correct SSH port and password !\nError ");

class Ssh : public EthFixture
{
protected:
    void SetUp() override
    {
        EthFixture::SetUp();
        link.PreferedProtocol = EthProtocols::Ssh;
    }
    // Opens once and keeps the unit's key, as a user who checked the fingerprint would.
    void trustUnit()
    {
        dialogs.answer(Dialogs::Answer::Yes);
        ASSERT_EQ(link.OpenSSH(), 1);
        dialogs.boxes.clear();
    }
};

TEST_F(Ssh, UnknownKeyIsShownByFingerprintAndRefusedBeforeTheLogin)
{
    dialogs.answer(Dialogs::Answer::No);
    EXPECT_EQ(link.OpenSSH(), -2);
    ASSERT_EQ(dialogs.boxes.size(), 2u); // the question, then that the key was not accepted
    EXPECT_TRUE(dialogs.boxes[0].text.contains(ssh.fingerprint())) << dialogs.boxes[0].text.toStdString();
    EXPECT_TRUE(ssh.fingerprint().startsWith(QLatin1String("SHA256:")));
    EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(ssh.loginAttempts(), 0);
    EXPECT_FALSE(link.SshIsOpen);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("known_hosts"))));
}

TEST_F(Ssh, AcceptedKeyIsKeptAndNotAskedForAgain)
{
    trustUnit();
    EXPECT_TRUE(link.SshIsOpen);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("known_hosts"))));
    ETR_Switch other{dialogs, ExitRecorder::end};
    pointAtUnit(other);
    EXPECT_EQ(other.OpenSSH(), 1);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(Ssh, ChangedKeyIsRefusedWithoutLogin)
{
    trustUnit();
    const int logins = ssh.loginAttempts();
    ssh.regenerateHostKey();
    EXPECT_EQ(link.OpenSSH(), -2);
    EXPECT_EQ(ssh.loginAttempts(), logins);
    ASSERT_EQ(dialogs.boxes.size(), 1u); // a warning, no question
    EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_TRUE(dialogs.boxes[0].text.contains(ssh.fingerprint()));
    EXPECT_FALSE(link.SshIsOpen);
}

// The key refused, by the user or because it changed, is told once in the
// key's own words: the port and the password are not what failed.
TEST_F(Ssh, RefusedKeyIsToldOnceAndNotAsAPortOrPasswordFault_Deviation)
{
    dialogs.answer(Dialogs::Answer::No);
    QString reply = QStringLiteral("old");
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QString());
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_TRUE(dialogs.boxes[1].text.contains(QLatin1String("was not accepted"))) << dialogs.boxes[1].text.toStdString();
    EXPECT_EQ(dialogs.boxes[1].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(ssh.loginAttempts(), 0);

    trustUnit();
    link.SshIsOpen = false;
    ssh.regenerateHostKey();
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QString());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QLatin1String("is not the key kept for it")));
    // A failure that is no key's is told as before.
    link.DeviceSSHPort = SimTcpServer::unusedPort();
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[1].text, kFailedBox + QStringLiteral("-2"));
}

// A standard server runs nothing on a session, and takes no data, until it is
// asked to start it; the simulated front is as strict.
TEST_F(Ssh, SessionIsStartedByAShellRequestBeforeAnyLine_Deviation)
{
    trustUnit();
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, unit.master().serialNumber);
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, unit.master().modelName);
    EXPECT_EQ(ssh.dataBeforeShell(), 0);
    EXPECT_EQ(ssh.connections(), 1);
}

// A unit that needs no request refuses it and answers all the same.
TEST_F(Ssh, UnitThatRefusesTheShellRequestStillAnswers)
{
    unit.knobs.refuseShell = true;
    trustUnit();
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, unit.master().serialNumber);
    EXPECT_EQ(link.Set_SP4T_COM_To(3), 1);
    EXPECT_EQ(unit.portMask, 4);
    EXPECT_EQ(ssh.connections(), 1);
}

// A server that takes the login and runs a session that says nothing (a plain
// shell) has no unit behind it: the opening fails within its time limit, and
// the query path tells it and gives the empty text.
TEST_F(Ssh, SessionThatBringsNothingFailsTheOpening_Deviation)
{
    trustUnit();
    link.SshIsOpen = false;
    {
        auto l = unit.lock();
        unit.knobs.sshGreets = false;
        unit.knobs.silent = true;
    }
    link.limits().sshTimeoutMs = 300;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(link.OpenSSH(), -4);
    EXPECT_LT(msSince(t0), 3000);
    EXPECT_FALSE(link.SshIsOpen);
    QString reply = QStringLiteral("old");
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QString());
    EXPECT_EQ(dialogs.texts(), QStringList{kFailedBox + QStringLiteral("-4")});
    EXPECT_TRUE(sent(SimTransport::Ssh).empty()); // no command went to it
}

TEST_F(Ssh, LineIsTheCommandAndALineFeedWithoutPasswordPrefix)
{
    trustUnit();
    link.DevicePWD = QStringLiteral("PWD=abc;");
    QString reply;
    EXPECT_EQ(link.Send_SCPI(QStringLiteral(":SN?"), reply), 0);
    EXPECT_EQ(reply, unit.master().serialNumber); // not the first line, and without CR LF
    ASSERT_EQ(raw(SimTransport::Ssh).size(), 1u);
    EXPECT_TRUE(sameWire(raw(SimTransport::Ssh)[0], ":SN?\n", "abc"));
    EXPECT_EQ(link.Set_SP4T_COM_To(4), 1);
    EXPECT_EQ(unit.portMask, 8);
}

TEST_F(Ssh, CloseSshEndsTheSessionAndTheNextQueryOpensAnew)
{
    trustUnit();
    EXPECT_EQ(link.CloseSSH(), 0);
    EXPECT_FALSE(link.SshIsOpen);
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, unit.master().serialNumber);
    EXPECT_TRUE(link.SshIsOpen);
    EXPECT_TRUE(dialogs.boxes.empty()); // the key is known by now
}

TEST_F(Ssh, OpeningOnFirstUseThroughTheQueryPath)
{
    dialogs.answer(Dialogs::Answer::Yes);
    QString reply;
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, unit.master().modelName);
    EXPECT_TRUE(link.SshIsOpen);
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(Ssh, WrongPasswordIsMinusThreeAndEveryQueryShowsIt)
{
    trustUnit();
    link.SshIsOpen = false;
    link.DeviceSSH_PWD = QStringLiteral("wrong");
    EXPECT_EQ(link.OpenSSH(), -3);
    QString reply = QStringLiteral("old");
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QString());
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].text, kFailedBox + QStringLiteral("-3"));
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::None);
    EXPECT_FALSE(dialogs.boxes[0].text.contains(QLatin1String("wrong")));

    // A setting after a failed opening sends nothing on an old channel and never ends the program.
    EXPECT_EQ(link.Set_SP4T_COM_To(1), -1);
    EXPECT_TRUE(sent(SimTransport::Ssh).empty());
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(dialogs.boxes.size(), 2u);
}

TEST_F(Ssh, RefusedChannelIsMinusFour)
{
    trustUnit();
    unit.knobs.refuseChannel = true;
    EXPECT_EQ(link.OpenSSH(), -4);
    EXPECT_FALSE(link.SshIsOpen);
}

TEST_F(Ssh, NoListenerIsMinusTwo)
{
    link.DeviceSSHPort = SimTcpServer::unusedPort();
    EXPECT_EQ(link.OpenSSH(), -2);
    link.DeviceSSHPort = 0;
    EXPECT_EQ(link.OpenSSH(), -2);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// What arrived on the channel before a command went out (the rest of an
// earlier reply, a line the unit sent unasked) is dropped as the command goes
// out: it is no part of that command's reply, which would otherwise be the
// earlier line.
TEST_F(Ssh, SplitAndStrayRepliesStayWithTheirCommand_Deviation)
{
    trustUnit();
    answer(QStringLiteral(":SN?"), QStringLiteral("SN1\r\nSTRAY"));
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("SN1"));
    unit.knobs.splitReply = true;
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, unit.master().modelName);
}

// What OpenSSH's server writes to the channel's stderr for a login without a home.
const QString kNoHome = QStringLiteral("Could not chdir to home directory /nonexistent: No such file or directory\r\n");

// The unit ends its session, before the next command goes out or while its
// reply is awaited, with or without a server's complaint on stderr: the end
// is seen at once, and the command goes on a new session and is answered
// there, within the same exchange, for a query and for a setting alike.
TEST_F(Ssh, SessionTheUnitEndedIsOpenedAgainAndTheCommandGoesOnTheNewOne_Deviation)
{
    enum class End { BeforeTheSend, WhileAwaited };
    const struct
    {
        const char *name;
        End end;
        bool stderrText;
        bool query;
    } rows[] = {
        {"ended before a query", End::BeforeTheSend, false, true},
        {"ended before a query, stderr", End::BeforeTheSend, true, true},
        {"ended before a setting", End::BeforeTheSend, false, false},
        {"ended before a setting, stderr", End::BeforeTheSend, true, false},
        {"ended awaiting a query", End::WhileAwaited, false, true},
        {"ended awaiting a query, stderr", End::WhileAwaited, true, true},
        {"ended awaiting a setting", End::WhileAwaited, false, false},
        {"ended awaiting a setting, stderr", End::WhileAwaited, true, false},
    };
    trustUnit();
    link.CloseSSH();
    link.limits().sshTimeoutMs = 5000;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        {
            auto l = unit.lock();
            unit.knobs.sshStderr = row.stderrText ? kNoHome : QString();
            unit.knobs.dropAfterLines = row.end == End::BeforeTheSend ? 1 : -1;
            unit.portMask = 0;
        }
        const int sessions = ssh.connections();
        QString reply;
        link.Send_SCPI(QStringLiteral(":SN?"), reply);
        ASSERT_EQ(reply, unit.master().serialNumber);
        if (row.end == End::BeforeTheSend) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the end has arrived
        } else {
            auto l = unit.lock();
            unit.knobs.closeUnansweredOnce = true;
        }
        unit.clearLog();
        const auto t0 = std::chrono::steady_clock::now();
        if (row.query) {
            link.Send_SCPI(QStringLiteral(":MN?"), reply);
            EXPECT_EQ(reply, unit.master().modelName);
        } else {
            EXPECT_EQ(link.Set_SP4T_COM_To(3), 1);
            EXPECT_EQ(unit.portMask, 4);
        }
        EXPECT_LT(msSince(t0), 1500); // not the 5 s of the reply wait
        const QString command = row.query ? QStringLiteral(":MN?") : QStringLiteral("SETP=4");
        // A command the unit took before it ended the session unanswered
        // comes again on the new session; one sent after the end, once.
        const std::vector<QString> expected(row.end == End::WhileAwaited ? 2 : 1, command);
        EXPECT_EQ(sent(SimTransport::Ssh), expected);
        EXPECT_TRUE(link.SshIsOpen);
        EXPECT_EQ(ssh.connections(), sessions + 2); // the one that ended, and one new
        link.CloseSSH();
    }
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// A session that ends at once after the login (a server whose command ends,
// as "ForceCommand /bin/true"), with bytes on stderr: the opening fails at
// once, not after the time limit, and the query path tells it.
TEST_F(Ssh, SessionEndedAtOnceWithStderrIsSeenAtOnce_Deviation)
{
    trustUnit();
    link.CloseSSH();
    {
        auto l = unit.lock();
        unit.knobs.sshStderr = kNoHome;
        unit.knobs.sshGreets = false;
        unit.knobs.dropAfterLines = 0;
    }
    link.limits().sshTimeoutMs = 5000;
    const auto t0 = std::chrono::steady_clock::now();
    QString reply = QStringLiteral("old");
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_LT(msSince(t0), 1500);
    EXPECT_EQ(reply, QString());
    EXPECT_EQ(dialogs.texts(), QStringList{kFailedBox + QStringLiteral("-4")});
    EXPECT_FALSE(link.SshIsOpen);
    EXPECT_TRUE(sent(SimTransport::Ssh).empty());
}

// Every session ends right after its first line: the exchange opens one new
// session, not more, and gives up there; the next exchange opens anew.
TEST_F(Ssh, EndedSessionIsOpenedAgainAtMostOncePerExchange_Deviation)
{
    {
        auto l = unit.lock();
        unit.knobs.sshStderr = kNoHome;
        unit.knobs.dropAfterLines = 0;
    }
    trustUnit();
    link.limits().sshTimeoutMs = 5000;
    ASSERT_EQ(ssh.connections(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the end has arrived
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(link.Set_SP4T_COM_To(2), -1);
    EXPECT_LT(msSince(t0), 1500);
    EXPECT_EQ(ssh.connections(), 2);
    EXPECT_FALSE(link.SshIsOpen);
    EXPECT_LE(sent(SimTransport::Ssh).size(), 1u);
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// A unit that goes away (its SSH front stops) and comes back, as after the
// reset the settings window offers: the exchange that finds it gone fails,
// an opening while it is away fails with the message, and once it is back the
// next exchange answers on a new session.
TEST_F(Ssh, UnitThatWentAwayIsReachedAgainOnANewSessionOnceBack_Deviation)
{
    trustUnit();
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    ASSERT_EQ(reply, unit.master().serialNumber);
    const int port = ssh.port();
    ssh.stop();
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, QString());
    EXPECT_FALSE(link.SshIsOpen);
    EXPECT_TRUE(dialogs.boxes.empty());

    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, QString());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, kFailedBox + QStringLiteral("-2"));

    ssh.setPort(port);
    ASSERT_TRUE(ssh.start());
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, unit.master().modelName);
    EXPECT_TRUE(link.SshIsOpen);
    EXPECT_EQ(link.Set_SP4T_COM_To(3), 1);
    EXPECT_EQ(unit.portMask, 4);
    EXPECT_EQ(ssh.connections(), 2); // the first session, and one new session once the unit is back
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(Ssh, SilentUnitGivesWhatArrivedWithinTheTimeLimit)
{
    trustUnit();
    unit.knobs.silent = true;
    link.limits().sshTimeoutMs = 200;
    const auto t0 = std::chrono::steady_clock::now();
    QString reply = QStringLiteral("old");
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QString());
    EXPECT_GE(msSince(t0), 200 - 1); // the limit is counted in whole milliseconds: up to 1 ms short
    // The setting may log in anew; 200 ms is too short for that on a loaded machine.
    link.limits().sshTimeoutMs = 2000;
    EXPECT_EQ(link.Set_SP4T_COM_To(1), 1); // the set form does not look at the answer
    EXPECT_EQ(exits.count(), 0);
}

// An opening that fails ends its connection at once, and a new opening ends
// the session before it first: a unit's few sessions are not held by a login
// it refused, nor by a session the program no longer uses.
TEST_F(Ssh, FailedOpeningEndsItsConnectionAtOnce_Deviation)
{
    trustUnit();
    ASSERT_EQ(ssh.connections(), 1);
    ASSERT_EQ(link.OpenSSH(), 1); // a new opening: the first session ends first
    link.DeviceSSH_PWD = QStringLiteral("wrong");
    EXPECT_EQ(link.OpenSSH(), -3);
    EXPECT_EQ(ssh.connections(), 3);
    const auto t0 = std::chrono::steady_clock::now();
    while (ssh.ended() < 3 && msSince(t0) < 2000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ssh.ended(), 3); // none is left open
}

TEST_F(Ssh, RefusesLineBreaksInTheCommand)
{
    trustUnit();
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?\n:SYSTEM:RESET_CPU"), reply);
    EXPECT_EQ(reply, QStringLiteral("-1"));
    EXPECT_TRUE(sent(SimTransport::Ssh).empty());
}
} // namespace

namespace {
class SshKeyFile : public EthFixture
{
protected:
    void SetUp() override
    {
        EthFixture::SetUp();
        link.PreferedProtocol = EthProtocols::Ssh;
    }
};

// A key the user trusted but that could not be kept is reported with the
// reason; the connection goes on.
TEST_F(SshKeyFile, KeyThatCannotBeSavedIsReportedWithTheReason)
{
    QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SshClient::setKnownHostsPath(dir.filePath(QStringLiteral("not-a-folder/ssh/known_hosts")));
    dialogs.answer(Dialogs::Answer::Yes);
    EXPECT_EQ(link.OpenSSH(), 1);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    const QString text = dialogs.boxes[1].text;
    EXPECT_TRUE(text.contains(QStringLiteral("could not be saved"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR)))) << text.toStdString();
    EXPECT_EQ(dialogs.boxes[1].buttons, Dialogs::Buttons::Ok);
    EXPECT_TRUE(link.SshIsOpen);
}

TEST_F(SshKeyFile, FoldersOfTheKnownHostsFileAreTheOwnersOnly)
{
    const QString path = dir.filePath(QStringLiteral("a/b/known_hosts"));
    SshClient::setKnownHostsPath(path);
    dialogs.answer(Dialogs::Answer::Yes);
    ASSERT_EQ(link.OpenSSH(), 1);
    EXPECT_TRUE(QFile::exists(path));
    for (const char *folder : {"a", "a/b"}) {
        struct stat st{};
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QString::fromLatin1(folder))).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}
} // namespace

namespace {
// What one exchange costs the unit's SSH front, and how long a reply is awaited.
class SshExchangeBounds : public EthFixture
{
protected:
    void SetUp() override
    {
        EthFixture::SetUp();
        link.PreferedProtocol = EthProtocols::Ssh;
    }
    QStringList questions() const
    {
        QStringList out;
        for (const QString &t : dialogs.texts())
            if (t.contains(QLatin1String("is not known yet")))
                out << t;
        return out;
    }
};

// A setting whose opening fails after the login (the unit refuses the
// session channel) does not open the session once more within the same
// exchange: the user is asked about the key once, and the unit sees one login.
TEST_F(SshExchangeBounds, SettingWhoseOpeningFailsAsksAboutTheKeyAndLogsInOnce)
{
    {
        auto l = unit.lock();
        unit.knobs.refuseChannel = true;
    }
    dialogs.answer(Dialogs::Answer::Yes);
    EXPECT_EQ(link.Set_SP4T_COM_To(2), -1);
    EXPECT_EQ(questions().size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(ssh.loginAttempts(), 1);
    EXPECT_EQ(ssh.connections(), 1);
    EXPECT_FALSE(link.SshIsOpen);
    EXPECT_TRUE(sent(SimTransport::Ssh).empty());
    EXPECT_EQ(exits.count(), 0);
}

// A reply that stops short of its line feed (the rest comes only long after)
// ends the wait at the time limit counted from the command, not at a new
// limit from each part that arrives.
TEST_F(SshExchangeBounds, ReplyThatStopsShortOfItsLineEndEndsTheWaitAtTheLimit)
{
    dialogs.answer(Dialogs::Answer::Yes);
    ASSERT_EQ(link.OpenSSH(), 1);
    {
        auto l = unit.lock();
        unit.knobs.delayMs = 900;      // the first part comes just before the limit
        unit.knobs.splitReply = true;
        unit.knobs.splitAfterBytes = 3; // without the line feed
        unit.knobs.splitGapMs = 4000;   // the rest long after it
    }
    link.limits().sshTimeoutMs = 1000;
    const auto t0 = std::chrono::steady_clock::now();
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    const int64_t took = msSince(t0);
    EXPECT_GE(took, 950);
    EXPECT_LT(took, 1600) << "a new limit from the part that arrived would end near 1900 ms";
    EXPECT_NE(reply, unit.master().serialNumber);
    EXPECT_EQ(exits.count(), 0);
}

// A session that stays silent past the time limit is not used again: the
// next exchange opens a new one and is answered there.
TEST_F(SshExchangeBounds, SessionSilentPastTheLimitIsNotUsedAgain)
{
    dialogs.answer(Dialogs::Answer::Yes);
    ASSERT_EQ(link.OpenSSH(), 1);
    {
        auto l = unit.lock();
        unit.knobs.silent = true;
    }
    link.limits().sshTimeoutMs = 300;
    QString reply = QStringLiteral("old");
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QString());
    EXPECT_FALSE(link.SshIsOpen);
    {
        auto l = unit.lock();
        unit.knobs.silent = false;
    }
    link.limits().sshTimeoutMs = 5000;
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, unit.master().modelName);
    EXPECT_EQ(ssh.connections(), 2);
    EXPECT_TRUE(link.SshIsOpen);
    EXPECT_EQ(questions().size(), 1);
}
} // namespace

// One outcome for an exchange on every Ethernet transport (answered whole,
// answered empty, not answered), and which commands go again after a lost
// reply: a table over the transports, the shape of the unit's answer, the
// command's kind and the moment the session ended.
#include "EthFixture.h"
#include "model/LinkModes.h"

#include <thread>

namespace {
using Outcome = ScpiAnswer::Outcome;

enum class Via { Http, Telnet, Ssh };
const char *nameOf(Via v) { return v == Via::Http ? "HTTP" : v == Via::Telnet ? "Telnet" : "SSH"; }
SimTransport transportOf(Via v)
{
    return v == Via::Http ? SimTransport::Http : v == Via::Telnet ? SimTransport::Telnet : SimTransport::Ssh;
}

class Outcomes : public EthFixture
{
protected:
    void use(Via v)
    {
        link.CloseSSH();
        link.CloseTelNet();
        link.PreferedProtocol = v == Via::Http     ? EthProtocols::Http
                                : v == Via::Telnet ? EthProtocols::Telnet
                                                   : EthProtocols::Ssh;
        if (v == Via::Ssh && !trusted_) {
            dialogs.answer(Dialogs::Answer::Yes);
            ASSERT_EQ(link.OpenSSH(), 1);
            dialogs.boxes.clear();
            link.CloseSSH();
            trusted_ = true;
        }
    }
    void knobs(const std::function<void(SimKnobs &)> &f)
    {
        auto l = unit.lock();
        f(unit.knobs);
    }
    int received(Via v, const QString &command) const
    {
        const auto all = unit.texts(transportOf(v));
        return int(std::count(all.begin(), all.end(), command));
    }

private:
    bool trusted_ = false;
};

// What the caller gets for each shape of the unit's answer, over each
// transport: ask()'s outcome, the raw reply of Send_SCPI and a settings read.
// A reply cut by the session's end (over HTTP a body shorter than its
// Content-Length) is no answer: its part is never handed on.
TEST_F(Outcomes, EachTransportTellsWholeEmptyAndCutApart)
{
    enum class Shape { Whole, Empty, CutAtTheEnd };
    const struct
    {
        Via via;
        Shape shape;
        Outcome outcome;
        const char *raw; // what Send_SCPI hands back
    } rows[] = {
        {Via::Http, Shape::Whole, Outcome::AnsweredWhole, "21.22.23.24"},
        {Via::Http, Shape::Empty, Outcome::AnsweredEmpty, ""},
        {Via::Http, Shape::CutAtTheEnd, Outcome::NotAnswered, "-1"}, // a short body
        {Via::Telnet, Shape::Whole, Outcome::AnsweredWhole, "21.22.23.24"},
        {Via::Telnet, Shape::Empty, Outcome::AnsweredEmpty, ""},
        {Via::Telnet, Shape::CutAtTheEnd, Outcome::NotAnswered, "-1"},
        {Via::Ssh, Shape::Whole, Outcome::AnsweredWhole, "21.22.23.24"},
        {Via::Ssh, Shape::Empty, Outcome::AnsweredEmpty, ""},
        {Via::Ssh, Shape::CutAtTheEnd, Outcome::NotAnswered, ""},
    };
    const QString ng = QStringLiteral(":ETHERNET:CONFIG:NG?");
    answer(ng, QStringLiteral("21.22.23.24"));
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(nameOf(row.via)) + " shape " + std::to_string(int(row.shape)));
        use(row.via);
        knobs([&](SimKnobs &k) {
            k.emptyReply = row.shape == Shape::Empty;
            k.cutReplies = row.shape == Shape::CutAtTheEnd ? -1 : 0; // every answer, the resend's too
        });
        const ScpiAnswer a = link.ask(ng);
        EXPECT_EQ(a.outcome(), row.outcome);
        EXPECT_EQ(a.reply, row.shape == Shape::Whole ? QStringLiteral("21.22.23.24") : QString());
        QString raw = QStringLiteral("old");
        link.Send_SCPI(ng, raw);
        EXPECT_EQ(raw, QString::fromLatin1(row.raw));
        int16_t b[4] = {7, 7, 7, 7};
        const int16_t r = link.GetEthernet_NetworkGateway(b[0], b[1], b[2], b[3]);
        if (row.shape == Shape::Whole) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(std::vector<int16_t>(b, b + 4), (std::vector<int16_t>{21, 22, 23, 24}));
            EXPECT_TRUE(link.lastReadAnswered());
        } else {
            // Neither "21.22." nor an empty answer is an address: nothing is written of it.
            EXPECT_FALSE(link.lastReadAnswered());
            if (row.shape == Shape::CutAtTheEnd && row.via != Via::Ssh) {
                EXPECT_EQ(std::vector<int16_t>(b, b + 4), (std::vector<int16_t>{7, 7, 7, 7}));
            }
        }
        knobs([](SimKnobs &k) {
            k.emptyReply = false;
            k.cutReplies = 0;
        });
    }
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// A unit without a password answers its password read with an empty line or
// body: that is its answer, and the read brought a value (the empty text).
TEST_F(Outcomes, EmptyPasswordAnswerIsRead)
{
    answer(QStringLiteral(":ETHERNET:CONFIG:PWD?"), QString());
    for (Via via : {Via::Http, Via::Telnet, Via::Ssh}) {
        SCOPED_TRACE(nameOf(via));
        use(via);
        QString pwd = QStringLiteral("old");
        EXPECT_EQ(link.GetEthernet_PWD(pwd), 1);
        EXPECT_EQ(pwd, QString());
        EXPECT_TRUE(link.lastReadAnswered());
        // Cut by the end of the session, it is no answer.
        knobs([](SimKnobs &k) { k.cutReplies = -1; });
        answer(QStringLiteral(":ETHERNET:CONFIG:SSHLoginName?"), QStringLiteral("operator"));
        QString login;
        link.GetEthernet_SSHLoginName(login);
        EXPECT_FALSE(link.lastReadAnswered());
        EXPECT_NE(login, QStringLiteral("oper"));
        knobs([](SimKnobs &k) { k.cutReplies = 0; });
    }
}

// How often the unit receives a command whose session ended: before it went
// out (the next line finds the session closed), while its reply was awaited
// with nothing of it come, or after half of its reply. A query and a setting
// go again on a new session and are answered there; an action goes once
// once it went out, and still reaches the unit when the end came before.
TEST_F(Outcomes, ResendByKindAndByWhenTheSessionEnded)
{
    enum class End { BeforeTheSend, WhileAwaited, HalfAReply };
    const struct
    {
        const char *kind;
        QString command;
        int beforeTheSend, whileAwaited, halfAReply; // times the unit receives it
    } kinds[] = {
        {"query", QStringLiteral(":SN?"), 1, 2, 2},
        {"setting", QStringLiteral(":ETHERNET:Config:NG:10.0.0.1"), 1, 2, 2},
        {"reset", QStringLiteral(":SYSTEM:RESET_CPU"), 1, 1, 1},
        {"chain numbering", QStringLiteral(":ASSIGNADDRESSES"), 1, 1, 1},
        {"run start", QStringLiteral(":SEQ:MODE:ON"), 1, 1, 1},
        {"network init", QStringLiteral(":ETHERNET:CONFIG:INIT"), 1, 1, 1},
    };
    link.limits().sshTimeoutMs = 3000;
    for (Via via : {Via::Telnet, Via::Ssh, Via::Http}) {
        for (End end : {End::BeforeTheSend, End::WhileAwaited, End::HalfAReply}) {
            if (via == Via::Http && end == End::BeforeTheSend)
                continue; // HTTP keeps no session between commands
            for (const auto &k : kinds) {
                SCOPED_TRACE(std::string(nameOf(via)) + ", " + k.kind + ", end " + std::to_string(int(end)));
                use(via);
                knobs([&](SimKnobs &kn) { kn.dropAfterLines = end == End::BeforeTheSend ? 1 : -1; });
                if (via != Via::Http) {
                    ASSERT_TRUE(link.ask(QStringLiteral(":MN?"))); // opens the session
                    if (end == End::BeforeTheSend)
                        std::this_thread::sleep_for(std::chrono::milliseconds(150)); // the end has arrived
                }
                knobs([&](SimKnobs &kn) {
                    kn.closeUnansweredOnce = end == End::WhileAwaited;
                    kn.cutReplies = end == End::HalfAReply ? 1 : 0;
                });
                unit.clearLog();
                const ScpiAnswer a = link.ask(k.command);
                const int times = end == End::BeforeTheSend ? k.beforeTheSend
                                  : end == End::WhileAwaited ? k.whileAwaited
                                                             : k.halfAReply;
                EXPECT_EQ(received(via, k.command), times);
                // Sent again, it is answered on the new session; sent once after
                // the end came, it is not.
                EXPECT_EQ(bool(a), end == End::BeforeTheSend || times == 2);
                knobs([](SimKnobs &kn) {
                    kn.dropAfterLines = -1;
                    kn.closeUnansweredOnce = false;
                    kn.cutReplies = 0;
                });
            }
        }
    }
    EXPECT_EQ(exits.count(), 0);
}

// The reset from the settings window's Save goes by the query path; the unit
// that takes it ends its session unanswered. It reaches the unit once.
TEST_F(Outcomes, ResetWhoseReplyTheSessionsEndSwallowedGoesOnce)
{
    for (Via via : {Via::Telnet, Via::Ssh, Via::Http}) {
        SCOPED_TRACE(nameOf(via));
        use(via);
        const int resets = unit.resets;
        knobs([](SimKnobs &k) { k.closeUnansweredOnce = true; });
        unit.clearLog();
        EXPECT_EQ(link.ResetCPU(), 1);
        EXPECT_EQ(received(via, QStringLiteral(":SYSTEM:RESET_CPU")), 1);
        EXPECT_LE(unit.resets - resets, 1);
        // The next command finds its way to the unit again.
        EXPECT_TRUE(link.ask(QStringLiteral(":SN?")));
    }
    EXPECT_EQ(exits.count(), 0);
}
} // namespace

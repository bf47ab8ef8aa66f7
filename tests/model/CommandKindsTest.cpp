// The table of command kinds: what each command the program sends is, and a
// scan of the program's sources for command texts the table does not know.
#include "model/CommandLanguage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {
using Kind = CommandLanguage::Kind;

struct KindCase
{
    const char *command;
    std::optional<Kind> kind;
};

// As the senders spell them, with and without the address prefix.
const KindCase kKindCases[] = {
    {":MN?", Kind::Query},
    {":01:mn?", Kind::Query},
    {":02:sn?", Kind::Query},
    {"Firmware?", Kind::Query},
    {":Firmware?", Kind::Query},
    {":01:SP2T:A:State:2", Kind::Setting},
    {":00:SP2T:B:STATE:1", Kind::Setting},
    {":02:SP2T:A:STATE:2 ABC", Kind::Setting},
    {":00:SP16T:State:12", Kind::Setting},
    {":01:SP4T:C:State?", Kind::Query},
    {":SP8T:STATE?", Kind::Query},
    {"SP6TB:STATE?", Kind::Query},
    {":SP6TA:State:3", Kind::Setting},
    {"SETP=4", Kind::Setting},
    {"SetADD=12", Kind::Setting},
    {"SETSWA=1", Kind::Setting},
    {"swPORT?", Kind::Query},
    {":01:ONPOWERUP:STATE?", Kind::Query},
    {":01:ONPOWERUP:State3?", Kind::Query},
    {":01:ONPOWERUP:State4:A", Kind::Setting},
    {":02:SP2T:D:LABEL:ABC", Kind::Setting},
    {":02:SP2T:D:LABEL?", Kind::Query},
    {":00:led:1", Kind::Action},
    {":01:Led:0", Kind::Action},
    {":ASSIGNADDRESSES", Kind::Action},
    {":NumberOfSlaves?", Kind::Query},
    {":00:SlavesNo?", Kind::Query},
    {":01:SEQ:MODE:ON", Kind::Action},
    {":01:SEQ:MODE:OFF", Kind::Action},
    {":01:SEQ:STEP:3", Kind::Setting},
    {":01:SEQ:STEPS:3", Kind::Setting},
    {":01:SEQ:STATE:1:2", Kind::Setting},
    {":01:SEQ:DWELLUNITS?", Kind::Query},
    {":SYSTEM:RESET_CPU", Kind::Action},
    {":ETHERNET:CONFIG:INIT", Kind::Action},
    {"SCOUNTERS:STORE:INITIATE", Kind::Action},
    {"ONPOWERUP:LASTSTATE:ON", Kind::Action},
    {"ONPOWERUP:LASTSTATE:OFF", Kind::Action},
    {":ETHERNET:Config:NG:21.22.23.24", Kind::Setting},
    {":ETHERNET:Config:PWD:;", Kind::Setting},
    {":ETHERNET:CONFIG:PWD?", Kind::Query},
    {"scALL?", Kind::Query},
    {"scA?", Kind::Query},
    {"HeatAlarm?", Kind::Query},
    // What the table does not know has no kind (the diagnostics' free text).
    {"HELLO", std::nullopt},
    {":01:SP9T:A:State:2", std::nullopt},
    {":SP2T:E:State:2", std::nullopt},
    {":ETHERNET:CONFIG:INIT2", std::nullopt},
    {"", std::nullopt},
};

TEST(CommandKinds, EachCommandAsItsSenderSpellsIt)
{
    for (const KindCase &c : kKindCases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(CommandLanguage::kindOf(QString::fromLatin1(c.command)), c.kind);
    }
}

TEST(CommandKinds, OnlyQueriesAndSettingsGoAgainOnceTheyWentOut)
{
    EXPECT_TRUE(CommandLanguage::mayRepeatAfterSent(QStringLiteral(":SN?")));
    EXPECT_TRUE(CommandLanguage::mayRepeatAfterSent(QStringLiteral(":ETHERNET:Config:NG:1.2.3.4")));
    EXPECT_FALSE(CommandLanguage::mayRepeatAfterSent(QStringLiteral(":SYSTEM:RESET_CPU")));
    EXPECT_FALSE(CommandLanguage::mayRepeatAfterSent(QStringLiteral(":01:SEQ:MODE:ON")));
    EXPECT_FALSE(CommandLanguage::mayRepeatAfterSent(QStringLiteral(":ASSIGNADDRESSES")));
    EXPECT_FALSE(CommandLanguage::mayRepeatAfterSent(QStringLiteral("anything typed")));
}

// Pieces the senders join into a command, each with a command it goes into.
const std::map<QString, QString> kPieces = {
    {QStringLiteral(":State:"), QStringLiteral(":01:SP2T:A:State:2")},
    {QStringLiteral(":State?"), QStringLiteral(":01:SP2T:A:State?")},
    {QStringLiteral(":ONPOWERUP:"), QStringLiteral(":01:ONPOWERUP:State2:1")},
    {QStringLiteral("PWD="), QStringLiteral(":SN?")}, // the password prefix goes before any command
};

// A literal of the program's sources that reads as a command text (or a
// piece of one): a path of keywords after ":", or a keyword that ends in "?"
// or "=", or capital keywords joined by ":".
bool looksLikeCommand(const QString &literal)
{
    static const QRegularExpression path(QStringLiteral(R"(^(:\d\d)?:[A-Za-z][A-Za-z0-9_]*(:.*)?$)"));
    static const QRegularExpression asks(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9_:]*[?=]$)"));
    static const QRegularExpression caps(QStringLiteral(R"(^[A-Z][A-Z0-9_]*(:[A-Z0-9_]+)+$)"));
    return path.match(literal).hasMatch() || asks.match(literal).hasMatch() || caps.match(literal).hasMatch();
}

// The command a literal stands for: itself, with a value where it ends
// before one.
QString sampleOf(const QString &literal)
{
    if (const auto it = kPieces.find(literal); it != kPieces.end())
        return it->second;
    if (literal.endsWith(u':') || literal.endsWith(u'='))
        return literal + u'1';
    return literal;
}

TEST(CommandKinds, EveryCommandTextInTheProgramHasAKind)
{
    const QString root = QStringLiteral(SWC_SOURCE_DIR);
    // Texts that look like commands and are none: the program's own words.
    const std::set<QString> notCommands = {QStringLiteral("HTTP:"), QStringLiteral("SSH:")};
    static const QRegularExpression literal(QStringLiteral(R"re(QStringLiteral\("((?:[^"\\]|\\.)*)"\))re"));
    int commands = 0;
    std::vector<QString> unknown;
    for (const char *folder : {"devicelink", "model", "host", "startup", "mainwindow", "switchwindows", "sequence",
                               "maintenance"}) {
        QDirIterator it(root + u'/' + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = literal.globalMatch(text); m.hasNext();) {
                const QString l = m.next().captured(1);
                if (!looksLikeCommand(l) || notCommands.count(l))
                    continue;
                ++commands;
                if (!CommandLanguage::kindOf(sampleOf(l)))
                    unknown.push_back(QFileInfo(f.fileName()).fileName() + QStringLiteral(": ") + l);
            }
        }
    }
    EXPECT_GT(commands, 80); // the scan found the program's commands
    for (const QString &u : unknown)
        ADD_FAILURE() << "no kind in CommandLanguage's table for " << u.toStdString();
}
} // namespace

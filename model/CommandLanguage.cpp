/*
 * Builds addressed commands, reads the value of addressed replies and sorts every command text
 * into query, setting or action by matching it against a constant pattern table. kindOf skips a
 * ":NN" prefix and tries the rows in order with matches, which walks the text against one pattern
 * and its placeholders. mayRepeatAfterSent turns the kind found into the retry rule.
 */
#include "model/CommandLanguage.h"

QString CommandLanguage::addressPrefix(int chainAddress)
{
    // The chain address is padded to two digits, so 7 gives ":07"; an address of 100 or more keeps
    // all three digits.
    return QStringLiteral(":%1").arg(chainAddress, 2, 10, QLatin1Char('0'));
}

QString CommandLanguage::addressed(int chainAddress, const QString &command)
{
    return addressPrefix(chainAddress) + command;
}

QString CommandLanguage::valueFrom5th(const QString &reply)
{
    // Skips the first four characters, as many as ":01:" holds: ":01:5" gives "5", and a reply of
    // four or fewer characters gives an empty text.
    return reply.size() < 5 ? QString() : reply.mid(4);
}

QString CommandLanguage::valueFrom5th(const QString &reply, int count)
{
    // As above, but stops after count characters.
    return reply.size() < 5 ? QString() : reply.mid(4, count);
}

bool CommandLanguage::isIllegalReply(const QString &reply)
{
    // The match is case-sensitive and may sit anywhere in the reply, so "Illegal" and "illegal"
    // both match but "ILLEGAL" does not.
    return reply.contains(QLatin1String("legal"));
}

bool CommandLanguage::isAcknowledged(const QString &reply)
{
    // ":01:1" is acknowledged; ":01:0" and any reply shorter than five characters are not.
    return reply.size() >= 5 && reply.at(4) == QLatin1Char('1');
}

// ---------------------------------------------------------------------------
// The table of command kinds

namespace {
using Kind = CommandLanguage::Kind;

// Every command text the program sends, by its kind. The senders spell the
// keywords in their own letter case; the table matches any.
constexpr CommandLanguage::Row kRows[] = {
    // Identity, firmware, unit.
    {":MN?", Kind::Query},
    {":SN?", Kind::Query},
    {":Firmware?", Kind::Query},
    {"Firmware?", Kind::Query},
    {"ADD?", Kind::Query},
    {"PWR?", Kind::Query},
    {"HeatAlarm?", Kind::Query},
    {"SetADD={v}", Kind::Setting},
    {":SYSTEM:RESET_CPU", Kind::Action},
    // Switches.
    {":{sw}:STATE?", Kind::Query},
    {"{sw}:STATE?", Kind::Query},
    {":{sw}:STATE:{v}", Kind::Setting},
    {"swPORT?", Kind::Query},
    {"SETP={v}", Kind::Setting},
    {"SET{v}", Kind::Setting},
    {":{sw}:LABEL?", Kind::Query},
    {":{sw}:LABEL:{t}", Kind::Setting},
    {":LED:0", Kind::Action},
    {":LED:1", Kind::Action},
    // Power-up states.
    {":ONPOWERUP:STATE{d}?", Kind::Query},
    {":ONPOWERUP:STATE{d}:{v}", Kind::Setting},
    {"OnPowerUp:LastState?", Kind::Query},
    {"ONPOWERUP:LASTSTATE:ON", Kind::Action},
    {"ONPOWERUP:LASTSTATE:OFF", Kind::Action},
    // The chain.
    {":ASSIGNADDRESSES", Kind::Action},
    {":NumberOfSlaves?", Kind::Query},
    {":SlavesNo?", Kind::Query},
    // Sequences.
    {":SEQ:CYCLES?", Kind::Query},
    {":SEQ:CYCLES:{v}", Kind::Setting},
    {":SEQ:DIRECTION?", Kind::Query},
    {":SEQ:DIRECTION:{v}", Kind::Setting},
    {":SEQ:STEPS?", Kind::Query},
    {":SEQ:STEPS:{v}", Kind::Setting},
    {":SEQ:STEP:{v}", Kind::Setting},
    {":SEQ:STATE?", Kind::Query},
    {":SEQ:STATE:{v}", Kind::Setting},
    {":SEQ:DWELLTIME?", Kind::Query},
    {":SEQ:DWELLTIME:{v}", Kind::Setting},
    {":SEQ:DWELLUNITS?", Kind::Query},
    {":SEQ:DWELLUNITS:{v}", Kind::Setting},
    {":SEQ:MODE:ON", Kind::Action},
    {":SEQ:MODE:OFF", Kind::Action},
    // Network settings.
    {":ETHERNET:CONFIG:LISTEN?", Kind::Query},
    {":ETHERNET:CONFIG:IP?", Kind::Query},
    {":ETHERNET:CONFIG:MAC?", Kind::Query},
    {":ETHERNET:CONFIG:NG?", Kind::Query},
    {":ETHERNET:CONFIG:SM?", Kind::Query},
    {":ETHERNET:CONFIG:PWD?", Kind::Query},
    {":ETHERNET:CONFIG:SSHLoginName?", Kind::Query},
    {":ETHERNET:CONFIG:SSHPORT?", Kind::Query},
    {":ETHERNET:CONFIG:HTPort?", Kind::Query},
    {":ETHERNET:CONFIG:TELNETPORT?", Kind::Query},
    {":ETHERNET:CONFIG:DHCPENABLED?", Kind::Query},
    {":ETHERNET:CONFIG:PWDENABLED?", Kind::Query},
    {":ETHERNET:CONFIG:DHCPHostName?", Kind::Query},
    {":ETHERNET:CONFIG:IP:{v}", Kind::Setting},
    {":ETHERNET:CONFIG:SM:{v}", Kind::Setting},
    {":ETHERNET:CONFIG:NG:{v}", Kind::Setting},
    {":ETHERNET:CONFIG:HTPort:{v}", Kind::Setting},
    {":ETHERNET:CONFIG:TELNETPORT:{v}", Kind::Setting},
    {":ETHERNET:CONFIG:SSHPORT:{v}", Kind::Setting},
    {":ETHERNET:CONFIG:DHCPEnabled:{v}", Kind::Setting},
    {":ETHERNET:CONFIG:PWDEnabled:{v}", Kind::Setting},
    {":ETHERNET:CONFIG:TelnetPromptEnabled:{v}", Kind::Setting},
    {":ETHERNET:CONFIG:PWD:{v}", Kind::Setting},
    {":ETHERNET:CONFIG:SSHLOGINNAME:{v}", Kind::Setting},
    {":ETHERNET:CONFIG:DHCPHostName:{v}", Kind::Setting},
    {":ETHERNET:CONFIG:INIT", Kind::Action},
    // Switching counters.
    {"scALL?", Kind::Query},
    {"sc{c}?", Kind::Query},
    {"SCOUNTERS:STORE:INITIATE", Kind::Action},
};

// The switch names a state command carries (longest first where one begins another).
constexpr const char *kSwitchTypes[] = {"SP16T", "SP6TA", "SP6TB", "SP2T", "SP4T", "SP6T", "SP8T"};

// Folds only ASCII a to z to capitals, so any other characters must be equal. The pattern byte is
// widened as unsigned so it never turns negative.
bool sameLetter(char16_t a, char b)
{
    auto up = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    return up(a) == up(char16_t(uchar(b)));
}

// `text` from `at` on against `pattern`; backtracks only over a switch's letter.
bool matches(const QString &text, qsizetype at, const char *pattern)
{
    // Each literal pattern character must meet one text character, letter case aside.
    while (*pattern) {
        if (*pattern != '{') {
            if (at >= text.size() || !sameLetter(text.at(at).unicode(), *pattern))
                return false;
            ++at;
            ++pattern;
            continue;
        }
        const char kind = pattern[1];
        const char *rest = pattern + 3; // past "{x}", and "{sw}" is one longer
        switch (kind) {
        case 'v':
            // "{v}" ends every pattern it is in, so it accepts the rest when at least one
            // character remains.
            return at < text.size();
        case 't':
            // "{t}" accepts any rest, even an empty one.
            return true;
        case 'c':
            if (at >= text.size())
                return false;
            ++at;
            pattern = rest;
            continue;
        case 'd':
            // Tries with the digit first and, when the remainder then fails, goes on without it:
            // ":ONPOWERUP:STATE2?" and ":ONPOWERUP:STATE?" both match.
            if (at < text.size() && text.at(at).isDigit() && matches(text, at + 1, rest))
                return true;
            pattern = rest;
            continue;
        case 's': {
            rest = pattern + 4;
            for (const char *type : kSwitchTypes) {
                qsizetype n = 0;
                // Counts how many letters of this switch name the text spells from at; stopping
                // short means this name is not there.
                while (type[n] && at + n < text.size() && sameLetter(text.at(at + n).unicode(), type[n]))
                    ++n;
                if (type[n])
                    continue;
                const qsizetype end = at + n;
                // "SP2T:A": the switch's letter, A to D.
                if (end + 1 < text.size() && text.at(end) == u':') {
                    const char16_t letter = text.at(end + 1).unicode();
                    const bool isLetter = (letter >= u'A' && letter <= u'D') || (letter >= u'a' && letter <= u'd');
                    if (isLetter && matches(text, end + 2, rest))
                        return true;
                }
                if (matches(text, end, rest))
                    return true;
            }
            // No switch name leads to a match.
            return false;
        }
        default:
            return false;
        }
    }
    // Once the pattern is used up, the whole text must be used up too: ":MN?X" is no query.
    return at == text.size();
}

// Where the command begins after an address prefix (":01" before its own ":").
qsizetype afterPrefix(const QString &command)
{
    // Only ":", two digits and ":" count as a prefix; any other text is matched from its first
    // character.
    if (command.size() > 3 && command.at(0) == u':' && command.at(1).isDigit() && command.at(2).isDigit() &&
        command.at(3) == u':')
        return 3;
    return 0;
}
} // namespace

std::span<const CommandLanguage::Row> CommandLanguage::commandTable() { return kRows; }

std::optional<CommandLanguage::Kind> CommandLanguage::kindOf(const QString &command)
{
    // With ":01:MN?" matching starts at index 3, at ":MN?".
    const qsizetype at = afterPrefix(command);
    // The first matching row wins, so row order decides where two patterns could both match.
    for (const Row &row : kRows)
        if (matches(command, at, row.pattern))
            return row.kind;
    return std::nullopt;
}

bool CommandLanguage::mayRepeatAfterSent(const QString &command)
{
    const std::optional<Kind> k = kindOf(command);
    // A text the table does not know yields no kind and so is never repeated, like an action.
    return k && *k != Kind::Action;
}

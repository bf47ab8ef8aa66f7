/*
 * Keeps the simulated unit's shared state: the module chain, a log of everything received, and the
 * routing of a text command to the module it addresses. Every method takes the recursive lock
 * first, so fronts on their own threads can call them. answerText keeps holding the lock while the
 * per-area answer methods and handlers run.
 */
#include "sim/SimUnit.h"

#include "platform/Clock.h"

SimModule::SimModule()
{
    switchStates[QStringLiteral("SP2T:A")] = QStringLiteral("1");
    switchStates[QStringLiteral("SP2T:B")] = QStringLiteral("1");
    powerUpStates[1] = QStringLiteral("0");
    powerUpStates[2] = QStringLiteral("0");
}

SimUnit::SimUnit() = default;

void SimUnit::addSlaves(int slaves)
{
    auto l = lock();
    for (int i = 1; i <= slaves; ++i) {
        SimModule m;
        // Slave i gets "1140125" followed by 1000 + i, so slave 1 is "11401251001".
        m.serialNumber = QStringLiteral("1140125%1").arg(1000 + i);
        modules.push_back(m);
    }
}

void SimUnit::record(SimTransport t, const QString &text, const QByteArray &bytes)
{
    auto l = lock();
    const int64_t ns = Clock::get().nowNs();
    log.push_back({t, text, bytes, Clock::get().nowMs(), ns});
}

std::vector<QString> SimUnit::texts(SimTransport t) const
{
    auto l = lock();
    std::vector<QString> out;
    for (const auto &r : log)
        if (r.transport == t)
            out.push_back(r.text);
    return out;
}

std::vector<QByteArray> SimUnit::received(SimTransport t) const
{
    auto l = lock();
    std::vector<QByteArray> out;
    for (const auto &r : log)
        if (r.transport == t)
            out.push_back(r.bytes);
    return out;
}

void SimUnit::clearLog()
{
    auto l = lock();
    log.clear();
}

std::optional<QString> SimUnit::answerText(const QString &command)
{
    auto l = lock();
    if (knobs.silent || unansweredCommands.count(command))
        return std::nullopt;
    // Address prefix: ":" two digits, then the command with its own ":".
    int module = 0;
    QString cmd = command;
    QString replyPrefix;
    // ":03:SN?" gives module 3, reply prefix ":03:" and cmd ":SN?", which keeps the command's own
    // colon.
    if (cmd.size() >= 4 && cmd[0] == u':' && cmd[1].isDigit() && cmd[2].isDigit() && cmd[3] == u':') {
        module = cmd.mid(1, 2).toInt();
        replyPrefix = cmd.left(4);
        cmd = cmd.mid(3);
        // An address past the chain, or any slave before ":ASSIGNADDRESSES", gets no answer; this
        // check also keeps modules[module] below in range.
        if (module >= int(modules.size()) || (module > 0 && !slavesAssigned))
            return std::nullopt; // no module answers that address
    }
    std::optional<QString> reply;
    // Added handlers run before the built-in areas, and the first reply that is not nullopt ends
    // the search.
    for (auto &h : handlers_)
        if ((reply = h(*this, module, cmd)))
            break;
    if (!reply)
        reply = answerModuleCommand(module, cmd);
    if (!reply)
        reply = answerSequenceCommand(module, cmd);
    // Ethernet commands are answered only by the master.
    if (!reply && module == 0)
        reply = answerEthernetCommand(cmd);
    // No area knew the command, so the addressed module's unknownReply goes out, still with the
    // address prefix.
    if (!reply)
        reply = modules[size_t(module)].unknownReply;
    return replyPrefix + *reply;
}

/*
 * Answers the per-module text commands for the master or an addressed slave: identity, chain
 * setup, named switch states and power-up states. A command it does not know, or an unknown switch
 * name, returns nullopt, so answerText moves on to the sequence and Ethernet areas and finally to
 * the module's unknownReply.
 */
#include "sim/SimUnit.h"

namespace {
bool startsWithNoCase(const QString &s, const QString &head) { return s.startsWith(head, Qt::CaseInsensitive); }
bool isNoCase(const QString &s, const char *t) { return s.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; }
} // namespace

// Identity, switch states, power-up states and the chain commands. Keywords
// are matched without regard to letter case, as the unit does.
std::optional<QString> SimUnit::answerModuleCommand(int module, const QString &command)
{
    // answerText rejects a module number past the chain before calling here, so this index is in
    // range.
    SimModule &m = modules[size_t(module)];
    const QString &c = command;
    if (isNoCase(c, ":SN?"))
        return m.serialNumber;
    if (isNoCase(c, ":MN?"))
        return m.modelName;
    if (isNoCase(c, ":Firmware?"))
        return m.firmwareText;
    if (module == 0 && isNoCase(c, ":ASSIGNADDRESSES")) {
        slavesAssigned = true;
        return QStringLiteral("1");
    }
    if (module == 0 && isNoCase(c, ":NumberOfSlaves?"))
        return QString::number(slavesAssigned ? int(modules.size()) - 1 : 0);

    // ":<switch>:State:<n>" and ":<switch>:State?" where <switch> is "SP4T", "SP2T:A", ...
    const int statePos = c.lastIndexOf(QLatin1String(":State"), -1, Qt::CaseInsensitive);
    if (c.startsWith(u':') && statePos > 1 && !startsWithNoCase(c, ":ONPOWERUP")) {
        const QString name = c.mid(1, statePos - 1).toUpper();
        const QString rest = c.mid(statePos + 6);
        auto it = m.switchStates.find(name);
        if (it == m.switchStates.end())
            return std::nullopt; // falls through to the module's refusal
        if (rest == QLatin1String("?"))
            return it->second;
        if (rest.startsWith(u':') && rest.size() > 1) {
            // Any non-empty text becomes the state, and the answer follows the refuseSettings
            // knob.
            it->second = rest.mid(1);
            return refuseSettingsReply();
        }
        return std::nullopt;
    }

    // Power-up states: ":ONPOWERUP:STATE?" (probe, also switch 1), ":ONPOWERUP:State2?", ":ONPOWERUP:State3:<v>".
    if (startsWithNoCase(c, ":ONPOWERUP:STATE")) {
        if (!m.powerUpSupported)
            return std::nullopt;
        // 16 is the length of ":ONPOWERUP:STATE"; a digit right after it picks the index, so
        // ":ONPOWERUP:State3:1" stores "1" at index 3.
        QString rest = c.mid(16);
        int index = 1;
        if (!rest.isEmpty() && rest[0].isDigit()) {
            index = rest[0].digitValue();
            rest = rest.mid(1);
        }
        if (rest == QLatin1String("?"))
            return m.powerUpStates.count(index) ? m.powerUpStates[index] : QStringLiteral("0");
        if (rest.startsWith(u':') && rest.size() > 1) {
            m.powerUpStates[index] = rest.mid(1);
            return refuseSettingsReply();
        }
    }
    return std::nullopt;
}

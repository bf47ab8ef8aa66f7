/*
 * Answers ":SEQ:" commands against the addressed module's stored sequence: the master's is
 * sequence, and each slave's is in slaveSequences. Queries read the sequence or the selected step,
 * and settings change it. Step settings act on the step chosen by ":SEQ:STEP:<n>", so that command
 * must come first. Values out of range get no answer, unlike the Ethernet settings.
 */
#include "sim/SimUnit.h"

#include <QStringList>

// The ":SEQ:" text commands: the stored sequence of the module addressed
// (the master's is the one the HID sequence opcodes reach too). Keywords are
// matched without regard to letter case, as the unit does; a value the unit
// would not take is not answered.
namespace {
bool is(const QString &s, const char *t) { return s.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; }

std::optional<int> number(const QString &s, int lo, int hi)
{
    bool ok = false;
    // toInt fails on non-numeric or empty text, and both bounds are inclusive.
    const int v = s.toInt(&ok);
    if (!ok || v < lo || v > hi)
        return std::nullopt;
    return v;
}

// Indexed like SimSequenceStep::units: 0 us, 1 ms, 2 s.
const char *kUnitLetters[] = {"U", "M", "S"};
} // namespace

std::optional<QString> SimUnit::answerSequenceCommand(int module, const QString &command)
{
    if (!command.startsWith(QLatin1String(":SEQ:"), Qt::CaseInsensitive))
        return std::nullopt;
    // operator[] creates an empty sequence the first time a slave is addressed.
    SimSequence &s = module == 0 ? sequence : slaveSequences[module];
    const QString rest = command.mid(5);
    const qsizetype colon = rest.indexOf(u':');
    const bool query = rest.endsWith(u'?');
    // ":SEQ:STEP:5" gives key "STEP" and value "5"; ":SEQ:STEPS?" gives key "STEPS". A query's key
    // keeps any colons, so ":SEQ:X:Y?" has key "X:Y" and matches nothing.
    const QString key = query ? rest.chopped(1) : colon < 0 ? rest : rest.left(colon);
    const QString value = colon < 0 ? QString() : rest.mid(colon + 1);
    // The selected step is created on first access, even by a query or a command that does not
    // touch it.
    SimSequenceStep &step = s.steps[s.selectedStep];
    const QString ok = refuseSettingsReply();

    if (query) {
        if (is(key, "STEPS"))
            return QString::number(s.noOfSteps);
        if (is(key, "DIRECTION"))
            return QString::number(s.direction);
        // Continuous mode reads as 0 cycles.
        if (is(key, "CYCLES"))
            return QString::number(s.continuous ? 0 : s.cycles);
        if (is(key, "STATE")) {
            // A state stored as text holds every switch; one the HID opcodes stored since holds the first only.
            const auto it = s.stepStates.find(s.selectedStep);
            // The stored text is returned only while its first port still equals switchTo: "3:5"
            // reads back while switchTo is 3, but once it becomes 4 the answer is just "4".
            if (it != s.stepStates.end() && it->second.section(u':', 0, 0).toInt() == step.switchTo)
                return it->second;
            return QString::number(step.switchTo);
        }
        if (is(key, "DWELLTIME"))
            return QString::number(step.dwell);
        // Units outside 0..2 read as "U".
        if (is(key, "DWELLUNITS"))
            return QLatin1String(kUnitLetters[step.units >= 0 && step.units <= 2 ? step.units : 0]);
        return std::nullopt;
    }
    if (is(key, "MODE")) {
        if (is(value, "ON") || is(value, "OFF")) {
            s.running = is(value, "ON");
            return ok;
        }
        return std::nullopt;
    }
    if (is(key, "STEPS")) {
        if (const auto n = number(value, 0, 100)) {
            s.noOfSteps = *n;
            return ok;
        }
        return std::nullopt;
    }
    if (is(key, "DIRECTION")) {
        if (const auto n = number(value, 0, 2)) {
            s.direction = *n;
            return ok;
        }
        return std::nullopt;
    }
    if (is(key, "CYCLES")) {
        if (const auto n = number(value, 0, 65535)) {
            s.cycles = *n;
            // Zero cycles turns continuous mode on, and any other count turns it off.
            s.continuous = *n == 0 ? 1 : 0;
            return ok;
        }
        return std::nullopt;
    }
    if (is(key, "STEP")) {
        // Steps are numbered 0..99, while STEPS takes up to 100.
        if (const auto n = number(value, 0, 99)) {
            s.selectedStep = *n;
            return ok;
        }
        return std::nullopt;
    }
    if (is(key, "DWELLTIME")) {
        if (const auto n = number(value, 0, 65535)) {
            step.dwell = *n;
            return ok;
        }
        return std::nullopt;
    }
    if (is(key, "DWELLUNITS")) {
        for (int u = 0; u < 3; ++u)
            if (is(value, kUnitLetters[u])) {
                step.units = u;
                return ok;
            }
        return std::nullopt;
    }
    if (is(key, "STATE")) {
        // Every ":"-separated port must be 0..16, or nothing is stored. "3:5" stores the text
        // "3:5" and switchTo 3, and an empty value fails.
        const QStringList parts = value.split(u':');
        for (const QString &p : parts)
            if (!number(p, 0, 16))
                return std::nullopt;
        s.stepStates[s.selectedStep] = value;
        step.switchTo = parts.front().toInt();
        return ok;
    }
    return std::nullopt;
}

/*
 * Simulates how the unit answers one HID output report. receive logs the report, with text for
 * opcode 42 and the password masked, then dispatches on the opcode in byte 1 to build an answer
 * that echoes the opcode, handing the sequence and network opcodes to answerSequence and
 * answerNetwork. A nullopt result means the unit stays quiet, which covers the silent knobs, wrong
 * guard bytes, unknown items and text Ansi cannot encode. The helpers run under the lock receive
 * takes.
 */
#include "sim/SimHidFront.h"

#include "devicelink/HidProtocol.h"
#include "platform/Ansi.h"

#include <QStringList>
#include <algorithm>

using namespace HidProtocol;

namespace {
// Text into the answer from byte `from` on, at most up to byte 64.
bool putText(HidReport &in, int from, const QString &text)
{
    // Text Ansi cannot encode makes the whole answer fail; text longer than the report is cut at
    // byte 64.
    const std::optional<QByteArray> b = Ansi::encode(text);
    if (!b)
        return false;
    for (qsizetype i = 0; i < b->size() && from + i < 65; ++i)
        in[size_t(from + i)] = uint8_t(b->at(i));
    return true;
}
} // namespace

QString SimHidFront::commandText(const HidReport &out)
{
    int n = 0;
    // The command runs to the first zero or the report's end, so it has at most 63 characters.
    while (2 + n < 65 && out[size_t(2 + n)] != 0)
        ++n;
    return Ansi::decode(out.data() + 2, n);
}

QByteArray SimHidFront::transcript(const HidReport &out)
{
    QByteArray b(reinterpret_cast<const char *>(out.data()), int(out.size()));
    // Every nonzero byte from 4 on becomes '*', keeping the zeros, so the password's length still
    // shows; byte 3, the length, is kept as it is.
    if (out[1] == NetworkStore && out[2] == NetPassword)
        for (int i = 4; i < 65; ++i)
            if (b[i] != 0)
                b[i] = '*';
    return b;
}

HidReport SimHidFront::strayReport(uint8_t notOpcode)
{
    HidReport r;
    r.fill(122);
    r[0] = 0;
    // 0xEE unless that is the excluded opcode, then 0xEF.
    r[1] = notOpcode == 0xEE ? 0xEF : 0xEE;
    return r;
}

std::optional<HidReport> SimHidFront::receive(SimUnit &u, const HidReport &out, const SimHidKnobs &knobs)
{
    auto l = u.lock();
    const uint8_t op = out[1];
    // Logging comes before the silent checks, so a silent unit still records what it was sent.
    u.record(SimTransport::Hid, op == TextCommand ? commandText(out) : QString(), transcript(out));
    if (u.knobs.silent || u.knobs.silentOpcodes.count(op))
        return std::nullopt;

    HidReport in{};
    in[1] = op;
    switch (op) {
    // Opcodes 0 to 4 set the SP4T state to the opcode and echo it: opcode 3 leaves state 3 and
    // answers 3 in byte 2.
    case 0: case 1: case 2: case 3: case 4:
        u.sp4tState = op;
        in[2] = op;
        return in;
    case GetSP4TState:
        in[2] = uint8_t(u.sp4tState);
        return in;
    case EepromWrite: {
        // Byte 2 must be the guard and byte 4 the count 1; byte 3 picks the address and byte 5 is
        // the value. Only two addresses are writable.
        if (out[2] != kEepromWriteGuard || out[4] != 1)
            return std::nullopt;
        if (out[3] == kEepromUnitAddress)
            u.unitAddress = out[5];
        else if (out[3] == kEepromLastByte)
            u.eepromLastByte = out[5];
        else
            return std::nullopt;
        // The write still lands, then the unit stays silent from here on.
        if (u.knobs.silentFromEepromWrite) {
            u.knobs.silent = true;
            return std::nullopt;
        }
        // A negative eepromWriteAnswer echoes the written value; any other value is answered as it
        // is.
        in[2] = u.knobs.eepromWriteAnswer < 0 ? out[5] : uint8_t(u.knobs.eepromWriteAnswer);
        return in;
    }
    case EepromRead:
        // A read puts the address in byte 2 and the count in byte 3, one place earlier than a
        // write.
        if (out[3] != 1)
            return std::nullopt;
        if (out[2] == kEepromUnitAddress)
            in[2] = uint8_t(u.unitAddress);
        else if (out[2] == kEepromLastByte)
            in[2] = uint8_t(u.eepromLastByte);
        else
            return std::nullopt;
        return in;
    case HidProtocol::ModelName:
        if (!putText(in, 2, u.master().modelName))
            return std::nullopt;
        return in;
    case SerialNumber:
        if (!putText(in, 2, u.master().serialNumber))
            return std::nullopt;
        return in;
    case TextCommand: {
        const std::optional<QString> reply = u.answerText(commandText(out));
        if (!reply || !putText(in, 2, *reply))
            return std::nullopt;
        return in;
    }
    case Firmware:
        in[2] = uint8_t(u.firmwareNumber);
        in[3] = uint8_t(u.idByte);
        in[4] = uint8_t(u.identity2);
        in[5] = uint8_t(u.identity3);
        // At most four ID bytes go into bytes 6 to 9; a shorter ID leaves zeros.
        for (qsizetype i = 0; i < u.firmwareId.size() && i < 4; ++i)
            in[size_t(6 + i)] = uint8_t(u.firmwareId[i]);
        return in;
    case Reset:
        // All three guard bytes must match; byte 5 equal to the boot-loader guard selects
        // boot-loader mode, any other value clears it.
        if (out[2] != kResetGuard[0] || out[3] != kResetGuard[1] || out[4] != kResetGuard[2])
            return std::nullopt;
        u.bootLoaderMode = out[5] == kBootLoaderGuard;
        ++u.resets;
        return in;
    case SequenceStore:
    case SequenceRead:
        return answerSequence(u, out);
    case NetworkStore:
    case NetworkRead:
    case MacAddress:
    case CurrentConfig:
        return answerNetwork(u, out, knobs);
    default:
        return std::nullopt;
    }
}

// Opcode 204 stores one item of the stored sequence, 205 reads one back.
std::optional<HidReport> SimHidFront::answerSequence(SimUnit &u, const HidReport &out)
{
    SimSequence &s = u.sequence;
    HidReport in{};
    in[1] = out[1];
    if (out[1] == SequenceStore) {
        switch (out[2]) {
        case SeqNoOfSteps: s.noOfSteps = out[3]; break;
        // Byte 3 is the step index, byte 4 the switch, bytes 5 and 6 a big-endian dwell (0x01 0x2C
        // gives 300), byte 7 the units.
        case SeqStep: s.steps[out[3]] = {out[4], out[5] << 8 | out[6], out[7]}; break;
        case SeqDirection: s.direction = out[3]; break;
        case SeqContinuous: s.continuous = out[3]; break;
        case SeqNoOfCycles: s.cycles = out[3] << 8 | out[4]; break;
        case SeqRun:
            // Only 0 and 1 run or stop the sequence; any other value gets no answer.
            if (out[3] > 1)
                return std::nullopt;
            s.running = out[3] == 1;
            break;
        default: return std::nullopt;
        }
        return in;
    }
    switch (out[2]) {
    case SeqNoOfSteps: in[2] = uint8_t(s.noOfSteps); break;
    case SeqStep: {
        const auto it = s.steps.find(out[3]);
        // A step never stored reads as a default step rather than going unanswered.
        const SimSequenceStep step = it == s.steps.end() ? SimSequenceStep{} : it->second;
        in[2] = uint8_t(step.switchTo);
        in[3] = uint8_t(step.dwell >> 8);
        in[4] = uint8_t(step.dwell);
        in[5] = uint8_t(step.units);
        break;
    }
    case SeqDirection: in[2] = uint8_t(s.direction); break;
    case SeqContinuous: in[2] = uint8_t(s.continuous); break;
    case SeqNoOfCycles:
        in[2] = uint8_t(s.cycles >> 8);
        in[3] = uint8_t(s.cycles);
        break;
    default: return std::nullopt;
    }
    return in;
}

namespace {
void putOctets(HidReport &in, int from, const QString &dotted)
{
    const QStringList parts = dotted.split(u'.');
    // Missing parts leave zeros, and a part that is not a number becomes 0.
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        in[size_t(from + i)] = uint8_t(parts[i].toInt());
}

QString octetsAt(const HidReport &out, int from)
{
    return QStringLiteral("%1.%2.%3.%4").arg(out[size_t(from)]).arg(out[size_t(from + 1)]).arg(out[size_t(from + 2)]).arg(out[size_t(from + 3)]);
}

// Each lookup returns the field for an item code or nullptr, so answerNetwork can try each kind of
// setting in turn.
QString *octetField(SimNetwork &n, uint8_t item)
{
    switch (item) {
    case NetIPAddress: return &n.ipAddress;
    case NetSubnetMask: return &n.subnetMask;
    case NetGateway: return &n.gateway;
    default: return nullptr;
    }
}

int *portField(SimNetwork &n, uint8_t item)
{
    switch (item) {
    case NetHttpPort: return &n.httpPort;
    case NetTelnetPort: return &n.telnetPort;
    case NetSshPort: return &n.sshPort;
    default: return nullptr;
    }
}

bool *flagField(SimNetwork &n, uint8_t item)
{
    switch (item) {
    case NetUsePassword: return &n.passwordRequired;
    case NetUseDhcp: return &n.useDhcp;
    default: return nullptr;
    }
}

QString *textField(SimNetwork &n, uint8_t item)
{
    switch (item) {
    case NetPassword: return &n.password;
    case NetSshLoginName: return &n.sshLoginName;
    case NetDhcpHostName: return &n.dhcpHostName;
    default: return nullptr;
    }
}
} // namespace

// Opcode 250 stores one network setting, 251 reads one; 252 is the MAC address
// and 253 the configuration in use.
std::optional<HidReport> SimHidFront::answerNetwork(SimUnit &u, const HidReport &out, const SimHidKnobs &knobs)
{
    SimNetwork &n = u.network;
    HidReport in{};
    in[1] = out[1];
    if (out[1] == MacAddress) {
        for (size_t i = 0; i < 6; ++i)
            in[2 + i] = n.mac[i];
        return in;
    }
    if (out[1] == CurrentConfig) {
        // Three dotted addresses of four bytes each, at bytes 2, 6 and 10.
        putOctets(in, 2, n.currentIp);
        putOctets(in, 6, n.currentMask);
        putOctets(in, 10, n.currentGateway);
        return in;
    }
    const uint8_t item = out[2];
    const bool store = out[1] == NetworkStore;
    // The item code decides the kind of setting; an item none of the lookups knows gets no answer.
    if (QString *f = octetField(n, item)) {
        if (store)
            *f = octetsAt(out, 3);
        else
            putOctets(in, 2, *f);
    } else if (int *p = portField(n, item)) {
        if (store) {
            *p = out[3] << 8 | out[4];
        } else {
            // Ports go out big-endian: 8080 answers 0x1F 0x90.
            in[2] = uint8_t(*p >> 8);
            in[3] = uint8_t(*p);
        }
    } else if (bool *b = flagField(n, item)) {
        if (store) {
            // Flags take only 0 or 1.
            if (out[3] > 1)
                return std::nullopt;
            *b = out[3] == 1;
        } else {
            in[2] = *b ? 1 : 0;
        }
    } else if (QString *t = textField(n, item)) {
        if (store) {
            // Byte 3 is the length and the text starts at byte 4, so 61 characters reach byte 64,
            // the report's last.
            if (out[3] > 61)
                return std::nullopt;
            *t = Ansi::decode(out.data() + 4, out[3]);
        } else {
            const std::optional<QByteArray> b = Ansi::encode(*t);
            if (!b)
                return std::nullopt;
            // The count in byte 2 is capped at 62 because text from byte 3 fills at most to byte
            // 64; textCountAbove62 claims 63 whatever was sent.
            in[2] = uint8_t(knobs.textCountAbove62 ? 63 : std::min<qsizetype>(b->size(), 62));
            for (qsizetype i = 0; i < b->size() && 3 + i < 65; ++i)
                in[size_t(3 + i)] = uint8_t(b->at(i));
        }
    } else {
        return std::nullopt;
    }
    return in;
}

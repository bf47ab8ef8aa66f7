#include "sim/SimHidFront.h"

#include "devicelink/HidProtocol.h"
#include "platform/Ansi.h"

using namespace HidProtocol;

namespace {
// Text into the answer from byte `from` on, at most up to byte 64.
bool putText(HidReport &in, int from, const QString &text)
{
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
    while (2 + n < 65 && out[size_t(2 + n)] != 0)
        ++n;
    return Ansi::decode(out.data() + 2, n);
}

QByteArray SimHidFront::transcript(const HidReport &out)
{
    QByteArray b(reinterpret_cast<const char *>(out.data()), int(out.size()));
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
    r[1] = notOpcode == 0xEE ? 0xEF : 0xEE;
    return r;
}

std::optional<HidReport> SimHidFront::receive(SimUnit &u, const HidReport &out, const SimHidKnobs &knobs)
{
    auto l = u.lock();
    const uint8_t op = out[1];
    u.record(SimTransport::Hid, op == TextCommand ? commandText(out) : QString(), transcript(out));
    if (u.knobs.silent)
        return std::nullopt;

    HidReport in{};
    in[1] = op;
    switch (op) {
    case 0: case 1: case 2: case 3: case 4:
        u.sp4tState = op;
        in[2] = op;
        return in;
    case GetSP4TState:
        in[2] = uint8_t(u.sp4tState);
        return in;
    case EepromWrite: {
        if (out[2] != kEepromWriteGuard || out[4] != 1)
            return std::nullopt;
        if (out[3] == kEepromUnitAddress)
            u.unitAddress = out[5];
        else if (out[3] == kEepromLastByte)
            u.eepromLastByte = out[5];
        else
            return std::nullopt;
        in[2] = out[5];
        return in;
    }
    case EepromRead:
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
        for (qsizetype i = 0; i < u.firmwareId.size() && i < 4; ++i)
            in[size_t(6 + i)] = uint8_t(u.firmwareId[i]);
        return in;
    case Reset:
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

std::optional<HidReport> SimHidFront::answerSequence(SimUnit &, const HidReport &)
{
    return std::nullopt;
}

std::optional<HidReport> SimHidFront::answerNetwork(SimUnit &, const HidReport &, const SimHidKnobs &)
{
    return std::nullopt;
}

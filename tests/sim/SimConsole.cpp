#include "sim/SimConsole.h"

#include <cstdio>
#include <vector>

const char *SimConsole::transportName(SimTransport t)
{
    switch (t) {
    case SimTransport::Hid: return "USB";
    case SimTransport::Http: return "HTTP";
    case SimTransport::Telnet: return "Telnet";
    case SimTransport::Ssh: return "SSH";
    case SimTransport::Udp: return "search";
    }
    return "?";
}

namespace {
// A USB report: byte 0 the report ID, byte 1 the opcode.
bool isReport(const SimRecord &r) { return r.transport == SimTransport::Hid && r.bytes.size() > 1; }

// What the unit was sent: the text, or a report without text by its bytes
// (after its opcode, unless the line shows the opcode already).
QByteArray shown(const SimRecord &r, bool opcodeShown)
{
    if (isReport(r) && r.text.isEmpty()) {
        qsizetype end = r.bytes.size();
        while (end > 2 && r.bytes[end - 1] == '\0')
            --end;
        const QByteArray hex = r.bytes.mid(1, end - 1).toHex(' ');
        return opcodeShown ? hex : "op " + QByteArray::number(uint8_t(r.bytes[1])) + ": " + hex;
    }
    QString text = r.text;
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    return text.toLocal8Bit();
}
} // namespace

QByteArray SimConsole::line(const SimRecord &r, bool withTransport, bool withArrival)
{
    if (withArrival)
        return QByteArray::number(double(r.atNs) / 1e6, 'f', 3) + " op " +
               QByteArray::number(isReport(r) ? int(uint8_t(r.bytes[1])) : -1) + ' ' + shown(r, true);
    if (withTransport)
        return QByteArray(transportName(r.transport)).leftJustified(6) + ' ' + shown(r, false);
    return shown(r, false);
}

void SimConsole::printReceived(SimUnit &unit, bool withTransport, bool withArrival)
{
    std::vector<SimRecord> got;
    {
        auto l = unit.lock();
        got.swap(unit.log);
    }
    for (const SimRecord &r : got)
        std::printf("%s\n", line(r, withTransport, withArrival).constData());
    if (!got.empty())
        std::fflush(stdout);
}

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

void SimConsole::printReceived(SimUnit &unit, bool withTransport, bool withArrival)
{
    std::vector<SimRecord> got;
    {
        auto l = unit.lock();
        got.swap(unit.log);
    }
    for (const SimRecord &r : got) {
        QString text = r.text;
        for (QChar &c : text)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                c = u'?';
        if (withArrival)
            std::printf("%.3f op %d %s\n", double(r.atNs) / 1e6, r.transport == SimTransport::Hid && r.bytes.size() > 1 ? int(uint8_t(r.bytes[1])) : -1,
                        text.toLocal8Bit().constData());
        else if (withTransport)
            std::printf("%-6s %s\n", transportName(r.transport), text.toLocal8Bit().constData());
        else
            std::printf("%s\n", text.toLocal8Bit().constData());
    }
    if (!got.empty())
        std::fflush(stdout);
}

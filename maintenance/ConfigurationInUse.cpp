/*
 * Reads the unit's configuration in use and its MAC address through the window's network settings
 * link, and writes them into four labels. refresh() reads once. configurationPoll() repeats the
 * read, reconnecting USB first when asked, and shows the last answered read. Each read is judged
 * by lastReadAnswered() right after it, and an unanswered read leaves its labels empty.
 */
#include "maintenance/ConfigurationInUse.h"

#include "devicelink/NetworkSettingsLink.h"
#include "devicelink/USB_Control.h"
#include "host/WindowHost.h"
#include "maintenance/EthernetFormContext.h"
#include "maintenance/EthernetSettings.h"
#include "platform/Sleeper.h"
#include "platform/gui/WaitCursor.h"

#include <QLabel>

using S = EthernetSettings;

namespace {
// Formats four consecutive values as dotted text: {10,0,100,100} gives 10.0.100.100. The pointer
// must reach at least four values.
QString dotted(const int16_t *o)
{
    return QStringLiteral("%1.%2.%3.%4").arg(o[0]).arg(o[1]).arg(o[2]).arg(o[3]);
}
} // namespace

ConfigurationInUse::ConfigurationInUse(WindowHost &host, EthernetFormContext &context, const Controls &controls)
    : host_(host), context_(context), IPLabel(controls.address), MaskLabel(controls.mask), NGLabel(controls.gateway),
      MACLabel(controls.mac)
{
}

void ConfigurationInUse::Command4_Click()
{
    if (context_.demo())
        return;
    refresh();
}

void ConfigurationInUse::showCurrent(const std::optional<std::array<int16_t, 12>> &c)
{
    // The twelve values hold the address, the mask and the gateway, four each, so offsets 0, 4 and
    // 8 pick the groups. With no value, all three labels are cleared.
    IPLabel->setText(c ? dotted(c->data()) : QString());
    MaskLabel->setText(c ? dotted(c->data() + 4) : QString());
    NGLabel->setText(c ? dotted(c->data() + 8) : QString());
}

void ConfigurationInUse::showMac()
{
    int16_t m[6] = {0, 0, 0, 0, 0, 0};
    NetworkSettingsLink &l = context_.link();
    l.GetEthernet_MACAddress(m[0], m[1], m[2], m[3], m[4], m[5]);
    if (!l.lastReadAnswered()) {
        MACLabel->setText(QString());
        return;
    }
    QStringList parts;
    // Each of the six bytes becomes two hex digits, and the six are joined with '-'.
    for (int16_t v : m)
        parts << S::byteToHex2(v);
    MACLabel->setText(parts.join(u'-'));
}

void ConfigurationInUse::refresh()
{
    std::array<int16_t, 12> c{};
    NetworkSettingsLink &l = context_.link();
    l.GetEthernet_CurrentConfig(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
    showCurrent(l.lastReadAnswered() ? std::optional(c) : std::nullopt);
    showMac();
}

// Up to 16 reads, 300 ms apart, until the address in use has a fourth octet
// other than 0. After a USB reset the unit comes back as a new device, so the
// link is connected again by its serial number before each read. Only values
// actually read are shown.
void ConfigurationInUse::configurationPoll(bool reconnectUsb)
{
    WaitCursor wait;
    // After this disconnect, each pass reconnects by the master's serial number. A pass whose
    // Connect returns 0 skips its read.
    if (reconnectUsb)
        host_.USB_Main().Disconnect();
    std::optional<std::array<int16_t, 12>> last;
    for (int i = 0; i < kPollReads; ++i) {
        Sleeper::get().sleepMs(kPollWaitMs);
        if (reconnectUsb && host_.USB_Main().Connect(host_.state().MasterSN) == 0)
            continue;
        std::array<int16_t, 12> c{};
        NetworkSettingsLink &l = context_.link();
        l.GetEthernet_CurrentConfig(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
        if (!l.lastReadAnswered())
            continue;
        last = c;
        // A fourth octet other than 0 ends the poll early. Otherwise all 16 passes run, about 4.8
        // s of waiting.
        if (c[3] != 0)
            break;
    }
    showCurrent(last);
    showMac();
}

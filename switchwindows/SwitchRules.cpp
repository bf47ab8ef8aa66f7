/*
 * Pure rules that turn a variant and a selected index into a position plan, and read the unit's
 * replies, firmware text, serial list and address box into values a window acts on. Nothing here
 * touches a control or a link: the window or SwitchUnit reads a control or a reply, passes it in,
 * and applies what comes back.
 */
#include "switchwindows/SwitchRules.h"

#include "model/CommandLanguage.h"
#include "model/LinkModes.h"
#include "platform/Numbers.h"

#include <QStringList>

namespace SwitchRules {

namespace {
// The Ethernet position operation sets ports 1 to 4 (and 0, Disconnect).
constexpr int kEthernetHighestPort = 4;
} // namespace

PositionPlan planPosition(const SwitchVariant &v, int index)
{
    // An index the variant does not handle returns every field at its default, so callers must
    // check handled before using port or index.
    PositionPlan p;
    const auto handled = v.handledIndex(index);
    if (!handled)
        return p;
    p.handled = true;
    p.index = *handled;
    p.port = v.portOf(*handled);
    p.usbCommand = v.usbCommand(*handled);
    // The port number doubles as the value for both links. For example, port 3 gives usbValue 3
    // and ethernetValue 3, and the reach check below passes.
    p.usbValue = int16_t(p.port);
    p.ethernetValue = int16_t(p.port);
    // Port 5 or above fails here, so SwitchUnit reports it out of reach over Ethernet instead of
    // sending it.
    p.reachesOverEthernet = p.ethernetValue >= 0 && p.ethernetValue <= kEthernetHighestPort;
    p.markColour = p.port == 0 ? v.disconnectColour : SwitchColours::kMarkedPort;
    return p;
}

bool countsDemoClick(const SwitchVariant &v, int index, bool switchDemo, uint32_t buttonColour)
{
    // Even with captions to spare, index 9 and above never count. A button already in the
    // marked-port colour is not counted again.
    return v.countsDemoClicks && switchDemo && index >= 0 && index < int(v.captions.size()) && index < 9 &&
           buttonColour != SwitchColours::kMarkedPort;
}

bool textPositionAccepted(bool answered, const QString &reply)
{
    // A reply with no leading number reads as 0, so it is rejected just like a reply of "0".
    return answered && !CommandLanguage::isIllegalReply(reply) && Numbers::leadingNumber(reply) != 0;
}

bool typedPositionAccepted(int16_t status) { return status > 0; }

int stateValue(const QString &reply)
{
    // A value no window has a button for when it does not fit.
    const auto v = Numbers::roundHalfEven(Numbers::leadingNumber(reply), -32768, 32767);
    // Only the range passed to roundHalfEven limits this: "2.5" gives 2, while "70000" falls
    // outside and gives -32768.
    return v ? int(*v) : -32768;
}

PortReading readPortReply(const QString &reply)
{
    PortReading r;
    const Numbers::Reading n = Numbers::read(reply);
    if (!n.found)
        return r;
    // Any negative number is the unit's failure, whether it fits a mask or
    // not ("-99999"); a whole number below 0 once rounded half to even.
    if (n.value < -0.5) {
        r.kind = PortReading::Kind::Failed;
        return r;
    }
    const auto v = Numbers::toInt16(n.value);
    if (!v)
        return r;
    r.kind = PortReading::Kind::Mask;
    r.mask = *v;
    return r;
}

bool readsCounters(const QString &fw)
{
    if (fw.isEmpty())
        return false;
    // Compared by UTF-16 code unit. Any letter above 'C', lowercase included, reads counters. "C5"
    // reads them, while "C2", "CX" and "B9" do not.
    const char16_t first = fw[0].unicode();
    if (first > u'C')
        return true;
    if (first != u'C' || fw.size() < 2)
        return false;
    const char16_t second = fw[1].unicode();
    return second >= u'0' && second <= u'9' && second - u'0' > 2;
}

std::optional<QString> serialAfterRecovery(const QString &serialList)
{
    const QStringList serials = serialList.split(u' ', Qt::SkipEmptyParts);
    // Empty parts are dropped, so repeated blanks add no empty serial. The damaged serial anywhere
    // in the list blocks a replacement.
    if (serials.isEmpty() || serials.contains(CommandLanguage::kDamagedFirmwareSerial))
        return std::nullopt;
    return serials.front();
}

// Ordinal comparison: "A2" and also "A10" sort below "A3", because '1' precedes '3'.
bool pcControlOnly(const QString &firmwareText) { return firmwareText.compare(QLatin1String("A3")) < 0; }

std::optional<int16_t> addressFromBox(const QString &text)
{
    const double v = Numbers::leadingNumber(text);
    // The negated test also rejects NaN. "255.4" gives 255, and "0.4" is refused before any
    // rounding.
    if (!(v >= 1 && v <= 255))
        return std::nullopt;
    const auto a = Numbers::roundHalfEven(v, 1, 255);
    if (!a)
        return std::nullopt;
    return int16_t(*a);
}

QString ethernetCaption(int16_t protocol, const QString &ip, const QString &httpPort, const QString &telnetPort,
                        int32_t sshPort)
{
    QString text;
    // Any protocol other than Telnet or Ssh gets the HTTP caption.
    if (protocol == EthProtocols::Telnet)
        text = QStringLiteral("Ethernet Control - Telnet - ") + ip + u':' + telnetPort;
    else if (protocol == EthProtocols::Ssh)
        text = QStringLiteral("Ethernet Control - SSH - ") + ip + u':' + QString::number(sshPort);
    else
        text = QStringLiteral("Ethernet Control - HTTP - ") + ip + u':' + httpPort;
    return QStringLiteral("   ") + text + QStringLiteral("   ");
}

QString demoSuffix() { return QStringLiteral("           (Demo Mode)"); }

} // namespace SwitchRules

/*
 * Checks the boxes of the network settings window when "Save" is pressed and turns them into the
 * stores sent to the unit. Each box's leading number comes from Numbers::read through number().
 * Range tests then build on it, and rounded() gives the value that is stored. checkNumbers,
 * checkHostName and checkTexts each return the first refusal they meet. firstStores and
 * laterStores build their stores through Plan, which skips unknown fields. checkTexts runs both
 * planners, so it judges exactly the texts that would be stored.
 */
#include "maintenance/EthernetSettings.h"

#include "devicelink/EthernetChecks.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"

#include <cmath>

using Icon = Dialogs::Icon;

// These names appear in refusals, as "Illegal " plus the name and in incomplete(). FieldCount
// gives an empty string.
QString EthernetSettings::fieldName(Field f)
{
    switch (f) {
    case HostName: return QStringLiteral("Host Name");
    case IPAddress: return QStringLiteral("IP Address");
    case SubnetMask: return QStringLiteral("Subnet Mask");
    case NetworkGateway: return QStringLiteral("Network Gateway");
    case HttpPort: return QStringLiteral("HTTP Port");
    case TelnetPort: return QStringLiteral("Telnet Port");
    case SshPort: return QStringLiteral("SSH Port");
    case SshLoginName: return QStringLiteral("SSH Username");
    case UsePassword: return QStringLiteral("Password requirement");
    case Password: return QStringLiteral("Password");
    case UseDhcp: return QStringLiteral("DHCP setting");
    case FieldCount: break;
    }
    return QString();
}

std::optional<double> EthernetSettings::number(const QString &box)
{
    const Numbers::Reading r = Numbers::read(box);
    if (!r.found)
        return std::nullopt;
    return r.number();
}

// Rounding is half to even, so "2.5" is stored as 2 and "3.5" as 4. A box with no number, or a
// failed rounding, gives 0.
int32_t EthernetSettings::rounded(const QString &box)
{
    // Only called for numbers that passed their range check.
    return int32_t(Numbers::roundHalfEven(number(box).value_or(0), INT32_MIN, INT32_MAX).value_or(0));
}

namespace {
// A box that holds no number is out of every range: read as 0 it would be
// stored as 0, and a unit given the address or mask 0.0.0.0 can no longer be
// reached.
bool within(const QString &box, double lo, double hi)
{
    const std::optional<double> v = EthernetSettings::number(box);
    return v && std::isfinite(*v) && *v >= lo && *v <= hi;
}

bool portOk(const QString &box)
{
    // A box passing the range can still round onto a refused value: "4950.4" is within 1..65535
    // but rounds to 4950.
    if (!within(box, 1, 65535))
        return false;
    // The port stored is the rounded number: judge that one too.
    const int32_t v = EthernetSettings::rounded(box);
    return v >= 1 && v <= 65535 && v != 4950 && v != 4951;
}
} // namespace

QString EthernetSettings::incomplete(Field group)
{
    return QStringLiteral("Incomplete %1 - fill in all four boxes").arg(fieldName(group));
}

std::optional<EthernetSettings::Refusal> EthernetSettings::checkNumbers(const Boxes &b)
{
    static const Field groups[3] = {IPAddress, SubnetMask, NetworkGateway};
    static const char *const messages[3] = {"Illegal IP Address", "Illegal Subnet Mask", "Illegal Network Gateway"};
    // Box i belongs to group i/4: boxes 0–3 are the address, 4–7 the mask and 8–11 the gateway, so
    // i = 6 is in SubnetMask. Unknown groups are skipped, and the first bad box in index order
    // decides the message.
    for (int i = 0; i < 12; ++i) {
        const Field g = groups[i / 4];
        if (!b.known[g])
            continue;
        // An empty box would be stored as 0: a group that the user began to
        // fill after a failed read would go to the unit as, say, 10.0.0.0.
        if (b.octets[size_t(i)].trimmed().isEmpty())
            return Refusal{incomplete(g), Icon::Critical};
        if (!within(b.octets[size_t(i)], 0, 255))
            return Refusal{QString::fromLatin1(messages[i / 4]), Icon::Critical};
    }
    // The HTTP range is judged before the Telnet rule. An out-of-range HTTP port is therefore
    // refused as Critical before any Telnet refusal. HTTP is then judged again with the other
    // ports' rule, as Information.
    if (b.known[HttpPort] && !within(b.httpPort, 1, 65535))
        return Refusal{QStringLiteral("Illegal TCP/IP Port"), Icon::Critical};
    if (b.known[TelnetPort] && !portOk(b.telnetPort))
        return Refusal{QStringLiteral("Illegal Telnet Port Value"), Icon::Information};
    if (b.known[HttpPort] && !portOk(b.httpPort))
        return Refusal{QStringLiteral("Illegal Http Port Value"), Icon::Information};
    if (b.known[SshPort] && !portOk(b.sshPort))
        return Refusal{QStringLiteral("Illegal SSH Port"), Icon::Information};
    return std::nullopt;
}

std::optional<EthernetSettings::Refusal> EthernetSettings::checkHostName(const Boxes &b, const Identity &id)
{
    // Nothing is checked unless the identity is extended, the name box is shown and the name is
    // known.
    if (!id.extended() || !b.hostNameVisible || !b.known[HostName])
        return std::nullopt;
    // An empty name yields the null character, which is below 'A' and is refused. Only the first
    // letter counts, in either case: "host" passes, "1host" does not.
    const QChar first = b.hostName.isEmpty() ? QChar() : b.hostName[0].toUpper();
    if (first < u'A' || first > u'Z')
        return Refusal{QStringLiteral("Illegal DHCP Host Name"), Icon::Information};
    return std::nullopt;
}

namespace {
// Refuses ";", C0 controls, DEL and 0x80–0x9F, then requires the link's own encoder to accept the
// text: EthernetChecks::lineBytes over Ethernet, Ansi::encode otherwise.
bool carried(const QString &text, bool ethernet)
{
    if (text.contains(u';'))
        return false;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            return false;
    if (ethernet)
        return EthernetChecks::lineBytes(text).has_value();
    return Ansi::encode(text).has_value();
}
} // namespace

std::optional<EthernetSettings::Refusal> EthernetSettings::checkTexts(const Boxes &b, const Identity &id, bool ethernet)
{
    // The stores the plans below make (the later ones with the identity of
    // the checks: the texts they carry do not depend on it).
    std::vector<Store> all = firstStores(b, id);
    const std::vector<Store> later = laterStores(b, id);
    all.insert(all.end(), later.begin(), later.end());
    for (const Store &s : all)
        if ((s.field == HostName || s.field == SshLoginName || s.field == Password) && !carried(s.text, ethernet))
            return Refusal{QStringLiteral("Illegal ") + fieldName(s.field), Icon::Information};
    return std::nullopt;
}

namespace {
// The stores of one plan: each known field's store, built only then; the
// unknown ones listed in `left`.
class Plan
{
public:
    // Keeps a reference to the Boxes, so a Plan must not outlive them. `left` may be null.
    Plan(const EthernetSettings::Boxes &b, std::vector<EthernetSettings::Field> *left) : b_(b), left_(left) {}
    template <typename Make> void take(EthernetSettings::Field f, Make make)
    {
        // make() runs only for a known field, so rounded() is never applied to an unknown, empty
        // box.
        if (b_.known[f])
            out.push_back(make());
        else if (left_)
            left_->push_back(f);
    }
    std::vector<EthernetSettings::Store> out;

private:
    const EthernetSettings::Boxes &b_;
    std::vector<EthernetSettings::Field> *left_;
};
} // namespace

std::vector<EthernetSettings::Store> EthernetSettings::firstStores(const Boxes &b, const Identity &atCheck,
                                                                  std::vector<Field> *left)
{
    Plan p(b, left);
    // The host name goes only to an extended identity whose firmware text does not start with
    // "X0".
    if (atCheck.extended() && !atCheck.text.startsWith(QLatin1String("X0")))
        p.take(HostName, [&] { return Store{HostName, {}, b.hostName}; });
    static const Field groups[3] = {IPAddress, SubnetMask, NetworkGateway};
    for (int g = 0; g < 3; ++g)
        p.take(groups[g], [&] {
            Store s{groups[g], {}, {}};
            // Group g takes boxes 4g to 4g+3 in order, so the gateway (g = 2) reads boxes 8–11
            // into n[0..3].
            for (int i = 0; i < 4; ++i)
                s.n[size_t(i)] = rounded(b.octets[size_t(4 * g + i)]);
            return s;
        });
    p.take(HttpPort, [&] { return Store{HttpPort, {rounded(b.httpPort)}, {}}; });
    return p.out;
}

std::vector<EthernetSettings::Store> EthernetSettings::laterStores(const Boxes &b, const Identity &atStore,
                                                                  std::vector<Field> *left)
{
    Plan p(b, left);
    if (atStore.extended())
        p.take(TelnetPort, [&] { return Store{TelnetPort, {rounded(b.telnetPort)}, {}}; });
    // The SSH port and login name go back exactly when they were read and shown.
    if (b.sshShown) {
        p.take(SshPort, [&] { return Store{SshPort, {rounded(b.sshPort)}, {}}; });
        p.take(SshLoginName, [&] { return Store{SshLoginName, {}, b.sshLoginName}; });
    }
    p.take(UsePassword, [&] { return Store{UsePassword, {b.usePassword ? 1 : 0}, {}}; });
    // The password is stored upper-cased. checkTexts checks this upper-cased text, because it
    // gathers it through laterStores.
    p.take(Password, [&] { return Store{Password, {}, Ansi::toUpper(b.password)}; });
    p.take(UseDhcp, [&] { return Store{UseDhcp, {b.useDhcp ? 1 : 0}, {}}; });
    return p.out;
}

QString EthernetSettings::byteToHex2(int16_t value)
{
    // Single digits get a leading zero: 10 gives "A", then "0A"; 255 gives "FF".
    QString s = QString::number(value, 16).toUpper();
    return s.size() == 1 ? QLatin1Char('0') + s : s;
}

QString EthernetSettings::getOctet(const QString &dotted, int index)
{
    QString rest = dotted;
    // Cuts `index` leading parts. A missing dot gives an empty string, e.g. index 2 of "10.1"
    // yields "".
    for (int i = 0; i < index; ++i) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0)
            return QString();
        rest = rest.mid(dot + 1);
    }
    if (index < 3) {
        const qsizetype dot = rest.indexOf(u'.');
        return dot < 0 ? rest : rest.left(dot);
    }
    return rest;
}

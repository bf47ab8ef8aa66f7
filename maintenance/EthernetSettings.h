#pragma once

#include "devicelink/HidProtocol.h"
#include "platform/Dialogs.h"

#include <QString>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

// The pure side of the network settings window: what its boxes hold, the
// checks of "Save" in their order, and the stores they lead to.
class EthernetSettings
{
public:
    // The settings as fields; a field whose read failed is unknown (shown
    // empty) until the user fills it, and an unknown field is neither checked
    // nor stored.
    enum Field {
        HostName, IPAddress, SubnetMask, NetworkGateway, HttpPort, TelnetPort, SshPort, SshLoginName,
        UsePassword, Password, UseDhcp, FieldCount
    };
    static QString fieldName(Field f);
    // The refusal of an address group with an empty box.
    static QString incomplete(Field group);

    struct Boxes
    {
        std::array<QString, 12> octets; // IPText(0) to IPText(11)
        QString httpPort, telnetPort, sshPort, sshLoginName, hostName, password;
        bool usePassword = false, useDhcp = false;
        bool hostNameVisible = false;
        bool sshShown = false; // the SSH port and login name were read and shown at load
        std::bitset<FieldCount> known;
    };

    // The firmware identity the two tests are made on.
    struct Identity
    {
        QString text;   // firmware text (Ethernet: GetFirmware; USB: DocFirmware)
        int idByte = 0; // USB only; 0 over Ethernet
        bool extended() const
        {
            return text.contains(QString::number(HidProtocol::kExtendedIdByte)) ||
                   idByte == HidProtocol::kExtendedIdByte;
        }
    };

    struct Refusal
    {
        QString text;
        Dialogs::Icon icon;
    };
    // The checks of the numbers: the static configuration box by box in index
    // order (a group that is stored must have all four boxes filled, each
    // with a number from 0 to 255: a box that holds no number is refused with
    // its group's message), then the ports: the HTTP port's range, then the
    // Telnet, HTTP and SSH port rules.
    static std::optional<Refusal> checkNumbers(const Boxes &b);
    // The host name's check, when the Extended network test passes and the name is shown.
    static std::optional<Refusal> checkHostName(const Boxes &b, const Identity &id);
    // Every text that would be stored must go through the link unchanged:
    // no ";" (it ends the unit's text field), no control characters, only
    // characters the link can carry (Windows-1252 on both).
    static std::optional<Refusal> checkTexts(const Boxes &b, const Identity &id, bool ethernet);

    // One store.
    struct Store
    {
        Field field;
        std::array<int32_t, 4> n{}; // octets, or n[0] a port or a flag
        QString text;
    };
    // The stores made before the firmware identity is read again (host name,
    // address, mask, gateway, HTTP port). `left`, when given, receives the
    // fields these stores would carry but that are unknown: left as they are
    // in the unit.
    static std::vector<Store> firstStores(const Boxes &b, const Identity &atCheck, std::vector<Field> *left = nullptr);
    // The stores made on the identity read again (Telnet port, SSH port and
    // login name, password flag, password, DHCP flag); `left` as above.
    static std::vector<Store> laterStores(const Boxes &b, const Identity &atStore, std::vector<Field> *left = nullptr);

    // The number in a box: its leading number; nothing when the box holds no
    // number (letters, ";", a sign alone) or one beyond what can be held.
    static std::optional<double> number(const QString &box);
    // That number rounded half to even, as stored.
    static int32_t rounded(const QString &box);
    // Two upper-case hex digits.
    static QString byteToHex2(int16_t value);
    // Octet `index` (0..3) of a dotted text: cut at its first three dots.
    static QString getOctet(const QString &dotted, int index);
};

/*
 * Tests the EthernetSettings rules for the maintenance form's Ethernet boxes. checkNumbers,
 * checkHostName and checkTexts each return an optional message with an icon for the first problem
 * they find. firstStores and laterStores turn the boxes into the ordered list of fields to write
 * to a unit. When given a vector, those two also append the fields they would store but could not,
 * because the field was never read. goodBoxes builds a form that passes every check, and each test
 * changes one or two boxes, then compares the message or the store list.
 */
#include "maintenance/EthernetSettings.h"

#include <gtest/gtest.h>

namespace {

using S = EthernetSettings;
using Icon = Dialogs::Icon;

// Boxes as a load of an extended unit leaves them: every field read.
S::Boxes goodBoxes()
{
    // Octets 0–3 are the IP address, 4–7 the subnet mask and 8–11 the network gateway, as the
    // group messages below bear out. known.set() marks every field as read, so every check and
    // store applies.
    S::Boxes b;
    const char *oct[12] = {"10", "0", "100", "100", "255", "255", "0", "0", "10", "0", "255", "250"};
    for (int i = 0; i < 12; ++i)
        b.octets[size_t(i)] = QString::fromLatin1(oct[i]);
    b.httpPort = QStringLiteral("80");
    b.telnetPort = QStringLiteral("23");
    b.sshPort = QStringLiteral("22");
    b.sshLoginName = QStringLiteral("admin");
    b.hostName = QStringLiteral("Switch1");
    b.password = QStringLiteral("secret");
    b.hostNameVisible = true;
    b.sshShown = true;
    b.known.set();
    return b;
}

// kExtended is the identity under which the plan stores every field, including the host name and
// the Telnet port, as the store tests show.
const S::Identity kExtended{QStringLiteral("B7-ID122"), 122};

struct CheckCase
{
    const char *name;
    std::function<void(S::Boxes &)> edit;
    const char *message; // "" passes
    Icon icon;
};

class SettingsCheckTest : public ::testing::TestWithParam<CheckCase>
{};

// The three checks run in this fixed order and stop at the first one that returns a message, so
// each case expects the earliest failure. The false argument to checkTexts selects the
// non-Ethernet link.
TEST_P(SettingsCheckTest, FirstFailingCheckDecides)
{
    S::Boxes b = goodBoxes();
    GetParam().edit(b);
    auto r = S::checkNumbers(b);
    if (!r)
        r = S::checkHostName(b, kExtended);
    if (!r)
        r = S::checkTexts(b, kExtended, false);
    // An empty expected message means the case must pass all three checks. r is printed only when
    // it unexpectedly holds a message.
    if (!*GetParam().message) {
        EXPECT_FALSE(r) << r->text.toStdString();
        return;
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(r->icon, GetParam().icon);
}

// An empty or blank octet of a read group is "Incomplete" and wins over an illegal octet in a
// later group. Octets are checked in index order, so octet 2 beats octet 9. An HTTP port of 0 is a
// Critical "Illegal TCP/IP Port" that beats the Telnet value. Telnet 4951 and HTTP 4950 give
// Information messages, with Telnet checked first. A host name that is empty or begins with a
// digit is refused only while visible.
INSTANTIATE_TEST_SUITE_P(
    Boxes, SettingsCheckTest,
    ::testing::Values(
        CheckCase{"AllGood", [](S::Boxes &) {}, "", Icon::None},
        // An empty box of a stored group would be stored as 0.
        CheckCase{"EmptyOctetRefusesItsGroup_Deviation", [](S::Boxes &b) { b.octets[3].clear(); },
                  "Incomplete IP Address - fill in all four boxes", Icon::Critical},
        CheckCase{"BlankOctetIsEmpty_Deviation", [](S::Boxes &b) { b.octets[10] = "  "; },
                  "Incomplete Network Gateway - fill in all four boxes", Icon::Critical},
        CheckCase{"EmptyOctetBeforeAnIllegalOne_Deviation", [](S::Boxes &b) { b.octets[4].clear(); b.octets[7] = "256"; },
                  "Incomplete Subnet Mask - fill in all four boxes", Icon::Critical},
        CheckCase{"EmptyUnreadGroupNotChecked", [](S::Boxes &b) {
                      // Clearing all four mask octets and then marking the mask unread shows that
                      // an unread group is skipped even when empty.
                      for (int i = 4; i < 8; ++i)
                          b.octets[size_t(i)].clear();
                      b.known.reset(S::SubnetMask);
                  }, "", Icon::None},
        CheckCase{"MinusOneIp", [](S::Boxes &b) { b.octets[0] = "-1"; }, "Illegal IP Address", Icon::Critical},
        CheckCase{"Mask256", [](S::Boxes &b) { b.octets[5] = "256"; }, "Illegal Subnet Mask", Icon::Critical},
        CheckCase{"GatewayAbove255", [](S::Boxes &b) { b.octets[11] = "255.5"; }, "Illegal Network Gateway",
                  Icon::Critical},
        CheckCase{"IndexOrderDecides", [](S::Boxes &b) { b.octets[9] = "300"; b.octets[2] = "300"; },
                  "Illegal IP Address", Icon::Critical},
        CheckCase{"HttpZeroBeforeOtherPorts", [](S::Boxes &b) { b.httpPort = "0"; b.telnetPort = "4951"; },
                  "Illegal TCP/IP Port", Icon::Critical},
        CheckCase{"Telnet4951", [](S::Boxes &b) { b.telnetPort = "4951"; }, "Illegal Telnet Port Value",
                  Icon::Information},
        CheckCase{"TelnetBeforeHttp", [](S::Boxes &b) { b.telnetPort = "0"; b.httpPort = "4950"; },
                  "Illegal Telnet Port Value", Icon::Information},
        CheckCase{"Http4950", [](S::Boxes &b) { b.httpPort = "4950"; }, "Illegal Http Port Value",
                  Icon::Information},
        // The stored port is the rounded number.
        CheckCase{"Http4950Point4RoundsTo4950", [](S::Boxes &b) { b.httpPort = "4950.4"; }, "Illegal Http Port Value",
                  Icon::Information},
        CheckCase{"SshAbove65535", [](S::Boxes &b) { b.sshPort = "65536"; }, "Illegal SSH Port", Icon::Information},
        CheckCase{"Port65535Passes", [](S::Boxes &b) { b.httpPort = b.telnetPort = b.sshPort = "65535"; }, "",
                  Icon::None},
        CheckCase{"HostNameDigit", [](S::Boxes &b) { b.hostName = "1abc"; }, "Illegal DHCP Host Name",
                  Icon::Information},
        CheckCase{"HostNameEmpty", [](S::Boxes &b) { b.hostName.clear(); }, "Illegal DHCP Host Name",
                  Icon::Information},
        CheckCase{"HostNameLowerCaseLetter", [](S::Boxes &b) { b.hostName = "abc"; }, "", Icon::None},
        CheckCase{"HostNameHiddenNotChecked", [](S::Boxes &b) { b.hostName = "1"; b.hostNameVisible = false; }, "",
                  Icon::None},
        CheckCase{"HostNameSemicolon", [](S::Boxes &b) { b.hostName = "Ab;:SYSTEM:RESET_CPU"; }, "Illegal Host Name",
                  Icon::Information},
        CheckCase{"SshUserControlCharacter", [](S::Boxes &b) { b.sshLoginName = "a\nb"; }, "Illegal SSH Username",
                  Icon::Information},
        CheckCase{"PasswordSemicolon", [](S::Boxes &b) { b.password = "a;b"; }, "Illegal Password",
                  Icon::Information},
        CheckCase{"UnreadPortNotChecked", [](S::Boxes &b) { b.telnetPort.clear(); b.known.reset(S::TelnetPort); }, "",
                  Icon::None}),
    [](const auto &info) { return std::string(info.param.name); });

// A box that holds no number reads 0, which an address group's range takes:
// "abc" in a mask box would store the mask 0.0.0.0, and a unit so set is no
// longer reached. Letters, other scripts, digits of other scripts, ";", a
// sign or a point alone, "&H" without digits: each is refused in every box
// with that box's own message, as is a sign before a number out of range.
TEST(SettingsNoNumber, EveryBoxRefusesATextWithoutANumber_Deviation)
{
    // These texts hold no leading number, or a signed one out of range: letters, an accented and a
    // CJK letter, a fullwidth digit, a lone sign, point or "&H", and "-1" and "- 5".
    const char *const texts[] = {"abc", "\u00e9\u4e2d", ";", "-", "+", ".", "+-1", "&H", "\uff11", "-1", "- 5"};
    struct Box
    {
        std::function<QString &(S::Boxes &)> at;
        const char *message;
        Icon icon;
    };
    // Builds one entry per box. Each octet box takes its group's message by i / 4; for example,
    // octet 6 gives 6 / 4 = 1, which is "Illegal Subnet Mask". The three port boxes carry their
    // own message and icon.
    std::vector<std::pair<std::string, Box>> boxes;
    static const char *const groups[3] = {"Illegal IP Address", "Illegal Subnet Mask", "Illegal Network Gateway"};
    for (int i = 0; i < 12; ++i)
        boxes.push_back({"IPText_" + std::to_string(i),
                         Box{[i](S::Boxes &b) -> QString & { return b.octets[size_t(i)]; }, groups[i / 4],
                             Icon::Critical}});
    boxes.push_back({"PortText", Box{[](S::Boxes &b) -> QString & { return b.httpPort; }, "Illegal TCP/IP Port",
                                     Icon::Critical}});
    boxes.push_back({"TelnetPortText", Box{[](S::Boxes &b) -> QString & { return b.telnetPort; },
                                           "Illegal Telnet Port Value", Icon::Information}});
    boxes.push_back({"Text2", Box{[](S::Boxes &b) -> QString & { return b.sshPort; }, "Illegal SSH Port",
                                  Icon::Information}});
    // Each text goes into a single box of otherwise good boxes, so the message can only come from
    // that box. SCOPED_TRACE names the box and text on failure.
    for (const auto &[name, box] : boxes)
        for (const char *text : texts) {
            SCOPED_TRACE(name + " holding \"" + text + "\"");
            S::Boxes b = goodBoxes();
            box.at(b) = QString::fromUtf8(text);
            const auto r = S::checkNumbers(b);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->text, QString::fromLatin1(box.message));
            EXPECT_EQ(r->icon, box.icon);
        }
    // A number the box begins with is still its number, blanks and a sign included.
    for (const char *text : {" 7", "+7", "7 ", "&H7"}) {
        SCOPED_TRACE(text);
        S::Boxes b = goodBoxes();
        b.octets[5] = QString::fromLatin1(text);
        EXPECT_FALSE(S::checkNumbers(b));
        EXPECT_EQ(S::firstStores(b, kExtended)[2].n[1], 7);
    }
}

// For both values of the link flag, "#", a space and an accented Latin letter pass in the
// password, while a CJK character is refused.
TEST(SettingsTexts, BothLinksRefuseWhatTheyCannotCarry)
{
    S::Boxes b = goodBoxes();
    for (bool ethernet : {false, true}) {
        b.password = QStringLiteral("a#b caf\u00e9");
        EXPECT_FALSE(S::checkTexts(b, kExtended, ethernet));
        b.password = QStringLiteral("\u4e00");
        const auto r = S::checkTexts(b, kExtended, ethernet);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, QStringLiteral("Illegal Password"));
    }
}

// Reduces a store list to its fields, so tests compare order and membership without values.
std::vector<S::Field> fields(const std::vector<S::Store> &s)
{
    std::vector<S::Field> f;
    for (const auto &x : s)
        f.push_back(x.field);
    return f;
}

TEST(SettingsStores, ExtendedUnitStoresEveryFieldInOrder)
{
    S::Boxes b = goodBoxes();
    // A .5 octet rounds half to even: 10.5 becomes 10 and 11.5 becomes 12, as first[1].n checks.
    b.octets[0] = QStringLiteral("10.5"); // half to even
    b.octets[1] = QStringLiteral("11.5");
    const auto first = S::firstStores(b, kExtended);
    EXPECT_EQ(fields(first), (std::vector<S::Field>{S::HostName, S::IPAddress, S::SubnetMask, S::NetworkGateway,
                                                    S::HttpPort}));
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[1].n, (std::array<int32_t, 4>{10, 12, 100, 100}));
    // Index 4 of the later list is the Password store, whose text is the password upper-cased:
    // "secret" becomes "SECRET".
    const auto later = S::laterStores(b, kExtended);
    EXPECT_EQ(fields(later), (std::vector<S::Field>{S::TelnetPort, S::SshPort, S::SshLoginName, S::UsePassword,
                                                    S::Password, S::UseDhcp}));
    ASSERT_EQ(later.size(), 6u);
    EXPECT_EQ(later[4].text, QStringLiteral("SECRET"));
}

TEST(SettingsStores, X0FirmwareLeavesTheHostNameOut)
{
    // Under the "X0" identity the host name is not stored, so the IP address comes first.
    const auto first = S::firstStores(goodBoxes(), S::Identity{QStringLiteral("X0-122"), 0});
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().field, S::IPAddress);
}

TEST(SettingsStores, UnknownFieldsAreNotStored)
{
    // The three unread fields drop out of the store lists. They are appended to left across both
    // calls in plan order: the mask from firstStores, then the password and DHCP from laterStores.
    // UsePassword is still stored.
    S::Boxes b = goodBoxes();
    b.known.reset(S::SubnetMask);
    b.known.reset(S::UseDhcp);
    b.known.reset(S::Password);
    std::vector<S::Field> left;
    const auto all = fields(S::firstStores(b, kExtended, &left));
    EXPECT_EQ(std::count(all.begin(), all.end(), S::SubnetMask), 0);
    const auto later = fields(S::laterStores(b, kExtended, &left));
    EXPECT_EQ(later, (std::vector<S::Field>{S::TelnetPort, S::SshPort, S::SshLoginName, S::UsePassword}));
    EXPECT_EQ(left, (std::vector<S::Field>{S::SubnetMask, S::Password, S::UseDhcp}));
}

// Only fields the plan would store can be left: the Telnet port of a unit
// without the extended settings, the SSH fields that were not shown and the
// host name of "X0" firmware are not stored whether known or not.
TEST(SettingsStores, LeftAreTheUnknownFieldsThePlanWouldStore)
{
    // With nothing known, the SSH fields hidden and a plain "X0" identity, both lists are empty,
    // and left holds only the fields this plan would store.
    S::Boxes b = goodBoxes();
    b.known.reset();
    b.sshShown = false;
    std::vector<S::Field> left;
    const S::Identity plain{QStringLiteral("X0"), 0};
    EXPECT_TRUE(S::firstStores(b, plain, &left).empty());
    EXPECT_TRUE(S::laterStores(b, plain, &left).empty());
    EXPECT_EQ(left, (std::vector<S::Field>{S::IPAddress, S::SubnetMask, S::NetworkGateway, S::HttpPort,
                                           S::UsePassword, S::Password, S::UseDhcp}));
    left.clear();
    // Under kExtended with the SSH fields shown, every field is left exactly once, host name
    // first, so left's size equals FieldCount.
    b.sshShown = true;
    S::firstStores(b, kExtended, &left);
    S::laterStores(b, kExtended, &left);
    EXPECT_EQ(left.front(), S::HostName);
    EXPECT_EQ(std::count(left.begin(), left.end(), S::TelnetPort), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), S::SshLoginName), 1);
    EXPECT_EQ(left.size(), size_t(S::FieldCount));
}

// The SSH port and login name go back exactly when they were read and shown,
// not by the firmware text's "121" as the store test would have it.
TEST(SettingsStores, SshFieldsStoredExactlyWhenShown_Deviation)
{
    // Both identities carry 0 and differ only in their text. The SSH port is stored under "A122"
    // while the fields are shown, and with sshShown false neither SSH field is stored under
    // "A121".
    S::Boxes b = goodBoxes();
    const S::Identity only122{QStringLiteral("A122"), 0};
    const S::Identity only121{QStringLiteral("A121"), 0};
    auto later = fields(S::laterStores(b, only122));
    EXPECT_EQ(std::count(later.begin(), later.end(), S::SshPort), 1);
    b.sshShown = false;
    later = fields(S::laterStores(b, only121));
    EXPECT_EQ(std::count(later.begin(), later.end(), S::SshPort), 0);
    EXPECT_EQ(std::count(later.begin(), later.end(), S::SshLoginName), 0);
}

TEST(SettingsHelpers, HexAndOctets)
{
    // byteToHex2 gives two upper-case hex digits with a leading zero.
    EXPECT_EQ(S::byteToHex2(0), QStringLiteral("00"));
    EXPECT_EQ(S::byteToHex2(10), QStringLiteral("0A"));
    EXPECT_EQ(S::byteToHex2(255), QStringLiteral("FF"));
    // getOctet returns the dot-separated part at an index, but index 3 takes the whole rest of the
    // text: "4.5".
    EXPECT_EQ(S::getOctet(QStringLiteral("1.22.333.4.5"), 0), QStringLiteral("1"));
    EXPECT_EQ(S::getOctet(QStringLiteral("1.22.333.4.5"), 2), QStringLiteral("333"));
    EXPECT_EQ(S::getOctet(QStringLiteral("1.22.333.4.5"), 3), QStringLiteral("4.5"));
}

} // namespace

/*
 * Table-driven checks that FirmwareNameRules::judge accepts or refuses a firmware file path and
 * picks the route it is sent by, plus checks of what UpdaterCommand::build makes of the program
 * and firmware paths. Each NameCase row gives judge a path, firmware text and two flags, then
 * compares the refusal text and the route it returns. The UpdaterCommand tests cover the program
 * path, the single argument string and when startable() holds.
 */
#include "maintenance/FirmwareNameRules.h"
#include "maintenance/UpdaterCommand.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Route = FirmwareNameRules::Route;

// One row of the judge table; `name` becomes the test's name suffix through the generator lambda,
// so each must be unique and made only of letters, digits and underscores.
struct NameCase
{
    const char *name;
    const char *path;
    const char *firmware;
    // In the rows, true goes with the QR, KT-305 and TQ name prefixes and false with the Unit
    // prefix; a prefix of the other kind is refused.
    bool form2InUse;
    // With this set, any file name passes if it ends in ".hex" in any letter case, unless the
    // firmware text sends the path to the external updater.
    bool recovery;
    const char *refusal; // "" passes
    // The route is compared even when the path is refused: both B7-ID122 rows that are refused
    // still expect ExternalUpdater.
    Route route;
};

class NameRulesTest : public ::testing::TestWithParam<NameCase>
{};

TEST_P(NameRulesTest, JudgesThePath)
{
    const NameCase &c = GetParam();
    const auto v = FirmwareNameRules::judge(QString::fromUtf8(c.path), QString::fromUtf8(c.firmware), c.form2InUse,
                                            c.recovery);
    EXPECT_EQ(v.refusal, QString::fromUtf8(c.refusal));
    EXPECT_EQ(v.route, c.route);
}

// Short aliases keep each table row on one or two lines.
constexpr Route In = Route::InProgram;
constexpr Route Ext = Route::ExternalUpdater;

// The lambda gives each instance its row's name, so a failure reads as
// Paths/NameRulesTest.JudgesThePath/NotHex and the like.
INSTANTIATE_TEST_SUITE_P(
    Paths, NameRulesTest,
    ::testing::Values(
        NameCase{"MainWindowPrefix", "/fw/SolidState_QR_Firmware_B9.hex", "B7", true, false, "", In},
        NameCase{"MainWindowKt305", "/fw/SolidState_KT-305_Firmware_1.HEX", "", true, false, "", In},
        NameCase{"MainWindowTq", "/fw/TQ_RFSwitch_KT-305_Firmware_1.Hex", "", true, false, "", In},
        NameCase{"SingleWindowPrefix", "/fw/SolidState_Unit_Firmware_C1.hex", "", false, false, "", In},
        NameCase{"SingleWindowPrefixNotForMainWindow", "/fw/SolidState_Unit_Firmware_C1.hex", "", true, false,
                 "Illegal Firmware file", In},
        NameCase{"MainWindowPrefixNotForSingleWindow", "/fw/SolidState_QR_Firmware_B9.hex", "", false, false,
                 "Illegal Firmware file", In},
        NameCase{"PrefixOnlyInAFolderName", "/fw/SolidState_Unit_Firmware_/image.hex", "", false, false,
                 "Illegal Firmware file", In},
        NameCase{"PrefixInsideTheNameNotAtItsStart", "/fw/x_SolidState_Unit_Firmware_1.hex", "", false, false,
                 "Illegal Firmware file", In},
        NameCase{"BackslashIsNoSeparator", "/fw/a\\SolidState_Unit_Firmware_1.hex", "", false, false,
                 "Illegal Firmware file", In},
        NameCase{"LowerCasePrefix", "/fw/solidstate_unit_firmware_1.hex", "", false, false, "Illegal Firmware file",
                 In},
        NameCase{"NotHex", "/fw/SolidState_Unit_Firmware_1.bin", "", false, false, "Illegal Firmware HEX file", In},
        NameCase{"XhexWithoutDot", "/fw/SolidState_Unit_Firmware_1Xhex", "", false, false, "", In},
        NameCase{"RecoveryTakesAnyHex", "/fw/anything.hEx", "", false, true, "", In},
        NameCase{"RecoveryStillNeedsHex", "/fw/anything.txt", "", true, true, "Illegal Firmware HEX file", In},
        NameCase{"UpdaterCase", "/fw/SolidState_QR_32_Firmware_2.hex", "B7-ID122", true, false, "", Ext},
        NameCase{"UpdaterTextAnywhereInThePath", "/SolidState_QR_32_Firmware_/x.hex", "B7-ID122", true, false, "",
                 Ext},
        NameCase{"UpdaterWrongName", "/fw/SolidState_QR_Firmware_2.hex", "B7-ID122", true, false,
                 "Illegal Firmware file", Ext},
        NameCase{"UpdaterNotHex", "/fw/SolidState_QR_32_Firmware_2.bin", "B7-ID122", true, false,
                 "Illegal Firmware file", Ext},
        NameCase{"UpdaterPrefixEvenInRecovery", "/fw/any.hex", "B7-ID122", true, true, "Illegal Firmware file",
                 Ext}),
    [](const auto &info) { return std::string(info.param.name); });

// The program is UpgradeFirmware.exe in the folder of the given binary, and the argument is one
// string: FILE$?, the firmware path, GUI$?, then that folder, a literal backslash and the binary's
// base name without ".bin". Spaces and "$" stay as they are, with no quoting.
TEST(UpdaterCommand, OneArgumentWithTheLiteralBackslash)
{
    const auto c = UpdaterCommand::build(QStringLiteral("/opt/my $app/switchcontrol.bin"),
                                         QStringLiteral("/home/u/my fw $HOME/SolidState_QR_32_Firmware_1.hex"));
    EXPECT_EQ(c.program, QStringLiteral("/opt/my $app/UpgradeFirmware.exe"));
    EXPECT_EQ(c.argument, QStringLiteral("FILE$?/home/u/my fw $HOME/SolidState_QR_32_Firmware_1.hexGUI$?/opt/my "
                                         "$app\\switchcontrol"));
}

TEST(UpdaterCommand, StartableOnlyWhenAnExecutableFile)
{
    // The temporary folder is empty, so the derived program path does not exist at first.
    QTemporaryDir dir;
    const auto c = UpdaterCommand::build(dir.filePath(QStringLiteral("switchcontrol")), QStringLiteral("/f.hex"));
    // No file at the program path: not startable.
    EXPECT_FALSE(c.startable());
    QFile f(c.program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The file exists but has no execute bit, which is still not enough.
    EXPECT_FALSE(c.startable());
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Only once the owner may execute it does startable() turn true.
    EXPECT_TRUE(c.startable());
}

} // namespace

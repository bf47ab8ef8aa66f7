#include "MaintenanceFixture.h"
#include "model/LinkModes.h"
#include "support/gui/DrawnPalettes.h"

namespace {

// The settings, firmware and update windows, each opened from the main
// window again and again over a USB unit (each opening loads from the unit
// anew): what the style keeps of what it drew stays as it was after the first
// openings, however many follow.
struct OpenedAgainCase
{
    WindowKind kind;
    const char *name;
};

std::ostream &operator<<(std::ostream &os, const OpenedAgainCase &c) { return os << c.name; }

class OpenedAgainTest : public MaintenanceTest, public ::testing::WithParamInterface<OpenedAgainCase>
{
};

TEST_P(OpenedAgainTest, WindowsOpenedAgainAndAgainKeepNoNewButtonFaces)
{
    unit().master().modelName = QStringLiteral("USB-1SP4T-QM");
    state().TransportMode = TransportModes::Usb;
    state().MasterSN = unit().master().serialNumber;
    state().Form2InUse = -1;
    QWidget *form2 = open(WindowKind::Form2);
    ASSERT_NE(form2, nullptr);
    state().setOpener(form2, WindowKind::Form2);
    const std::vector<size_t> counts = palettesOverOpenings(12, [&] {
        form2->setEnabled(false);
        return open(GetParam().kind);
    });
    expectSteadyOverOpenings(counts, 12);
    EXPECT_TRUE(dialogs.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, OpenedAgainTest,
                         ::testing::Values(OpenedAgainCase{WindowKind::EthernetForm, "NetworkSettings"},
                                           OpenedAgainCase{WindowKind::FirmwareInfoForm, "Firmware"},
                                           OpenedAgainCase{WindowKind::FWForm, "UpdateProgress"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

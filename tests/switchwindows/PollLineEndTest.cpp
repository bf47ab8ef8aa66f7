// The poll reads the port mask of a reply whose line end stands before it.
#include "SwitchWindowFixture.h"

#include <algorithm>

namespace {

// The handler gives the odd reply only to "swPORT?" and returns std::nullopt for every other
// command, so the rest of the exchange is left to the simulated unit.
TEST_F(SwitchWindowTest, PollReadsTheMaskBehindALineEnd_Deviation)
{
    prepare(Via::Http, QStringLiteral("K2V-1SP4T-71H"));
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    // J2 is marked first, so a mask misread as 0 would show as a move to Disconnect and a
    // "SETP=0".
    positionButton(w, 1)->click();
    unit.addTextHandler([](SimUnit &, int, const QString &c) -> std::optional<QString> {
        if (c == QLatin1String("swPORT?"))
            return QStringLiteral("\r\n4");
        return std::nullopt;
    });
    unit.clearLog();
    w->PSTimer_Timer();
    EXPECT_EQ(markedPosition(w), 2) << "mask 4 is J3, not Disconnect";
    EXPECT_EQ(drawnPort(w), 3);
    const auto t = sent(SimTransport::Http);
    // Mask 4 is still sent back once as "SETP=4", as any port the poll shows is.
    EXPECT_EQ(std::count(t.begin(), t.end(), QStringLiteral("SETP=0")), 0) << "the unit keeps its port";
    EXPECT_EQ(std::count(t.begin(), t.end(), QStringLiteral("SETP=4")), 1);
}

} // namespace

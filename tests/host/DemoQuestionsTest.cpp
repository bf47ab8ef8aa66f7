// The demos of a run are asked and set through Links only: each sets its own
// field of the program state as that field holds it, leaves the others alone,
// and counts for "send nothing" as it means.
#include "host/Links.h"
#include "model/LinkModes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct DemoRow
{
    const char *name;
    Links::Demo which;
    int16_t AppState::*field;
    int16_t set;        // what the field holds once the demo is set
    bool sendsNothing;  // whether that demo alone sends nothing to any unit
};

const std::array<DemoRow, 3> kDemos{{
    {.name = "Mode", .which = Links::Demo::Mode, .field = &AppState::DemoMode, .set = -1, .sendsNothing = true},
    {.name = "Chosen", .which = Links::Demo::Chosen, .field = &AppState::DemoChosen, .set = -1,
     .sendsNothing = false},
    {.name = "SwitchWindow", .which = Links::Demo::SwitchWindow, .field = &AppState::SwitchDemo, .set = 1,
     .sendsNothing = true},
}};

// A run that started on a unit: only the demo under test may make it send nothing.
AppState overUsb()
{
    AppState s;
    s.TransportMode = TransportModes::Usb;
    return s;
}

} // namespace

TEST(DemoQuestionsTest, EachDemoSetsItsOwnFieldAndLeavesTheOthers)
{
    for (const DemoRow &row : kDemos) {
        SCOPED_TRACE(row.name);
        AppState s = overUsb();
        for (const DemoRow &other : kDemos)
            EXPECT_FALSE(Links::inDemo(s, other.which)) << other.name;
        EXPECT_FALSE(Links::sendsNothing(s));

        Links::setDemo(s, row.which, true);
        EXPECT_EQ(s.*row.field, row.set);
        for (const DemoRow &other : kDemos) {
            EXPECT_EQ(Links::inDemo(s, other.which), other.which == row.which) << other.name;
            if (other.which != row.which) {
                EXPECT_EQ(s.*other.field, 0) << other.name;
            }
        }
        EXPECT_EQ(Links::sendsNothing(s), row.sendsNothing);

        // Set twice is set once; cleared is 0 whatever it held.
        Links::setDemo(s, row.which, true);
        EXPECT_EQ(s.*row.field, row.set);
        Links::setDemo(s, row.which, false);
        EXPECT_EQ(s.*row.field, 0);
        EXPECT_FALSE(Links::inDemo(s, row.which));
        EXPECT_FALSE(Links::sendsNothing(s));
    }
}

TEST(DemoQuestionsTest, AnyValueButZeroIsADemoAndClearingOneKeepsTheOthers)
{
    for (const DemoRow &row : kDemos) {
        SCOPED_TRACE(row.name);
        for (int16_t held : {int16_t(-1), int16_t(1), int16_t(2)}) {
            AppState s = overUsb();
            s.*row.field = held;
            EXPECT_TRUE(Links::inDemo(s, row.which)) << held;
        }
        AppState all = overUsb();
        for (const DemoRow &other : kDemos)
            Links::setDemo(all, other.which, true);
        Links::setDemo(all, row.which, false);
        for (const DemoRow &other : kDemos)
            EXPECT_EQ(Links::inDemo(all, other.which), other.which != row.which) << other.name;
    }
}

TEST(DemoQuestionsTest, TheDemoStartSendsNothingWithNoDemoSet)
{
    AppState s;
    s.TransportMode = TransportModes::Demo;
    for (const DemoRow &row : kDemos)
        EXPECT_FALSE(Links::inDemo(s, row.which)) << row.name;
    EXPECT_TRUE(Links::sendsNothing(s));
    EXPECT_TRUE(Links::demoStart(s));
}

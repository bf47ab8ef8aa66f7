/*
 * Checks the model table: which window a model text opens, the demo list and what each entry
 * writes into the program state, the gate on network models, and that each window kind has its own
 * name. The window choice runs as a parameterized suite over WindowCase rows; the other tests loop
 * over plain tables of rows.
 */
#include "model/ModelTable.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace {

// One parameter row: a model text and the window it should open.
struct WindowCase
{
    const char *model;
    WindowKind window;
};

// Google Test calls PrintTo to show a parameter in failure output and test names, so a failing row
// shows its model in quotes instead of raw bytes.
void PrintTo(const WindowCase &c, std::ostream *os) { *os << '"' << c.model << '"'; }

class ChooseWindow : public ::testing::TestWithParam<WindowCase>
{
};

// The rules are tried in order and the first one that matches the model text picks the window; a
// text no rule matches, such as "" or "-1", opens Form2.
TEST_P(ChooseWindow, FirstMatchingRuleDecides)
{
    EXPECT_EQ(ModelTable::chooseWindow(QString::fromLatin1(GetParam().model)), GetParam().window)
        << GetParam().model;
}

// The single-switch windows need both texts of their rule anywhere in the model, so "1SP2T-K2V"
// opens TestForm_1to2 while "1SP2T only" falls through to Form2.
INSTANTIATE_TEST_SUITE_P(
    Models, ChooseWindow,
    ::testing::Values(WindowCase{"USB-SP4T-71", WindowKind::TestForm_1to4},
                      WindowCase{"K2V-1SP4T-71H", WindowKind::TestForm_1to4},
                      WindowCase{"K2V-1SP4T-517H", WindowKind::TestForm_1to4},
                      WindowCase{"K2V-1SP2T-71VH", WindowKind::TestForm_1to2},
                      // Both texts are needed, in any order.
                      WindowCase{"1SP2T-K2V", WindowKind::TestForm_1to2},
                      WindowCase{"K2V-2SP2T", WindowKind::Form2},
                      WindowCase{"USB-1SP2T-E57", WindowKind::Form2},
                      // An earlier main-window rule wins over a later single-switch one.
                      WindowCase{"USB-1SP8T-71 K2V-1SP4T-71", WindowKind::Form2},
                      WindowCase{"USB-4SP2T-517H", WindowKind::Form2},
                      WindowCase{"USB-1SP16T-92H", WindowKind::Form2},
                      // Case-sensitive.
                      WindowCase{"usb-sp4t-71", WindowKind::Form2},
                      WindowCase{"k2v-1SP2T", WindowKind::Form2},
                      WindowCase{"", WindowKind::Form2},
                      WindowCase{"K2V-1SP2T-E57", WindowKind::TestForm_1to2},
                      WindowCase{"USB-1SP8T-71H", WindowKind::Form2},
                      WindowCase{"USB-1SP8T-517H", WindowKind::Form2},
                      WindowCase{"USB-2SP2T-LFH", WindowKind::Form2},
                      WindowCase{"USB-4SP2T-71", WindowKind::Form2},
                      WindowCase{"USB-2SP4T-92H", WindowKind::Form2},
                      WindowCase{"USB-2SP4T-71", WindowKind::Form2},
                      WindowCase{"NXS-1SP2T-E591", WindowKind::Form2},
                      WindowCase{"k2v-1sp4t-71", WindowKind::Form2},
                      // An earlier single-switch rule wins over a later one.
                      WindowCase{"K2V-1SP4T-71 K2V-1SP2T", WindowKind::TestForm_1to4},
                      WindowCase{"USB-1SP16T-92 K2V-1SP2T", WindowKind::Form2},
                      WindowCase{"1SP2T only", WindowKind::Form2},
                      WindowCase{"-1", WindowKind::Form2}));

TEST(DemoEntries, ListInOrderWithWhatEachWrites)
{
    // The list has sixteen entries, the daisy chain first and NXS-1SP2T-E591 last.
    const auto &e = ModelTable::demoEntries();
    ASSERT_EQ(e.size(), 16u);
    EXPECT_EQ(e.front().entry, QStringLiteral("Daisy-chain configuration"));
    EXPECT_EQ(e.back().entry, QStringLiteral("NXS-1SP2T-E591"));

    // The daisy-chain entry opens the main window over a USB-4SP2T-517H master with 24 slaves.
    const auto chain = ModelTable::demoEntry(QStringLiteral("Daisy-chain configuration"));
    EXPECT_EQ(chain.window, WindowKind::Form2);
    EXPECT_EQ(chain.demoModel, QStringLiteral("USB-4SP2T-517H"));
    EXPECT_EQ(chain.demoSlaves, int16_t(24));

    const auto sp4t = ModelTable::demoEntry(QStringLiteral("USB-SP4T-71"));
    EXPECT_EQ(sp4t.window, WindowKind::TestForm_1to4);
    EXPECT_EQ(sp4t.demoModel, QStringLiteral("USB-SP4T-71"));
    // An entry's fields are optional: an unset one leaves the program state's value as it was,
    // unlike the plain model below, whose slave count is written as 0.
    EXPECT_FALSE(sp4t.demoSlaves); // left as it was
    EXPECT_FALSE(sp4t.altSP4T);

    // The alternate SP4T flag is set for K2V-1SP4T-517H and not for USB-SP4T-71, though both open
    // TestForm_1to4.
    const auto alt = ModelTable::demoEntry(QStringLiteral("K2V-1SP4T-517H"));
    EXPECT_EQ(alt.window, WindowKind::TestForm_1to4);
    EXPECT_TRUE(alt.altSP4T);

    const auto twoPos = ModelTable::demoEntry(QStringLiteral("K2V-1SP2T-71VH"));
    EXPECT_EQ(twoPos.window, WindowKind::TestForm_1to2);
    EXPECT_FALSE(twoPos.demoModel); // DemoModel stays as it was

    const auto plain = ModelTable::demoEntry(QStringLiteral("USB-1SP8T-45"));
    EXPECT_EQ(plain.window, WindowKind::Form2);
    EXPECT_EQ(plain.demoModel, QStringLiteral("USB-1SP8T-45"));
    EXPECT_EQ(plain.demoSlaves, int16_t(0));
}

// A model is served over the network when "QM" or "NX" appears anywhere in it in capitals: "AQMB"
// passes, "x-qm" does not.
TEST(NetworkGate, QmOrNxExactCase)
{
    struct Row
    {
        const char *model;
        bool served;
    } rows[] = {{"X-QM1", true}, {"NX-2", true}, {"AQMB", true}, {"x-qm", false}, {"", false}, {"USB-1SP4T", false}};
    for (const Row &r : rows)
        EXPECT_EQ(ModelTable::networkGate(QString::fromLatin1(r.model)), r.served) << r.model;
}

// A window's object name is its kind's name, by which the tests and the
// stand-ins tell the windows apart: no two kinds may share one.
TEST(WindowKinds, EveryKindHasANameOfItsOwn)
{
    // Maps each name to the first kind that used it, so a second kind with the same name can be
    // reported alongside the first.
    std::map<QString, int> kindOf;
    // The kinds run from 0 up to, not including, Count.
    for (int k = 0; k < int(WindowKind::Count); ++k) {
        const QString name = windowKindName(WindowKind(k));
        EXPECT_FALSE(name.isEmpty()) << k;
        // emplace leaves the map unchanged on a duplicate name and returns the entry already
        // there, whose kind the failure message names.
        const auto [it, isNew] = kindOf.emplace(name, k);
        EXPECT_TRUE(isNew) << name.toStdString() << " names kinds " << it->second << " and " << k;
    }
}

} // namespace

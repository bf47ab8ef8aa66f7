/*
 * Tests what selecting a module in the main window's list does over a simulated chain: which panel
 * frames show, the list and window heights in twips, the identity labels and the commands sent in
 * order. Each selection first sends the model and serial queries. Where the model is known, it
 * then reads each switch's state and sends one power-up probe per switch. The cases cover every
 * known model, an unknown one, selection by key, drag, code or click, a maximized window and the
 * Sequence Mode button's reselect.
 */
#include "Form2TestSupport.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>

namespace {

// shownFrames reports frames in this order, so expected lists follow it, e.g. {"Frame1",
// "Frame2"}.
const QStringList kFrames = {"Frame1", "Frame2", "Frame3", "Frame4", "Frame5", "Frame6", "Frame7", "Frame18"};

class Form2SelectionTest : public Form2Test
{
protected:
    // isVisibleTo(form) judges visibility relative to the window, so it holds whether or not the
    // window itself is shown.
    QStringList shownFrames() const
    {
        QStringList out;
        for (const QString &f : kFrames)
            if (frame(f)->isVisibleTo(form))
                out << f;
        return out;
    }
};

TEST_F(Form2SelectionTest, LayoutTableFramesHeightsAndExchanges)
{
    struct Case
    {
        const char *model;
        QStringList frames;
        int listHeight, windowHeight; // twips
        QStringList commands;         // after the identity queries
    };
    // Window heights add the list height to 2640 and then 1100, or 1400 for the single SP2T. For
    // example, USB-1SP2T-E57 gives 2640 + 3000 + 1400 = 7040.
    const Case cases[] = {
        {"USB-1SP2T-E57", {"Frame6"}, 3000, 2640 + 3000 + 1400, {":01:SP2T:State?", ":01:ONPOWERUP:STATE?"}},
        {"USB-2SP4T-517H", {"Frame4"}, 6000, 2640 + 2 * 3105 + 1100,
         {":01:SP4T:A:State?", ":01:SP4T:B:State?", ":01:ONPOWERUP:STATE?", ":01:ONPOWERUP:STATE?"}},
        {"USB-2SP2T-LFH", {"Frame1"}, 3105, 2640 + 3105 + 1100,
         {":01:SP2T:A:State?", ":01:SP2T:B:State?", ":01:ONPOWERUP:STATE?", ":01:ONPOWERUP:STATE?"}},
        {"USB-4SP2T-517H", {"Frame1", "Frame2"}, 6150, 9550,
         {":01:SP2T:A:State?", ":01:SP2T:B:State?", ":01:SP2T:C:State?", ":01:SP2T:D:State?", ":01:ONPOWERUP:STATE?",
          ":01:ONPOWERUP:STATE?", ":01:ONPOWERUP:STATE?", ":01:ONPOWERUP:STATE?"}},
        {"USB-1SP8T-517H", {"Frame3"}, 3735, 2640 + 3735 + 1100, {":01:SP8T:State?", ":01:ONPOWERUP:STATE?"}},
        {"USB-SP4T-71", {"Frame7"}, 4935, 2640 + 4935 + 1100, {":01:SP4T:State?", ":01:ONPOWERUP:STATE?"}},
        {"HVD-SP4T-71", {"Frame18"}, 4935, 2640 + 4935 + 1100, {":01:SP4T:State?", ":01:ONPOWERUP:STATE?"}},
        {"USB-1SP4T-264", {"Frame7"}, 3735, 2640 + 3735 + 1100, {":01:SP4T:State?", ":01:ONPOWERUP:STATE?"}},
        {"USB-1SP16T-92H", {"Frame5"}, 3735, 2640 + 3735 + 1100, {":01:SP16T:State?", ":01:ONPOWERUP:STATE?"}},
    };
    // Module 1's model is replaced before each case, so each selection reads a new model from the
    // same unit.
    chainOf({QStringLiteral("USB-2SP2T-LFH"), QStringLiteral("USB-2SP2T-LFH")});
    usbMode();
    ASSERT_TRUE(open());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        {
            auto l = unit.lock();
            SimChain::setModel(unit.modules[1], QString::fromLatin1(c.model));
        }
        unit.clearLog();
        select(1);
        // The identity queries keep their mixed case: "MN?" then "sn?".
        EXPECT_EQ(hidTexts(), QStringList({":01:MN?", ":01:sn?"}) + c.commands);
        EXPECT_EQ(shownFrames(), c.frames);
        EXPECT_EQ(list()->height(), tw(c.listHeight));
        EXPECT_EQ(form->height(), tw(c.windowHeight));
        EXPECT_EQ(text("LabelSM"), QString::fromLatin1(c.model));
        // Only the model changes between cases, so the serial stays the same.
        EXPECT_EQ(text("LabelSN"), QStringLiteral("11605280001"));
        EXPECT_EQ(text("Label29"), QStringLiteral("01"));
    }
    // The panels stand at Frame1's place (the SP2T panel 1400 twips to its right).
    QFrame *f1 = frame("Frame1");
    // The SP16T and dual SP4T frames take Frame1's place, while the SP2T frame stands 1400 twips
    // to its right.
    EXPECT_EQ(frame("Frame5")->pos(), f1->pos());
    EXPECT_EQ(frame("Frame4")->pos(), f1->pos());
    EXPECT_EQ(frame("Frame6")->pos(), f1->pos() + QPoint(tw(1400), 0));
}

TEST_F(Form2SelectionTest, AnUnknownModelHidesEveryPanel_Deviation)
{
    chainOf({QStringLiteral("USB-2SP2T-LFH"), QStringLiteral("USB-4SPDT-E29")});
    usbMode();
    ASSERT_TRUE(open());
    EXPECT_EQ(shownFrames(), QStringList{"Frame1"});
    const int height = form->height();
    unit.clearLog();
    select(1);
    // An unknown model gets the identity queries and nothing more.
    EXPECT_EQ(hidTexts(), (QStringList{":01:MN?", ":01:sn?"})); // no read-back, no probe
    EXPECT_EQ(text("LabelSM"), QStringLiteral("USB-4SPDT-E29"));
    EXPECT_EQ(text("LabelSN"), QStringLiteral("11605280001"));
    EXPECT_EQ(text("Label29"), QStringLiteral("01"));
    // Once the previous module's panels stayed, and their clicks went to this one.
    EXPECT_TRUE(shownFrames().isEmpty());
    // With no panel to fit, the window keeps its height.
    EXPECT_EQ(form->height(), height);
}

TEST_F(Form2SelectionTest, AKeyboardChoiceSelectsAsAClickDoes)
{
    chainOf({QStringLiteral("USB-2SP2T-LFH"), QStringLiteral("USB-1SP8T-517H")});
    usbMode();
    ASSERT_TRUE(open());
    unit.clearLog();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Down moves the current line from row 0 to row 1, which selects module 01.
    QCoreApplication::sendEvent(list(), &down);
    EXPECT_EQ(text("Label29"), QStringLiteral("01"));
    EXPECT_EQ(text("LabelSM"), QStringLiteral("USB-1SP8T-517H"));
    EXPECT_EQ(hidTexts().mid(0, 2), (QStringList{":01:MN?", ":01:sn?"}));
    // At the last line nothing changes and nothing is sent.
    unit.clearLog();
    QCoreApplication::sendEvent(list(), &down);
    // At the last line Down changes no row, so no selection and no command follows.
    EXPECT_TRUE(hidTexts().isEmpty());
}

TEST_F(Form2SelectionTest, EveryChangeOfTheCurrentLineSelectsOnce)
{
    // Once only a click (press and release on one line) or a key selected:
    // a press on one line and a drag to the next, or a line set by code,
    // left the panels of the module before.
    chainOf({QStringLiteral("USB-2SP2T-LFH"), QStringLiteral("USB-1SP8T-517H")});
    usbMode();
    ASSERT_TRUE(open());
    // Events go to the row's centre in viewport coordinates. `held` is the buttons state the event
    // reports, distinct from the button that caused it.
    auto mouse = [&](QEvent::Type t, int row, Qt::MouseButtons held) {
        QListWidget *l = list();
        const QPointF at = l->visualItemRect(l->item(row)).center();
        QMouseEvent e(t, at, l->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(l->viewport(), &e);
    };
    struct Case
    {
        const char *how;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"press and drag",
         [&] {
             mouse(QEvent::MouseButtonPress, 0, Qt::LeftButton);
             mouse(QEvent::MouseMove, 1, Qt::LeftButton);
             mouse(QEvent::MouseButtonRelease, 1, Qt::NoButton);
         }},
        {"key", [&] {
             QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
             QCoreApplication::sendEvent(list(), &down);
         }},
        {"code", [&] { list()->setCurrentRow(1); }},
        {"click", [&] { select(1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // Each case starts from module 00 selected.
        list()->setCurrentRow(0);
        ASSERT_EQ(text("Label29"), QStringLiteral("00"));
        unit.clearLog();
        c.change();
        EXPECT_EQ(text("Label29"), QStringLiteral("01"));
        EXPECT_EQ(text("LabelSM"), QStringLiteral("USB-1SP8T-517H"));
        // Counting the model query proves a single selection per change.
        EXPECT_EQ(hidTexts().count(QStringLiteral(":01:MN?")), 1); // once, not once more on the release
    }
    // A click on the line already selected selects it anew.
    unit.clearLog();
    // Reselecting the current line still sends the identity queries.
    select(1);
    EXPECT_EQ(hidTexts().mid(0, 2), (QStringList{":01:MN?", ":01:sn?"}));
}

TEST_F(Form2SelectionTest, MaximizedWindowKeepsItsHeight)
{
    chainOf({QStringLiteral("USB-2SP2T-LFH"), QStringLiteral("USB-2SP4T-517H")});
    usbMode();
    ASSERT_TRUE(open());
    form->showMaximized();
    // Some platforms never maximize, so the test skips rather than fails.
    waitFor([&] { return form->isMaximized(); }, 1000);
    if (!form->isMaximized())
        GTEST_SKIP() << "the platform does not maximize";
    // The maximized size may come a few events after the state.
    waitFor([&] { return form->height() > tw(9400); }, 1000);
    const int height = form->height();
    select(1);
    // The list grows to the dual SP4T's 6000 twips, but the maximized window keeps its height.
    EXPECT_EQ(list()->height(), tw(6000));
    EXPECT_EQ(form->height(), height);
}

TEST_F(Form2SelectionTest, SequenceModeReselectsUnlessTheSequenceWindowRanADemo)
{
    chainOf({QStringLiteral("USB-2SP2T-LFH")});
    usbMode();
    ASSERT_TRUE(open());
    // An empty list leaves no line to select, so any reselect goes to an empty address.
    list()->clear();
    // No sequence window: the button's handler goes on at once.
    App::instance().setWindowFactory(WindowKind::SequenceForm2, nullptr);
    for (int16_t switchDemo : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(switchDemo);
        state().SwitchDemo = switchDemo;
        label("Label29")->setText(QStringLiteral("99"));
        unit.clearLog();
        click("Command20");
        const QStringList sent = hidTexts();
        // SwitchDemo 0 reselects. SwitchDemo 1 sends nothing and leaves the label at its marker
        // "99".
        if (switchDemo == 0) {
            // With no line selected the identity queries go to an empty address.
            ASSERT_GE(sent.size(), 2);
            EXPECT_EQ(sent[0], QStringLiteral("::MN?"));
            EXPECT_EQ(sent[1], QStringLiteral("::sn?"));
            EXPECT_EQ(text("Label29"), QString());
        } else {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_EQ(text("Label29"), QStringLiteral("99"));
        }
    }
}

} // namespace

/*
 * Checks the start window and the program-level hooks around it: the fixed layout, texts and
 * defaults of its controls, and the program state it records when shown. It also covers how
 * closing it ends the program, App::start opening it, and App::endProgram. Ending the program is
 * counted by the fixture's exits recorder instead of stopping the process, so each test can count
 * end requests.
 */
#include "support/gui/FrontTestSupport.h"

#include "devicelink/ETR_Switch.h"
#include "devicelink/USB_Control.h"
#include "platform/gui/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

class StartFormTest : public FrontTest
{
};

TEST_F(StartFormTest, LaysOutItsControlsAndInitialisesTheProgramState)
{
    StartForm *f = showStartForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Zentriq - Solid State Switch Controller   ( Ver D7 )"));
    // The layout is in twips at 15 per pixel: 11490 / 15 = 766 by 6195 / 15 = 413.
    EXPECT_EQ(f->size(), QSize(11490 / 15, 6195 / 15));
    EXPECT_EQ(f->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(f->minimumSize(), f->maximumSize());

    // Centred, top at one third of the free height.
    const QRect free = f->screen()->availableGeometry();
    // For example, a free area 1920 wide at x 0 gives x = (1920 - 766) / 2 = 577.
    EXPECT_EQ(f->x(), free.x() + (free.width() - f->width()) / 2);
    // Integer division by 3 puts the top a third of the spare height down, for example (1040 -
    // 413) / 3 = 209.
    EXPECT_EQ(f->y(), free.y() + (free.height() - f->height()) / 3);

    EXPECT_EQ(child<QPushButton>(f, "Command3")->text(), QStringLiteral("USB"));
    EXPECT_EQ(child<QPushButton>(f, "Command2")->text(), QStringLiteral("Ethernet"));
    EXPECT_EQ(child<QPushButton>(f, "Command4")->text(), QStringLiteral("Demo"));
    auto *search = child<QPushButton>(f, "Command5");
    EXPECT_EQ(search->toolTip(), QStringLiteral("Search Models on the Local Network"));
    EXPECT_EQ(search->palette().color(QPalette::Button), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_FALSE(child<QComboBox>(f, "Combo1")->isEditable());
    EXPECT_FALSE(child<QComboBox>(f, "DemoList")->isEditable());
    EXPECT_EQ(child<QLineEdit>(f, "Text5")->text(), QString());
    EXPECT_TRUE(child<QLineEdit>(f, "Text5")->alignment().testFlag(Qt::AlignHCenter));
    EXPECT_EQ(child<QLineEdit>(f, "Text6")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(f, "Text2")->text(), QStringLiteral("80"));
    EXPECT_EQ(child<QLineEdit>(f, "Text1")->text(), QStringLiteral("23"));
    EXPECT_EQ(child<QLineEdit>(f, "Text3")->text(), QStringLiteral("22"));
    EXPECT_EQ(child<QLineEdit>(f, "Text4")->text(), QStringLiteral("ssh_user"));
    EXPECT_EQ(child<QRadioButton>(f, "Option1_0")->text(), QStringLiteral("Use HTTP, Port:"));
    EXPECT_EQ(child<QRadioButton>(f, "Option1_1")->text(), QStringLiteral("Use Telnet, Port:"));
    EXPECT_EQ(child<QRadioButton>(f, "Option1_2")->text(), QStringLiteral("Use SSH, Port:"));
    // Telnet is the checked transport of the three radio buttons at start.
    EXPECT_TRUE(child<QRadioButton>(f, "Option1_1")->isChecked());
    QStringList frames;
    for (const char *n : {"Frame1", "Frame2", "Frame3"})
        frames << child<QGroupBox>(f, n)->title();
    EXPECT_EQ(frames, (QStringList{"USB", "Ethernet", "DEMO"}));
    QStringList labels;
    for (const char *n : {"Label6", "Label1", "Label2", "Label3", "Label4", "Label5"})
        labels << child<QLabel>(f, n)->text();
    EXPECT_EQ(labels, (QStringList{"Run Program:", "Select S/N:", "IP Address:", "Password:", "SSH login Name:",
                                   "Select Model:"}));
    // Every label must use plain text, so label text is never taken as rich text.
    for (QLabel *l : f->findChildren<QLabel *>())
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();

    auto *demo = child<QComboBox>(f, "DemoList");
    QStringList entries;
    for (int i = 0; i < demo->count(); ++i)
        entries << demo->itemText(i);
    EXPECT_EQ(entries, (QStringList{"Daisy-chain configuration", "USB-SP4T-71", "K2V-1SP4T-517H", "K2V-1SP2T-71VH",
                                    "USB-1SP2T-E57", "wQD-1SP2T-E591", "USB-2SP2T-LFH", "USB-4SP2T-517H",
                                    "USB-2SP4T-517H", "USB-1SP8T-517H", "USB-1SP4T-264", "USB-1SP8T-264",
                                    "USB-1SP8T-264SP", "USB-1SP8T-45", "USB-1SP16T-92H", "NXS-1SP2T-E591"}));
    EXPECT_EQ(demo->currentIndex(), 0);

    // Showing the window stores its title as the caption, clears the restart flag and registers
    // this form as the opener.
    EXPECT_EQ(state().AppCaption, f->windowTitle());
    EXPECT_EQ(state().RestartInProgress, 0);
    EXPECT_EQ(state().OpenerForm.data(), f);
}

// The first close requests an end. After a fresh run with the restart flag at -1, closing only
// hides the window, so the count stays at the 1 from the first close.
TEST_F(StartFormTest, ClosingEndsTheProgramUnlessARestartIsUnderWay)
{
    StartForm *f = showStartForm();
    f->close();
    EXPECT_EQ(exits.count(), 1);

    freshRun();
    f = showStartForm();
    state().RestartInProgress = -1;
    f->close();
    EXPECT_EQ(exits.count(), 1);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(StartFormTest, AppStartShowsTheStartWindow)
{
    App::instance().start();
    // start() installed the real end and the real boxes behind the scripted ones.
    ProgramExit::setHandler([] {});
    // After these two lines only the scripted end and boxes remain for the rest of the test.
    Dialogs::setDefault(nullptr);
    StartForm *f = App::instance().startForm();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    // A single request shows that start opens the start window and nothing else.
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].kind, WindowKind::StartForm);
}

TEST_F(StartFormTest, EndProgramEndsThroughTheOneWayOut)
{
    USB_Control *first = &App::USB_Main();
    // USB_Main and USB_FW are two distinct objects, each the same on every call.
    EXPECT_EQ(&App::USB_Main(), first); // one object for the whole run
    EXPECT_NE(&App::USB_FW(), first);
    // A field written through ETR_Main is read back through a second call, so it also returns one
    // lasting object.
    App::ETR_Main().DeviceIPAddress = QStringLiteral("127.0.0.1");
    EXPECT_EQ(App::ETR_Main().DeviceIPAddress, QStringLiteral("127.0.0.1"));
    // endProgram goes through the end path the recorder counts, giving exactly one request.
    App::endProgram();
    EXPECT_EQ(exits.count(), 1);
}

} // namespace

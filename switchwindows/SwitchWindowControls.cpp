/*
 * Builds every control of a single-switch window inside the given window, placing it from fixed
 * coordinates and from the variant's rectangles, and returns the pointers for the window to
 * connect. Colours are written as 0x00BBGGRR values and pass through bgr() before they reach a
 * palette. Each font is a copy of the window's own font with a new size and weight, so all text
 * scales from that one base font.
 */
#include "switchwindows/SwitchWindowControls.h"

#include "model/SwitchVariants.h"
#include "platform/gui/ClickLabel.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FaceButton.h"
#include "platform/gui/SharedPalette.h"
#include "switchwindows/SwitchSchematic.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
void setBackground(QWidget *w, uint32_t colour)
{
    SharedPalette::setBackground(w, bgr(colour));
}

// Takes the font by value, so the window's font is left unchanged; each call returns a fresh copy
// with only the size and bold flag replaced.
QFont sized(QFont f, double points, bool bold)
{
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
} // namespace

void SwitchWindowControls::setTextColour(QWidget *w, uint32_t colour)
{
    SharedPalette::setColour(w, QPalette::WindowText, bgr(colour));
}

SwitchWindowControls SwitchWindowControls::build(QWidget *window, const SwitchVariant &variant,
                                                 std::function<void()> firmwareClicked)
{
    SwitchWindowControls c;
    QWidget *const w = window;
    const QFont font = w->font();
    setBackground(w, 0x00E0E0E0);
    const int W = variant.width;
    // Inset by 240 on each side: a variant width of 7200 gives a title 6720 wide starting at 240.
    c.Label12 = plainLabel(w, "Label12", QStringLiteral("Main Control Screen"), 240, 120, W - 480, 495);
    c.Label12->setAlignment(Qt::AlignCenter);
    c.Label12->setFont(sized(font, 18, true));
    setTextColour(c.Label12, 0x0000FFFF);
    setBackground(c.Label12, 0x00C00000);

    c.Label19 = plainLabel(w, "Label19", QStringLiteral("Model Name:"), 240, 780, 3240, 255);
    c.Label19->setAlignment(Qt::AlignCenter);
    c.Label19->setFont(sized(font, 8.25, true));
    c.ModelName = plainLabel(w, "ModelName", variant.designModel, 240, 1035, 3240, 420);
    c.Label18 = plainLabel(w, "Label18", QStringLiteral("Serial Number:"), 3720, 780, 2400, 255);
    c.Label18->setAlignment(Qt::AlignCenter);
    c.Label18->setFont(sized(font, 8.25, true));
    c.SN = plainLabel(w, "SN", QStringLiteral("Not Exist"), 3720, 1035, 3240, 420);
    for (QLabel *l : {c.ModelName, c.SN}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFont(sized(font, 12, true));
        l->setFrameShape(QFrame::Box);
        setTextColour(l, 0x00800000);
    }
    // The handler is moved into the label, which calls it when "(fw)" is clicked.
    c.LabelFW = placed(new ClickLabel(QStringLiteral("(fw)"), w, std::move(firmwareClicked)), "LabelFW", 6120, 780,
                       600, 255);
    c.LabelFW->setFont(sized(font, 8.25, true));
    c.LabelFW->setToolTip(QStringLiteral("Firmware - Update"));
    setTextColour(c.LabelFW, 0x000000C0);

    const TwRect &af = variant.addressFrame;
    c.AddressFrame =
        placed(new QGroupBox(QStringLiteral("Address (1 to 255):"), w), "AddressFrame", af.x, af.y, af.w, af.h);
    c.AddressTextbox =
        placed(new QLineEdit(QStringLiteral("1"), c.AddressFrame), "AddressTextbox", 240, 360, 975, 375);
    c.AddressTextbox->setAlignment(Qt::AlignCenter);
    // Three characters are enough for the largest address, 255.
    c.AddressTextbox->setMaxLength(3);
    c.SetAddressButton =
        placed(new QPushButton(QStringLiteral("Set"), c.AddressFrame), "SetAddressButton", 1440, 300, 1215, 435);

    const TwRect &sb = variant.sequenceButton;
    c.Command3 = placed(new QPushButton(QStringLiteral("Sequence Mode"), w), "Command3", sb.x, sb.y, sb.w, sb.h);
    c.Command3->setFont(sized(font, 9.75, true));
    SharedPalette::setColour(c.Command3, QPalette::Button, bgr(SwitchColours::kWhite));
    // Hidden at build time only where the variant says so; the activation may show or hide it
    // again.
    c.Command3->setVisible(!variant.sequenceHiddenAtDesign);

    const TwRect &lc = variant.labelControl;
    c.LabelControl = plainLabel(w, "LabelControl", QStringLiteral("USB Control"), lc.x, lc.y, lc.w, lc.h);
    c.LabelControl->setFrameShape(QFrame::Box);
    setBackground(c.LabelControl, 0x0080FFFF);
    // Starts hidden; the activation sets its text and, over Ethernet, sizes it and shows it.
    c.LabelControl->hide();

    c.schematic = new SwitchSchematic(variant, w);

    // Only variants with note50Ohm get Label13; otherwise it stays nullptr, so code that uses it
    // must check first.
    if (variant.note50Ohm) {
        const TwRect &n = variant.note;
        c.Label13 = plainLabel(w, "Label13",
                               QStringLiteral("When \"Disconnect\" is selected, All the ports are connected "
                                              "internally to 50 ohm"),
                               n.x, n.y, n.w, n.h);
        setBackground(c.Label13, 0x008080FF);
    }

    const TwRect &cf = variant.connectionFrame;
    c.ConnectionFrame =
        placed(new QGroupBox(QStringLiteral("Connection"), w), "ConnectionFrame", cf.x, cf.y, cf.w, cf.h);
    // One button per caption, so variant.buttons needs at least as many rectangles as there are
    // captions. The order of the buttons vector is the position index.
    for (int i = 0; i < int(variant.captions.size()); ++i) {
        const TwRect &b = variant.buttons[size_t(i)];
        auto *pb = new FaceButton(variant.captions[i], c.ConnectionFrame);
        pb->setObjectName(variant.buttonName(i));
        // FaceButton is built directly rather than through placed(), so its rectangle is converted
        // here with tw().
        pb->setGeometry(tw(b.x), tw(b.y), tw(b.w), tw(b.h));
        pb->setFont(sized(font, 9.75, true));
        pb->setAutoFillBackground(true);
        c.buttons.push_back(pb);
    }
    // Sits 60 below the connection frame and shares its x and width. With a frame at y 2000 and
    // height 3000, the note starts at 5060.
    c.PositionStatus = plainLabel(w, "PositionStatus", QString(), cf.x, cf.y + cf.h + 60, cf.w, 495);
    c.PositionStatus->setWordWrap(true);
    setTextColour(c.PositionStatus, 0x000000C0);
    c.PositionStatus->hide();
    return c;
}

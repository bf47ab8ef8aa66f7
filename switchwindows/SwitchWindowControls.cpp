// Building the single-switch window's controls from its row of the variant
// table: the title, the identity labels and "(fw)", the address frame,
// "Sequence Mode", the transport caption, the drawn switch and one button
// per position.
#include "switchwindows/SwitchWindow.h"

#include "platform/gui/ClickLabel.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FaceButton.h"
#include "platform/gui/SharedPalette.h"
#include "switchwindows/SwitchPositions.h"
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

QFont sized(QFont f, double points, bool bold)
{
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
} // namespace

void SwitchWindow::setTextColour(QWidget *w, uint32_t colour)
{
    SharedPalette::setColour(w, QPalette::WindowText, bgr(colour));
}

void SwitchWindow::buildControls()
{
    setBackground(this, 0x00E0E0E0);
    const int W = variant_.width;
    Label12 = plainLabel(this, "Label12", QStringLiteral("Main Control Screen"), 240, 120, W - 480, 495);
    Label12->setAlignment(Qt::AlignCenter);
    Label12->setFont(sized(font(), 18, true));
    setTextColour(Label12, 0x0000FFFF);
    setBackground(Label12, 0x00C00000);

    Label19 = plainLabel(this, "Label19", QStringLiteral("Model Name:"), 240, 780, 3240, 255);
    Label19->setAlignment(Qt::AlignCenter);
    Label19->setFont(sized(font(), 8.25, true));
    ModelName = plainLabel(this, "ModelName", variant_.designModel, 240, 1035, 3240, 420);
    Label18 = plainLabel(this, "Label18", QStringLiteral("Serial Number:"), 3720, 780, 2400, 255);
    Label18->setAlignment(Qt::AlignCenter);
    Label18->setFont(sized(font(), 8.25, true));
    SN = plainLabel(this, "SN", QStringLiteral("Not Exist"), 3720, 1035, 3240, 420);
    for (QLabel *l : {ModelName, SN}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFont(sized(font(), 12, true));
        l->setFrameShape(QFrame::Box);
        setTextColour(l, 0x00800000);
    }
    LabelFW = placed(new ClickLabel(QStringLiteral("(fw)"), this, [this] { LabelFW_Click(); }), "LabelFW", 6120,
                     780, 600, 255);
    LabelFW->setFont(sized(font(), 8.25, true));
    LabelFW->setToolTip(QStringLiteral("Firmware - Update"));
    setTextColour(LabelFW, 0x000000C0);

    const TwRect &af = variant_.addressFrame;
    AddressFrame = placed(new QGroupBox(QStringLiteral("Address (1 to 255):"), this), "AddressFrame", af.x, af.y,
                          af.w, af.h);
    AddressTextbox = placed(new QLineEdit(QStringLiteral("1"), AddressFrame), "AddressTextbox", 240, 360, 975, 375);
    AddressTextbox->setAlignment(Qt::AlignCenter);
    AddressTextbox->setMaxLength(3);
    SetAddressButton =
        placed(new QPushButton(QStringLiteral("Set"), AddressFrame), "SetAddressButton", 1440, 300, 1215, 435);
    connect(SetAddressButton, &QPushButton::clicked, this, &SwitchWindow::SetAddressButton_Click);

    const TwRect &sb = variant_.sequenceButton;
    Command3 = placed(new QPushButton(QStringLiteral("Sequence Mode"), this), "Command3", sb.x, sb.y, sb.w, sb.h);
    Command3->setFont(sized(font(), 9.75, true));
    SharedPalette::setColour(Command3, QPalette::Button, bgr(SwitchColours::kWhite));
    Command3->setVisible(!variant_.sequenceHiddenAtDesign);
    connect(Command3, &QPushButton::clicked, this, &SwitchWindow::Command3_Click);

    const TwRect &lc = variant_.labelControl;
    LabelControl = plainLabel(this, "LabelControl", QStringLiteral("USB Control"), lc.x, lc.y, lc.w, lc.h);
    LabelControl->setFrameShape(QFrame::Box);
    setBackground(LabelControl, 0x0080FFFF);
    LabelControl->hide();

    schematic_ = new SwitchSchematic(variant_, this);
    connect(schematic_, &SwitchSchematic::hotSpotClicked, this, &SwitchWindow::PositionClick);

    if (variant_.note50Ohm) {
        const TwRect &n = variant_.note;
        Label13 = plainLabel(this, "Label13",
                             QStringLiteral("When \"Disconnect\" is selected, All the ports are connected internally "
                                            "to 50 ohm"),
                             n.x, n.y, n.w, n.h);
        setBackground(Label13, 0x008080FF);
    }

    const TwRect &cf = variant_.connectionFrame;
    ConnectionFrame =
        placed(new QGroupBox(QStringLiteral("Connection"), this), "ConnectionFrame", cf.x, cf.y, cf.w, cf.h);
    std::vector<FaceButton *> buttons;
    for (int i = 0; i < int(variant_.captions.size()); ++i) {
        const TwRect &b = variant_.buttons[size_t(i)];
        auto *pb = new FaceButton(variant_.captions[i], ConnectionFrame);
        pb->setObjectName(variant_.buttonName(i));
        pb->setGeometry(tw(b.x), tw(b.y), tw(b.w), tw(b.h));
        pb->setFont(sized(font(), 9.75, true));
        pb->setAutoFillBackground(true);
        connect(pb, &QPushButton::clicked, this, [this, i] { PositionClick(i); });
        buttons.push_back(pb);
    }
    PositionStatus = plainLabel(this, "PositionStatus", QString(), cf.x, cf.y + cf.h + 60, cf.w, 495);
    PositionStatus->setWordWrap(true);
    setTextColour(PositionStatus, 0x000000C0);
    PositionStatus->hide();
    positions_ = std::make_unique<SwitchPositions>(host_, unit_, variant_,
                                                   SwitchPositions::Controls{this, schematic_, buttons, PositionStatus});
}

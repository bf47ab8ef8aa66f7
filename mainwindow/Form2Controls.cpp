/*
 * Builds every control of the main window on `w` and returns pointers to them in a
 * `Form2Controls`, whose widgets are all children of `w` or of its frames. The module list is a
 * `ModuleList` subclass that calls the `moduleSelected` callback on a change of line and on a
 * repeat click. The frames are made from `kFrames` and stored by name before the panels are made
 * from `kPlaces`, because each panel finds its frame in that map. The window then connects the
 * buttons and reads the labels.
 */
#include "mainwindow/Form2Controls.h"

#include "mainwindow/SwitchPanel.h"
#include "model/PanelTable.h"
#include "platform/gui/ClickLabel.h"
#include "platform/gui/Controls.h"
#include "platform/gui/SharedPalette.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <functional>

namespace {

// The module list: every change of its selected line is a selection, however
// it came (a click, a press and drag, the keys, the code), and so is a click
// on the line that is already the selected one.
class ModuleList : public QListWidget
{
public:
    // Two signals are needed. `itemSelectionChanged` covers every change of line, but a click on
    // the line that is already selected changes nothing, so `itemClicked` covers that case.
    explicit ModuleList(QWidget *parent) : QListWidget(parent)
    {
        // The selection follows the selected line (on a press Qt moves the
        // current line before it selects it).
        connect(this, &QListWidget::itemSelectionChanged, this, [this] {
            // A cleared selection, or a list with no callback set, calls nothing.
            if (!selectedItems().isEmpty() && onSelection)
                onSelection();
        });
        // The flag is reset after every click, so a click cannot reuse the result of an earlier
        // press.
        connect(this, &QListWidget::itemClicked, this, [this] {
            if (pressedOnCurrent_ && onSelection)
                onSelection();
            pressedOnCurrent_ = false;
        });
    }
    std::function<void()> onSelection;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        const int before = currentRow();
        const bool wasSelected = currentItem() && currentItem()->isSelected();
        // The selection run inside the base press handler may delete the list. The guard keeps the
        // flag from being written into a deleted object.
        QPointer<ModuleList> self(this);
        QListWidget::mousePressEvent(e); // a change of line runs the selection here
        if (self)
            pressedOnCurrent_ = wasSelected && currentRow() == before;
    }

private:
    bool pressedOnCurrent_ = false; // the press fell on the line that was current already
};

// `plainLabel` is given an empty name and the name is set afterwards as a `QString`, because names
// such as `Label1_%1` are built at run time.
QLabel *label(QWidget *parent, const QString &name, const QString &text, int x, int y, int w, int h)
{
    auto *l = plainLabel(parent, "", text, x, y, w, h);
    l->setObjectName(name);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h)
{
    return placed(new QPushButton(text, parent), name, x, y, w, h);
}

// Where each panel stands inside its frame (twips; left, top, width, height).
struct PanelPlace
{
    int number, x, y, w, h;
};
// Each number is looked up in `PanelTable`, which names the frame the panel goes in. Panels of one
// frame sit side by side: 3127 wide at x 0, and the next at x 3128.
const PanelPlace kPlaces[] = {
    {.number = 1, .x = 0, .y = 0, .w = 3127, .h = 3105},
    {.number = 2, .x = 3128, .y = 0, .w = 3127, .h = 3105},
    {.number = 3, .x = 0, .y = 0, .w = 3127, .h = 3000},
    {.number = 4, .x = 3128, .y = 0, .w = 3127, .h = 3000},
    {.number = 5, .x = 0, .y = 0, .w = 6255, .h = 3735},
    {.number = 6, .x = 0, .y = 0, .w = 6255, .h = 2932},
    {.number = 7, .x = 0, .y = 2933, .w = 6255, .h = 2932},
    {.number = 8, .x = 0, .y = 0, .w = 6255, .h = 3735},
    {.number = 9, .x = 0, .y = 0, .w = 3255, .h = 3000},
    {.number = 55, .x = 0, .y = 0, .w = 6255, .h = 3735},
    {.number = 56, .x = 0, .y = 0, .w = 6255, .h = 4935},
};

// The panels' frames as designed: name, left, top, width, height, shown.
struct FramePlace
{
    const char *name;
    int x, y, w, h;
    bool shown;
};
// Frames that are hidden here are not lost. The window's load moves Frame3, Frame4, Frame7 and
// Frame18 onto Frame1's position, and `ModuleSelection` gets this map to show the frames.
const FramePlace kFrames[] = {
    {.name = "Frame1", .x = 120, .y = 2640, .w = 6255, .h = 3105, .shown = true},
    {.name = "Frame2", .x = 120, .y = 5760, .w = 6255, .h = 3000, .shown = true},
    {.name = "Frame3", .x = 12000, .y = 120, .w = 6255, .h = 3735, .shown = false},
    {.name = "Frame4", .x = 12000, .y = 3960, .w = 6255, .h = 5865, .shown = true},
    {.name = "Frame5", .x = 18360, .y = 120, .w = 6255, .h = 3735, .shown = false},
    {.name = "Frame6", .x = 18360, .y = 3960, .w = 3255, .h = 3000, .shown = true},
    {.name = "Frame7", .x = 24600, .y = 120, .w = 6255, .h = 3735, .shown = false},
    {.name = "Frame18", .x = 24600, .y = 3960, .w = 6255, .h = 4935, .shown = true},
};

} // namespace

Form2Controls Form2Controls::build(QWidget *w, PanelContext &context, std::function<void()> moduleSelected,
                                   std::function<void()> firmwareClicked)
{
    Form2Controls c;
    // Identity of the master and of the selected module.
    struct Caption
    {
        int index;
        const char *text;
        int x, y, w;
    };
    // Only the caption slots of `Label1` are filled here. Slots 2, 4 and 6 get value labels below,
    // and the other slots stay null.
    const Caption captions[] = {
        {.index = 1, .text = "Master Model Name ( Address 0 ):", .x = 120, .y = 120, .w = 3240},
        {.index = 3, .text = "Master Serial Number:", .x = 120, .y = 420, .w = 3240},
        {.index = 5, .text = "Existing Modules:", .x = 120, .y = 720, .w = 3240},
        {.index = 12, .text = "Current Model Name:", .x = 6600, .y = 120, .w = 2280},
        {.index = 0, .text = "Current Serial Number:", .x = 6600, .y = 420, .w = 2280},
        {.index = 11, .text = "Current Address:", .x = 6600, .y = 720, .w = 2280},
        {.index = 14, .text = "Address", .x = 6600, .y = 2400, .w = 840},
        {.index = 15, .text = "Model Name", .x = 7440, .y = 2400, .w = 1920},
        {.index = 16, .text = "Serial Number", .x = 9360, .y = 2400, .w = 1680},
    };
    for (const Caption &cap : captions)
        c.Label1[cap.index] = label(w, QStringLiteral("Label1_%1").arg(cap.index), QString::fromLatin1(cap.text),
                                    cap.x, cap.y, cap.w, 255);
    c.Label1[2] = label(w, QStringLiteral("Label1_2"), QStringLiteral("Model Name:"), 3420, 120, 3060, 255);
    c.Label1[4] = label(w, QStringLiteral("Label1_4"), QStringLiteral("SN"), 3420, 420, 3060, 255);
    // The "99" is a placeholder: this label is handed to `ChainListing` as the module count, and
    // `Diagnostics` reads it for its LED loop.
    c.Label1[6] = label(w, QStringLiteral("Label1_6"), QStringLiteral("99"), 3420, 720, 3060, 255);
    c.LabelSM = plainLabel(w, "LabelSM", QStringLiteral("Model Name:"), 8940, 120, 2460, 255);
    c.LabelSN = plainLabel(w, "LabelSN", QStringLiteral("Model Name:"), 8940, 420, 2460, 255);
    c.Label29 = plainLabel(w, "Label29", QStringLiteral("99"), 8940, 720, 2460, 255);

    // Connection.
    c.Label88 = plainLabel(w, "Label88", QStringLiteral("Connected"), 120, 1080, 5040, 315);
    c.Label88->setAutoFillBackground(true);
    c.Label88->setAlignment(Qt::AlignCenter);
    c.LabelControl = plainLabel(w, "LabelControl", QStringLiteral("   USB Control   "), 120, 1440, 2400, 255);
    c.LabelControl->hide();
    c.Command2 = button(w, "Command2", QString(), 5280, 1020, 495, 435);
    c.Command2->setIcon(w->style()->standardIcon(QStyle::SP_BrowserReload));
    pictureButton(c.Command2, QStringLiteral("Reconnect"));

    c.AddressFrame = placed(new QGroupBox(QStringLiteral("Master USB Address (1 to 255)"), w), "AddressFrame", 120,
                            1500, 3360, 855);
    c.AddressTextbox =
        placed(new QLineEdit(QStringLiteral("1"), c.AddressFrame), "AddressTextbox", 240, 360, 960, 315);
    // Three characters hold the largest allowed address, 255. The range itself is checked by
    // `MainWindowRules::unitAddress` when Set is pressed.
    c.AddressTextbox->setMaxLength(3);
    c.AddressTextbox->setAlignment(Qt::AlignCenter);
    c.SetAddressButton = button(c.AddressFrame, "SetAddressButton", QStringLiteral("Set"), 1320, 330, 960, 375);

    c.Command20 = button(w, "Command20", QStringLiteral("Sequence Mode"), 3600, 1620, 1800, 495);
    c.Ethernet_Command = button(w, "Ethernet_Command", QStringLiteral("Ethernet-Config"), 6600, 1620, 1800, 495);
    c.Ethernet_Command->setToolTip(QStringLiteral("Ethernet - Configuration"));
    // The load shows this button only when the selected model name starts with 'N'.
    c.Ethernet_Command->hide();
    c.LabelFW = placed(new ClickLabel(QStringLiteral("(fw)"), w, std::move(firmwareClicked)), "LabelFW", 10560,
                       1740, 600, 255);
    c.LabelFW->setToolTip(QStringLiteral("Firmware - Update"));

    // The module list: fixed pitch, so its lines stand under the column headers.
    auto *modules = new ModuleList(w);
    modules->onSelection = std::move(moduleSelected);
    // Placed as a `QListWidget`, so the struct holds the base type while the list keeps its
    // selection behaviour.
    c.List1 = captioned(placed<QListWidget>(modules, "List1", 6600, 2640, 4455, 5910), c.Label1[5]);
    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::Monospace);
    c.List1->setFont(courier);
    SharedPalette::setColour(c.List1, QPalette::Base, bgr(0x00C0FFFF));

    // The switch panels in their frames.
    for (const FramePlace &f : kFrames) {
        auto *fr = placed(new QFrame(w), f.name, f.x, f.y, f.w, f.h);
        SharedPalette::setBackground(fr, bgr(0x00C0FFC0));
        fr->setVisible(f.shown);
        c.frames[QString::fromLatin1(f.name)] = fr;
    }
    // Must run after the frame loop: `frames.at` throws `std::out_of_range` for a frame name not
    // yet in the map.
    for (const PanelPlace &p : kPlaces) {
        const PanelRow *panel = PanelTable::find(p.number);
        QFrame *frame = c.frames.at(QString::fromLatin1(panel->frame));
        // `panels` keeps the order of `kPlaces`, and the frame passed to each panel is its parent
        // frame.
        c.panels.push_back(new SwitchPanel(*panel, context, frame, p.x, p.y, p.w, p.h));
    }
    c.Label45 = plainLabel(
        w, "Label45",
        QStringLiteral("When \"Disconnect\" is selected, ports 1 and 2 are connected internally to 50 ohm"), 120, 9000,
        8175, 495);
    QFont nf(QStringLiteral("MS Sans Serif"));
    nf.setPointSizeF(9.75);
    nf.setBold(true);
    c.Label45->setFont(nf);
    c.Label45->setAlignment(Qt::AlignCenter);
    c.Label45->setWordWrap(true);
    SharedPalette::setBackground(c.Label45, bgr(0x008080FF));
    // Hidden at start; it is handed to `ModuleSelection` as the SP2T note, which decides when to
    // show it.
    c.Label45->hide();
    // Returned by value; only pointers and the map are copied, and the widgets stay owned by `w`.
    return c;
}

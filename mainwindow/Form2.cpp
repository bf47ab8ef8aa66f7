#include "mainwindow/Form2.h"

#include "model/CommandLanguage.h"
#include "devicelink/ETR_Switch.h"
#include "host/DamagedFirmware.h"
#include "host/Links.h"
#include "host/MainWindowUsb.h"
#include "host/StartWindowView.h"
#include "host/WindowHost.h"
#include "mainwindow/Diagnostics.h"
#include "mainwindow/Heartbeat.h"
#include "mainwindow/PowerUpEditor.h"
#include "mainwindow/SwitchPanel.h"
#include "model/ChainList.h"
#include "model/MainWindowRules.h"
#include "model/PanelLayout.h"
#include "model/PanelTable.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Sleeper.h"
#include "platform/gui/ClickLabel.h"
#include "platform/gui/Controls.h"
#include "platform/gui/HeldInput.h"
#include "platform/gui/WindowPlacement.h"
#include "platform/gui/SharedPalette.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// The module list: every change of its selected line is a selection, however
// it came (a click, a press and drag, the keys, the code), and so is a click
// on the line that is already the selected one.
class ModuleList : public QListWidget
{
public:
    explicit ModuleList(QWidget *parent) : QListWidget(parent)
    {
        // The selection follows the selected line (on a press Qt moves the
        // current line before it selects it).
        connect(this, &QListWidget::itemSelectionChanged, this, [this] {
            if (!selectedItems().isEmpty() && onSelection)
                onSelection();
        });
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
        QPointer<ModuleList> self(this);
        QListWidget::mousePressEvent(e); // a change of line runs the selection here
        if (self)
            pressedOnCurrent_ = wasSelected && currentRow() == before;
    }

private:
    bool pressedOnCurrent_ = false; // the press fell on the line that was current already
};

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

Form2::Form2(WindowHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);

    // Identity of the master and of the selected module.
    struct Caption
    {
        int index;
        const char *text;
        int x, y, w;
    };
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
    for (const Caption &c : captions)
        Label1[c.index] = label(this, QStringLiteral("Label1_%1").arg(c.index), QString::fromLatin1(c.text), c.x, c.y,
                                c.w, 255);
    Label1[2] = label(this, QStringLiteral("Label1_2"), QStringLiteral("Model Name:"), 3420, 120, 3060, 255);
    Label1[4] = label(this, QStringLiteral("Label1_4"), QStringLiteral("SN"), 3420, 420, 3060, 255);
    Label1[6] = label(this, QStringLiteral("Label1_6"), QStringLiteral("99"), 3420, 720, 3060, 255);
    LabelSM = plainLabel(this, "LabelSM", QStringLiteral("Model Name:"), 8940, 120, 2460, 255);
    LabelSN = plainLabel(this, "LabelSN", QStringLiteral("Model Name:"), 8940, 420, 2460, 255);
    Label29 = plainLabel(this, "Label29", QStringLiteral("99"), 8940, 720, 2460, 255);

    // Connection.
    Label88 = plainLabel(this, "Label88", QStringLiteral("Connected"), 120, 1080, 5040, 315);
    Label88->setAutoFillBackground(true);
    Label88->setAlignment(Qt::AlignCenter);
    LabelControl = plainLabel(this, "LabelControl", QStringLiteral("   USB Control   "), 120, 1440, 2400, 255);
    LabelControl->hide();
    Command2 = button(this, "Command2", QString(), 5280, 1020, 495, 435);
    Command2->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    pictureButton(Command2, QStringLiteral("Reconnect"));

    AddressFrame = placed(new QGroupBox(QStringLiteral("Master USB Address (1 to 255)"), this), "AddressFrame", 120,
                          1500, 3360, 855);
    AddressTextbox = placed(new QLineEdit(QStringLiteral("1"), AddressFrame), "AddressTextbox", 240, 360, 960, 315);
    AddressTextbox->setMaxLength(3);
    AddressTextbox->setAlignment(Qt::AlignCenter);
    SetAddressButton = button(AddressFrame, "SetAddressButton", QStringLiteral("Set"), 1320, 330, 960, 375);

    Command20 = button(this, "Command20", QStringLiteral("Sequence Mode"), 3600, 1620, 1800, 495);
    Ethernet_Command = button(this, "Ethernet_Command", QStringLiteral("Ethernet-Config"), 6600, 1620, 1800, 495);
    Ethernet_Command->setToolTip(QStringLiteral("Ethernet - Configuration"));
    Ethernet_Command->hide();
    LabelFW = placed<QLabel>(new ClickLabel(QStringLiteral("(fw)"), this, [this] { LabelFW_Click(); }), "LabelFW",
                             10560, 1740, 600, 255);
    LabelFW->setToolTip(QStringLiteral("Firmware - Update"));

    // The module list: fixed pitch, so its lines stand under the column headers.
    auto *modules = new ModuleList(this);
    modules->onSelection = [this] { List1_Click(); };
    List1 = captioned(placed<QListWidget>(modules, "List1", 6600, 2640, 4455, 5910), Label1[5]);
    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::Monospace);
    List1->setFont(courier);
    SharedPalette::setColour(List1, QPalette::Base, bgr(0x00C0FFFF));

    // The switch panels in their frames.
    for (const FramePlace &f : kFrames) {
        auto *fr = placed(new QFrame(this), f.name, f.x, f.y, f.w, f.h);
        SharedPalette::setBackground(fr, bgr(0x00C0FFC0));
        fr->setVisible(f.shown);
        frames_[QString::fromLatin1(f.name)] = fr;
    }
    for (const PanelPlace &p : kPlaces) {
        const PanelRow *panel = PanelTable::find(p.number);
        panels_.push_back(new SwitchPanel(*panel, *this, frame(QString::fromLatin1(panel->frame)), p.x, p.y, p.w, p.h));
    }
    Label45 = plainLabel(this, "Label45",
                         QStringLiteral("When \"Disconnect\" is selected, ports 1 and 2 are connected internally to 50 ohm"),
                         120, 9000, 8175, 495);
    QFont nf(QStringLiteral("MS Sans Serif"));
    nf.setPointSizeF(9.75);
    nf.setBold(true);
    Label45->setFont(nf);
    Label45->setAlignment(Qt::AlignCenter);
    Label45->setWordWrap(true);
    SharedPalette::setBackground(Label45, bgr(0x008080FF));
    Label45->hide();

    // The hidden test controls; the window owns them. Their LED loop reads the count of the modules.
    new Diagnostics(*this, this, Label1[6]);

    heartbeat_ = new Heartbeat(host_, *this, this, Label88);
    Timer1 = heartbeat_->timer();

    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
    connect(SetAddressButton, &QPushButton::clicked, this, &Form2::SetAddressButton_Click);
    connect(Command20, &QPushButton::clicked, this, &Form2::Command20_Click);
    connect(Ethernet_Command, &QPushButton::clicked, this, &Form2::Ethernet_Command_Click);

    // The firmware window's update checks go through this window's own USB object.
    MainWindowUsb::set(&m1);
    load();
}

Form2::~Form2() { MainWindowUsb::release(&m1); }

// ---------------------------------------------------------------------------
// What other windows read

QString Form2::masterModelName() const { return Label1[2]->text(); }
QString Form2::masterSerialNumber() const { return Label1[4]->text(); }
QString Form2::selectedModelName() const { return LabelSM->text(); }
QString Form2::selectedSerialNumber() const { return LabelSN->text(); }
QString Form2::selectedAddressText() const { return Label29->text(); }

bool Form2::pauseHeartbeat() { return heartbeat_->pause(); }
void Form2::resumeHeartbeat() { heartbeat_->resume(); }

// ---------------------------------------------------------------------------
// Load and close

void Form2::load()
{
    WindowHost &host = host_;
    AppState &s = host.state();
    if (QWidget *start = host.find(WindowKind::StartForm))
        setWindowTitle(start->windowTitle());
    else
        setWindowTitle(s.AppCaption);
    s.Form2InUse = -1;

    // The panels that stand in Frame1's place keep their sizes.
    for (const char *name : {"Frame3", "Frame4", "Frame7", "Frame18"})
        frame(QString::fromLatin1(name))->move(frame(QStringLiteral("Frame1"))->pos());
    resize(tw(11500), tw(9400));
    WindowPlacement::place(this);

    // A link that fails the same way at every exchange of the load (an SSH
    // connection that cannot be opened) tells it once, not once per command.
    linkMessages_.rearm();
    OnceOnlyMessages::Scope once(linkMessages_);

    ScpiLink *link = Links::byTransport(s, m1);
    QString transportText = LabelControl->text();
    if (link == &m1) {
        QString list;
        m1.Get_Available_SN_List(list);
        if (list == CommandLanguage::kDamagedFirmwareSerial) {
            DamagedFirmware::offerRecovery(host, DamagedFirmware::Declined::LeavesRecoverySet);
            return;
        }
        if (s.FirmwareRecovery != 0)
            return;
        // The serial number chosen in the start window's box.
        if (StartWindowView *start = host.startWindow())
            s.MasterSN = start->Combo1Text();
        m1.Connect(s.MasterSN);
        AddressTextbox->setText(QString::number(m1.Get_Address()));
    } else if (!link) {
        transportText = QStringLiteral("Demo Mode");
    } else {
        ETR_Switch &e = host.ETR_Main();
        transportText = MainWindowRules::ethernetTransportText(e.PreferedProtocol, e.DeviceIPAddress,
                                                               e.DeviceHttpPort, e.DeviceTelnetPort, e.DeviceSSHPort);
        AddressTextbox->setText(QString::number(e.Get_Address()));
    }
    Label88->setText(transportText);

    if (!enumerate())
        return; // the program ends
    if (List1->count() > 0) {
        selectFirstLine();
    }
    if (LabelSM->text().startsWith(u'N'))
        Ethernet_Command->show();
    heartbeat_->resume();
}

void Form2::closeEvent(QCloseEvent *event)
{
    event->accept();
    heartbeat_->pause();
    if (host_.state().RestartInProgress == 0)
        host_.endProgram();
}

// ---------------------------------------------------------------------------
// Command path

ScpiLink *Form2::commandPath()
{
    const AppState &s = host_.state();
    // A demo reaches no unit, not even to connect to it: whatever is plugged
    // in hears nothing from a demo.
    if (demo())
        return nullptr;
    ScpiLink *link = Links::byTransport(s, m1);
    if (link == &m1)
        m1.Connect(s.MasterSN); // its status is not examined: the exchange tells
    return link;
}

bool Form2::demo() const { return Links::sendsNothing(host_.state()); }

QString Form2::selectedLine() const
{
    // A single-selection list: the one selected line, if any (while the mouse
    // drags, the selection moves before the current line follows).
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

int Form2::chainAddress() const { return ChainList::chainAddress(selectedLine()); }

QString Form2::caption(const char *labelName) const
{
    const QLabel *l = findChild<QLabel *>(QString::fromLatin1(labelName));
    return l ? l->text() : QString();
}

bool Form2::overUsb(const ScpiLink *link) const { return link == &m1; }

OnceOnlyMessages &Form2::linkMessages() { return linkMessages_; }

// ---------------------------------------------------------------------------
// Chain enumeration

void Form2::Command2_Click()
{
    // Code may call it inside an exchange (Form2HeldInputTest's
    // AHandlerThatFindsTheLinkBusyRunsAfterTheExchange_Deviation does, from
    // the pump): it then runs once the exchange is over.
    if (EventPump::deferWhileExchange(this, [this] { Command2_Click(); }))
        return;
    // The user asked anew: a failure is told again, once for the whole enumeration.
    linkMessages_.rearm();
    OnceOnlyMessages::Scope once(linkMessages_);
    enumerate();
}

bool Form2::enumerate()
{
    AppState &s = host_.state();
    Label1[2]->clear();
    Label1[4]->clear();
    Label1[6]->clear();
    List1->clear();

    ScpiLink *link = Links::byTransport(s, m1);
    const bool reached = link && (link != &m1 || m1.Connect(s.MasterSN) != 0);
    if (!reached) {
        Label88->setText(QStringLiteral("Demo Mode"));
        heartbeat_->setIndicator(Heartbeat::kLightRed);
        if (!Links::inDemo(s, Links::Demo::Mode) && Dialogs::get().message(QStringLiteral("Run Demo Mode ?"), Dialogs::Buttons::YesNo,
                                                      Dialogs::Icon::Question) == Dialogs::Answer::No) {
            host_.endProgram();
            return false;
        }
        Links::setDemo(s, Links::Demo::Mode, true);
    } else {
        heartbeat_->setIndicator(Heartbeat::kGreen);
    }

    if (Links::inDemo(s, Links::Demo::Mode))
        listDemoChain();
    else
        listUnitChain(*link);
    if (List1->count() > 0) {
        selectFirstLine();
    }
    return true;
}

void Form2::listDemoChain()
{
    const AppState &s = host_.state();
    Label1[2]->setText(QStringLiteral("Demo Mode"));
    Label1[4]->setText(QStringLiteral("123450000"));
    const int modules = std::clamp(int(s.DemoSlaves), -1, ChainList::kMostSlaves) + 1;
    Label1[6]->setText(QString::number(modules));
    for (int n = 0; n < modules; ++n)
        List1->addItem(ChainList::line(n, ChainList::demoModel(n, s.DemoModel), ChainList::demoSerial(n)));
}

void Form2::listUnitChain(ScpiLink &link)
{
    // The master answers unaddressed first (whole replies), then numbers its
    // slaves; every module, the master as 00, is then asked at its address.
    auto value = [](const ScpiAnswer &a) { return a.answered ? a.reply : QString(); };
    Label1[2]->setText(value(link.ask(QStringLiteral(":mn?"))));
    Label1[4]->setText(value(link.ask(QStringLiteral(":sn?"))));
    link.ask(QStringLiteral(":ASSIGNADDRESSES"));
    Sleeper::get().sleepMs(3);
    const ScpiAnswer count = link.ask(QStringLiteral(":NumberOfSlaves?"));
    const ChainList::ModuleCount m = ChainList::modulesFrom(count.answered, count.reply);
    Label1[6]->setText(QString::number(m.modules));
    if (m.unreadable)
        Dialogs::get().message(ChainList::unreadableCountMessage(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
    for (int n = 0; n < m.modules; ++n) {
        const ScpiAnswer model = link.ask(CommandLanguage::addressed(n, QStringLiteral(":MN?")));
        const ScpiAnswer sn = link.ask(CommandLanguage::addressed(n, QStringLiteral(":SN?")));
        if (!model.answered && !sn.answered) {
            // A module that answers nothing ends the chain here: each one
            // after it would cost the link's whole wait twice over.
            Dialogs::get().message(MainWindowRules::silentModuleMessage(n), Dialogs::Buttons::Ok,
                                   Dialogs::Icon::Exclamation);
            break;
        }
        List1->addItem(ChainList::line(n, CommandLanguage::valueFrom5th(value(model)),
                                       CommandLanguage::valueFrom5th(value(sn))));
    }
}

// ---------------------------------------------------------------------------
// Module selection

void Form2::selectFirstLine()
{
    // Setting another current line runs the selection; the line that is current already is selected anew.
    if (List1->currentRow() == 0) {
        List1->currentItem()->setSelected(true);
        List1_Click();
    } else {
        List1->setCurrentRow(0);
    }
}

void Form2::List1_Click()
{
    // A line that code sets inside an exchange selects once the exchange is
    // over (Form2HeldInputTest's AHandlerThatFindsTheLinkBusyRunsAfterTheExchange_Deviation).
    if (EventPump::deferWhileExchange(this, [this] { List1_Click(); }))
        return;
    const AppState &s = host_.state();
    // The line is the one selected now, before the command path may let other events run.
    const QString line = selectedLine();
    const QString a = ChainList::addressText(line);
    ScpiLink *link = commandPath();
    Label45->hide();

    QString model, sn;
    if (Links::inDemo(s, Links::Demo::Mode)) {
        const int n = ChainList::chainAddress(line);
        model = ChainList::demoModel(n, s.DemoModel);
        sn = ChainList::demoSerial(n);
    } else if (link) {
        const ScpiAnswer m = link->ask(QStringLiteral(":") + a + QStringLiteral(":MN?"));
        model = m.answered ? CommandLanguage::valueFrom5th(m.reply) : QString();
        const ScpiAnswer n = link->ask(QStringLiteral(":") + a + QStringLiteral(":sn?"));
        sn = n.answered ? CommandLanguage::valueFrom5th(n.reply) : QString();
    }
    LabelSM->setText(model);
    LabelSM_Change();
    LabelSN->setText(sn);
    Label29->setText(a);

    // An open power-up frame belongs to the module it was opened for.
    for (SwitchPanel *p : panels_)
        p->powerUp().close();
    const std::optional<PanelLayoutRow> layout = PanelLayout::choose(model);
    const QString code = layout ? layout->code : QString();
    if (code != shownLayout_) {
        // The panels now stand for another kind of module: a click held
        // meanwhile was aimed at what they showed before.
        for (const QString &f : PanelLayout::panelFrames())
            HeldInput::forget(frame(f));
        shownLayout_ = code;
    }
    if (!layout) {
        // No panel of another module may stay clickable for this one.
        hidePanels();
        return;
    }
    applyLayout(*layout, model);
}

void Form2::applyLayout(const PanelLayoutRow &l, const QString &model)
{
    hidePanels();
    for (const QString &f : l.frames)
        frame(f)->show();
    QFrame *f4 = frame(QStringLiteral("Frame4"));
    if (l.place == PanelLayoutRow::Place::Frame6BesideFrame4)
        frame(QStringLiteral("Frame6"))->move(f4->x() + tw(1400), f4->y());
    else if (l.place == PanelLayoutRow::Place::Frame5AtFrame4)
        frame(QStringLiteral("Frame5"))->move(f4->pos());

    int listHeight = l.listFixed;
    if (l.list == PanelLayoutRow::ListHeight::FrameHeight)
        listHeight = frame(l.listFrame)->height() * 15;
    else if (l.list == PanelLayoutRow::ListHeight::TwiceFrameHeight)
        listHeight = 2 * frame(l.listFrame)->height() * 15;
    auto sizeWindow = [&] {
        setListHeight(listHeight);
        // The window follows the height the list reports.
        setWindowHeight(l.windowFixed > 0 ? l.windowFixed : List1->y() * 15 + List1->height() * 15 + l.windowMargin);
        if (l.listAfterWindow > 0)
            setListHeight(l.listAfterWindow);
    };
    if (l.sp2tOrder) {
        sizeWindow();
        applySp2tRules(model);
    }
    for (int n : l.panels)
        panel(n)->readBack();
    for (int n : l.panels)
        panel(n)->powerUp().probe();
    if (!l.sp2tOrder)
        sizeWindow();
}

void Form2::setListHeight(int twips) { List1->resize(List1->width(), tw(twips)); }

void Form2::setWindowHeight(int twips)
{
    if (isMinimized() || isMaximized() || isFullScreen())
        return;
    resize(width(), tw(twips));
}

void Form2::applySp2tRules(const QString &model)
{
    QFrame *f6 = frame(QStringLiteral("Frame6"));
    if (PanelLayout::sp2tNoteShown(model)) {
        Label45->move(f6->x(), f6->y() + f6->height() + tw(200));
        Label45->show();
        Label45->raise();
    }
    panel(9)->button(0)->setVisible(PanelLayout::sp2tDisconnectShown(model));
}

void Form2::LabelSM_Change() { panel(5)->button(0)->setVisible(PanelLayout::sp8tDisconnectShown(LabelSM->text())); }

void Form2::hidePanels()
{
    for (const QString &f : PanelLayout::panelFrames())
        frame(f)->hide();
}

SwitchPanel *Form2::panel(int number) const
{
    for (SwitchPanel *p : panels_)
        if (p->row().number == number)
            return p;
    return nullptr;
}

QFrame *Form2::frame(const QString &name) const { return frames_.at(name); }

// ---------------------------------------------------------------------------
// Unit address and child windows

void Form2::SetAddressButton_Click()
{
    WindowHost &host = host_;
    const AppState &s = host.state();
    const std::optional<int16_t> address = MainWindowRules::unitAddress(AddressTextbox->text());
    if (!address) {
        Dialogs::get().message(MainWindowRules::addressRangeMessage());
        return;
    }
    if (demo())
        return; // a demo writes nothing into a unit, also one that is plugged in
    const bool done = Links::ethernetConnected(s) ? host.ETR_Main().Set_Address(*address).toDouble() > 0
                                                   : m1.Set_Address(*address) > 0;
    if (done)
        Dialogs::get().message(MainWindowRules::addressChangedMessage());
}

void Form2::Command20_Click()
{
    QPointer<Form2> self(this);
    heartbeat_->pause();
    host_.open(WindowKind::SequenceForm2, WindowHost::Show::Modal);
    if (!self)
        return;
    if (!Links::inDemo(host_.state(), Links::Demo::SwitchWindow))
        List1_Click();
    heartbeat_->resume();
}

void Form2::Ethernet_Command_Click()
{
    setEnabled(false);
    // The settings window enables this window again when it closes.
    if (!host_.open(WindowKind::EthernetForm))
        setEnabled(true);
}

void Form2::LabelFW_Click()
{
    setEnabled(false);
    host_.state().setOpener(this, WindowKind::Form2);
    if (!host_.open(WindowKind::FirmwareInfoForm))
        setEnabled(true);
}

#include "mainwindow/ModuleSelection.h"

#include "devicelink/ScpiLink.h"
#include "host/Links.h"
#include "host/WindowHost.h"
#include "mainwindow/PanelContext.h"
#include "mainwindow/PowerUpEditor.h"
#include "mainwindow/SwitchPanel.h"
#include "mainwindow/ChainList.h"
#include "model/CommandLanguage.h"
#include "model/PanelLayout.h"
#include "platform/EventPump.h"
#include "platform/gui/Controls.h"
#include "platform/gui/HeldInput.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <optional>

ModuleSelection::ModuleSelection(WindowHost &host, PanelContext &context, const Controls &controls)
    : QObject(controls.window), host_(host), context_(context), window_(controls.window), List1(controls.list),
      LabelSM(controls.modelName), LabelSN(controls.serialNumber), Label29(controls.address),
      Label45(controls.sp2tNote), frames_(controls.frames), panels_(controls.panels)
{
}

QString ModuleSelection::selectedLine() const
{
    // A single-selection list: the one selected line, if any (while the mouse
    // drags, the selection moves before the current line follows).
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

void ModuleSelection::selectFirstLine()
{
    // Setting another current line runs the selection; the line that is current already is selected anew.
    if (List1->currentRow() == 0) {
        List1->currentItem()->setSelected(true);
        List1_Click();
    } else {
        List1->setCurrentRow(0);
    }
}

void ModuleSelection::List1_Click()
{
    // A screen reader selects a line through the line's accessible toggle,
    // which is no input a wait holds: delivered by a pump inside an
    // exchange, it selects the line there, and the selection of the module
    // then runs once the exchange is over.
    if (EventPump::deferWhileExchange(this, [this] { List1_Click(); }))
        return;
    const AppState &s = host_.state();
    // The line is the one selected now, before the command path may let other events run.
    const QString line = selectedLine();
    const QString a = ChainList::addressText(line);
    ScpiLink *link = context_.commandPath();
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

void ModuleSelection::applyLayout(const PanelLayoutRow &l, const QString &model)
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

void ModuleSelection::setListHeight(int twips) { List1->resize(List1->width(), tw(twips)); }

void ModuleSelection::setWindowHeight(int twips)
{
    if (window_->isMinimized() || window_->isMaximized() || window_->isFullScreen())
        return;
    window_->resize(window_->width(), tw(twips));
}

void ModuleSelection::applySp2tRules(const QString &model)
{
    QFrame *f6 = frame(QStringLiteral("Frame6"));
    if (PanelLayout::sp2tNoteShown(model)) {
        Label45->move(f6->x(), f6->y() + f6->height() + tw(200));
        Label45->show();
        Label45->raise();
    }
    panel(9)->button(0)->setVisible(PanelLayout::sp2tDisconnectShown(model));
}

void ModuleSelection::LabelSM_Change() { panel(5)->button(0)->setVisible(PanelLayout::sp8tDisconnectShown(LabelSM->text())); }

void ModuleSelection::hidePanels()
{
    for (const QString &f : PanelLayout::panelFrames())
        frame(f)->hide();
}

SwitchPanel *ModuleSelection::panel(int number) const
{
    for (SwitchPanel *p : panels_)
        if (p->row().number == number)
            return p;
    return nullptr;
}

QFrame *ModuleSelection::frame(const QString &name) const { return frames_.at(name); }

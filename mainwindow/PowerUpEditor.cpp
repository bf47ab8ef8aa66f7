#include "mainwindow/PowerUpEditor.h"

#include "devicelink/ScpiLink.h"
#include "mainwindow/PanelContext.h"
#include "mainwindow/PowerUpRules.h"
#include "platform/Dialogs.h"
#include "platform/gui/Controls.h"

#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

PowerUpEditor::PowerUpEditor(const PanelRow &panel, PanelContext &context, QWidget *area, int areaWidth,
                             int areaHeight, QPushButton *disconnectButton)
    : QObject(area), row_(panel), context_(context), disconnect_(disconnectButton)
{
    const PowerUpRow &s = panel.powerUp;
    button_ = placed(new QPushButton(s.caption, area), s.button, areaWidth - 1560, 420, 1500, 375);
    // The frame lies under its button, in the column at the panel's right
    // that the panel keeps free of its own controls (frameWidth()).
    // In a narrow panel the items wrap onto two lines, and the frame takes the
    // column down to the panel's foot.
    const int width = frameWidth(areaWidth);
    const bool narrow = width < kFullFrameWidth;
    const int items = s.portItems > 0 ? s.portItems + 1 : int(PowerUpRules::hvsItems().size());
    const int height = narrow ? areaHeight - 960 : std::min(items * 255 + 600, areaHeight - 960);
    frame_ = placed(new QFrame(area), s.frame, areaWidth - 60 - width, 900, width, height);
    frame_->setFrameShape(QFrame::Box);
    frame_->setAutoFillBackground(true);
    // The list of states opens under its button and is named by it.
    list_ = captioned(placed(new QListWidget(frame_), s.list, 60, 60, width - 120, height - 555), s.caption);
    list_->setWordWrap(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setResizeMode(QListView::Adjust);
    save_ = placed(new QPushButton(QStringLiteral("Save"), frame_), s.save, 60, height - 435, 1020, 375);
    if (s.disconnect == PowerUpDisconnect::Fixed) {
        // The HVS list keeps its five items for the life of the window.
        for (const QString &t : PowerUpRules::hvsItems()) {
            auto *item = new QListWidgetItem(t, list_);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    frame_->hide();

    connect(button_, &QPushButton::clicked, this, &PowerUpEditor::toggle);
    connect(save_, &QPushButton::clicked, this, &PowerUpEditor::save);
    // A click on an item, on its text as much as on its tick box (and the
    // space key on the current item) leaves that item the only one ticked.
    connect(list_, &QListWidget::itemChanged, this, &PowerUpEditor::singleTick);
    connect(list_, &QListWidget::itemClicked, this, &PowerUpEditor::singleTick);
}

int PowerUpEditor::frameWidth(int areaWidth) { return std::min(kFullFrameWidth, areaWidth - 1440); }

void PowerUpEditor::probe()
{
    const int nn = context_.chainAddress();
    ScpiLink *link = context_.commandPath();
    if (context_.demo()) {
        button_->show();
        return;
    }
    if (!link)
        return;
    const ScpiAnswer a = link->ask(PowerUpRules::probeCommand(nn));
    button_->setVisible(!PowerUpRules::probeHidesEditor(a.reply));
}

void PowerUpEditor::toggle()
{
    // The module is the one selected when the user clicked (the command path may let other events run).
    const int nn = context_.chainAddress();
    ScpiLink *link = context_.commandPath();
    if (frame_->isVisible()) {
        frame_->hide();
        return;
    }
    const PowerUpRow &s = row_.powerUp;
    if (s.disconnect != PowerUpDisconnect::Fixed) {
        const QSignalBlocker filling(list_); // filling the list is no click
        list_->clear();
        for (const QString &t : PowerUpRules::items(s, disconnect_ && !disconnect_->isHidden())) {
            auto *item = new QListWidgetItem(t, list_);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    std::optional<int> preselect;
    if (context_.demo()) {
        preselect = PowerUpRules::demoPreselect(list_->count());
    } else if (link) {
        const ScpiAnswer a = link->ask(PowerUpRules::getCommand(nn, s));
        preselect = PowerUpRules::preselect(s, list_->count(), a.answered, a.reply);
    }
    tick(preselect.value_or(-1));
    frame_->show();
    frame_->raise();
}

void PowerUpEditor::save()
{
    // The module and the ticked state are those of the moment of the click.
    const PowerUpRow &s = row_.powerUp;
    const int nn = context_.chainAddress();
    const QString value = PowerUpRules::saveValue(s, tickedIndex());
    ScpiLink *link = context_.commandPath();
    if (context_.demo() || !link)
        return;
    const ScpiAnswer a = link->ask(PowerUpRules::saveCommand(nn, s, value));
    context_.dialogs().message(PowerUpRules::saved(a.answered, a.reply) ? PowerUpRules::savedMessage()
                                                                        : PowerUpRules::failedMessage());
    frame_->hide();
}

void PowerUpEditor::close() { frame_->hide(); }

void PowerUpEditor::tick(int index)
{
    // The rule's own changes raise the list's events again: they are no click.
    const QSignalBlocker ticking(list_);
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setCheckState(i == index ? Qt::Checked : Qt::Unchecked);
    if (index >= 0 && index < list_->count())
        list_->setCurrentRow(index);
}

void PowerUpEditor::singleTick(QListWidgetItem *item)
{
    if (!item)
        return;
    tick(list_->row(item)); // it also becomes the current item
}

int PowerUpEditor::tickedIndex() const
{
    // The first ticked item counts (the list keeps at most one).
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            return i;
    return -1;
}

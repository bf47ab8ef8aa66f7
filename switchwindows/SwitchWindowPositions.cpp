// The positions of the single-switch window: one button per position, the
// drawn path to the port, the position sent to the unit and what the window
// shows when the unit does not take it.
#include "switchwindows/SwitchWindow.h"

#include "host/Links.h"
#include "host/WindowHost.h"
#include "platform/EventPump.h"
#include "platform/gui/Twips.h"
#include "switchwindows/SwitchRules.h"
#include "switchwindows/SwitchSchematic.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {
// The note under the position buttons when the unit did not take a position.
QString positionNote(SwitchUnit::Sent sent)
{
    switch (sent) {
    case SwitchUnit::Sent::OutOfReach:
        return QStringLiteral("Not sent: over Ethernet the unit can be set to J1 to J4 only. Shown: the last "
                              "position the unit took.");
    case SwitchUnit::Sent::NotConfirmed:
        return QStringLiteral("Sent, but the unit did not confirm it. Shown: the last position the unit took.");
    case SwitchUnit::Sent::Taken: break;
    }
    return QString();
}

// What a screen reader is told of a position button beside its caption: the
// colour that marks the position shown, in words.
QString heardState(bool marked, bool disconnect)
{
    if (disconnect)
        return marked ? QStringLiteral("Selected: every port on its 50 ohm termination") : QString();
    return marked ? QStringLiteral("Connected to COM") : QStringLiteral("Not connected");
}
} // namespace

QPushButton *SwitchWindow::button(int index) const
{
    if (index < 0 || index >= int(buttons_.size()))
        return nullptr;
    return buttons_[size_t(index)];
}

uint32_t SwitchWindow::backColour(int index) const
{
    if (index < 0 || index >= int(colours_.size()))
        return 0;
    return colours_[size_t(index)];
}

void SwitchWindow::setBackColour(int index, uint32_t colour)
{
    QPushButton *b = button(index);
    if (!b)
        return;
    colours_[size_t(index)] = colour;
    buttons_[size_t(index)]->setFace(bgr(colour));
    const QString heard =
        heardState(colour != SwitchColours::kWhite, SwitchRules::planPosition(variant_, index).port == 0);
    if (b->accessibleDescription() != heard)
        b->setAccessibleDescription(heard);
}

void SwitchWindow::PositionClick(int index)
{
    // Called while the unit's link is in an exchange (by code; the user's
    // clicks wait for the exchange to end): the position is an exchange after
    // it, never one refused (PollTest's PositionSelectedDuringAnExchangeFollowsIt_Deviation
    // selects one inside the poll's Telnet exchange).
    if (EventPump::deferWhileExchange(this, [this, index] { PositionClick(index); }))
        return;
    stopPoll();
    EventPump::Wait run;
    AppState &s = host_.state();
    schematic_->resetDrawing();
    if (SwitchRules::countsDemoClick(variant_, index, Links::inDemo(s, Links::Demo::SwitchWindow), backColour(index)))
        s.SwitchCounters[size_t(index)] += 1;
    const SwitchRules::PositionPlan plan = SwitchRules::planPosition(variant_, index);
    if (!plan.handled) {
        startPoll();
        return;
    }
    // What the window shows again when the unit does not take it, taken
    // before the exchange.
    const int shownPort =
        backColour(litIndex_) != SwitchColours::kWhite ? SwitchRules::planPosition(variant_, litIndex_).port : 0;
    if (plan.port > 0)
        schematic_->lightPort(plan.port);
    const SwitchUnit::Sent sent = unit_.sendPosition(plan);
    if (Links::inDemo(s, Links::Demo::SwitchWindow) || sent == SwitchUnit::Sent::Taken) {
        setBackColour(litIndex_, SwitchColours::kWhite);
        setBackColour(plan.index, plan.markColour);
        litIndex_ = int16_t(plan.index);
        showPositionNote(SwitchUnit::Sent::Taken);
    } else {
        // The unit did not take it: the window keeps showing what it has.
        schematic_->resetDrawing();
        if (shownPort > 0)
            schematic_->lightPort(shownPort);
        showPositionNote(sent);
    }
    startPoll();
}

void SwitchWindow::showPositionNote(SwitchUnit::Sent sent)
{
    const QString note = positionNote(sent);
    PositionStatus->setText(note);
    // As high as its wrapped text, within the window.
    const int room = height() - PositionStatus->y();
    const int lines = PositionStatus->heightForWidth(PositionStatus->width());
    PositionStatus->resize(PositionStatus->width(), std::clamp(lines, tw(495), std::max(tw(495), room)));
    PositionStatus->setVisible(!note.isEmpty());
}

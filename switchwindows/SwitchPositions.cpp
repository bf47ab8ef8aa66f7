#include "switchwindows/SwitchPositions.h"

#include "host/Links.h"
#include "host/WindowHost.h"
#include "platform/gui/FaceButton.h"
#include "platform/gui/Twips.h"
#include "switchwindows/SwitchRules.h"
#include "switchwindows/SwitchSchematic.h"

#include <QLabel>
#include <QWidget>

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

SwitchPositions::SwitchPositions(WindowHost &host, SwitchUnit &unit, const SwitchVariant &variant, Controls controls)
    : host_(host), unit_(unit), variant_(variant), c_(std::move(controls)), colours_(c_.buttons.size(), 0)
{
    for (int i = 0; i < int(c_.buttons.size()); ++i)
        setBackColour(i, SwitchColours::kWhite);
}

QPushButton *SwitchPositions::button(int index) const
{
    if (index < 0 || index >= int(c_.buttons.size()))
        return nullptr;
    return c_.buttons[size_t(index)];
}

uint32_t SwitchPositions::backColour(int index) const
{
    if (index < 0 || index >= int(colours_.size()))
        return 0;
    return colours_[size_t(index)];
}

void SwitchPositions::setBackColour(int index, uint32_t colour)
{
    QPushButton *b = button(index);
    if (!b)
        return;
    colours_[size_t(index)] = colour;
    c_.buttons[size_t(index)]->setFace(bgr(colour));
    const QString heard =
        heardState(colour != SwitchColours::kWhite, SwitchRules::planPosition(variant_, index).port == 0);
    if (b->accessibleDescription() != heard)
        b->setAccessibleDescription(heard);
}

void SwitchPositions::select(int index)
{
    AppState &s = host_.state();
    c_.schematic->resetDrawing();
    if (SwitchRules::countsDemoClick(variant_, index, Links::inDemo(s, Links::Demo::SwitchWindow), backColour(index)))
        s.SwitchCounters[size_t(index)] += 1;
    const SwitchRules::PositionPlan plan = SwitchRules::planPosition(variant_, index);
    if (!plan.handled)
        return;
    // What the window shows again when the unit does not take it, taken
    // before the exchange.
    const int shownPort =
        backColour(litIndex_) != SwitchColours::kWhite ? SwitchRules::planPosition(variant_, litIndex_).port : 0;
    if (plan.port > 0)
        c_.schematic->lightPort(plan.port);
    const SwitchUnit::Sent sent = unit_.sendPosition(plan);
    if (Links::inDemo(s, Links::Demo::SwitchWindow) || sent == SwitchUnit::Sent::Taken) {
        setBackColour(litIndex_, SwitchColours::kWhite);
        setBackColour(plan.index, plan.markColour);
        litIndex_ = int16_t(plan.index);
        showNote(SwitchUnit::Sent::Taken);
    } else {
        // The unit did not take it: the window keeps showing what it has.
        c_.schematic->resetDrawing();
        if (shownPort > 0)
            c_.schematic->lightPort(shownPort);
        showNote(sent);
    }
}

void SwitchPositions::showNote(SwitchUnit::Sent sent)
{
    QLabel *note = c_.note;
    const QString text = positionNote(sent);
    note->setText(text);
    // As high as its wrapped text, within the window.
    const int room = c_.window->height() - note->y();
    const int lines = note->heightForWidth(note->width());
    note->resize(note->width(), std::clamp(lines, tw(495), std::max(tw(495), room)));
    note->setVisible(!text.isEmpty());
}

#pragma once

#include "switchwindows/SwitchUnit.h"

#include <cstdint>
#include <vector>

class FaceButton;
class QLabel;
class QPushButton;
class QWidget;
class SwitchSchematic;
class WindowHost;
struct SwitchVariant;

// The positions of a single-switch window: one button per position, the one
// shown marked in its colour (and told in words to a screen reader), the
// drawn path to the port, the position sent to the unit, and the note under
// the buttons of what became of a position the unit did not take.
class SwitchPositions
{
public:
    // The window's controls the positions fill.
    struct Controls
    {
        QWidget *window;
        SwitchSchematic *schematic;
        std::vector<FaceButton *> buttons; // one per position, in the variant's order
        QLabel *note;                      // PositionStatus
    };
    // Every button starts unmarked.
    SwitchPositions(WindowHost &host, SwitchUnit &unit, const SwitchVariant &variant, Controls controls);

    // The button of position `index`; nullptr for none.
    QPushButton *button(int index) const;
    // Shows position `index` and sends it to the unit. The window's position
    // handler runs it inside its wait, with the poll stopped.
    void select(int index);

private:
    uint32_t backColour(int index) const;
    void setBackColour(int index, uint32_t colour);
    void showNote(SwitchUnit::Sent sent);

    WindowHost &host_;
    SwitchUnit &unit_;
    const SwitchVariant &variant_;
    Controls c_;
    std::vector<uint32_t> colours_;
    // The index of the marked position button.
    int16_t litIndex_ = 0;
};

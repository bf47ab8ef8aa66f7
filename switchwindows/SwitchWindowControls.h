#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class ClickLabel;
class FaceButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class SwitchSchematic;
struct SwitchVariant;

// The controls of a single-switch window, built from its row of the variant
// table, in their tab order: the title, the identity labels and "(fw)", the
// address frame, "Sequence Mode", the transport caption, the drawn switch,
// the 50 ohm note, one button per position and the note under them. The
// window connects what its buttons do.
struct SwitchWindowControls
{
    QLabel *Label12 = nullptr;
    QLabel *Label19 = nullptr;
    QLabel *ModelName = nullptr;
    QLabel *Label18 = nullptr;
    QLabel *SN = nullptr;
    ClickLabel *LabelFW = nullptr; // "(fw)"
    QGroupBox *AddressFrame = nullptr;
    QLineEdit *AddressTextbox = nullptr;
    QPushButton *SetAddressButton = nullptr;
    QPushButton *Command3 = nullptr; // "Sequence Mode"
    QLabel *LabelControl = nullptr;  // the transport caption
    SwitchSchematic *schematic = nullptr;
    QLabel *Label13 = nullptr; // the 50 ohm note, where the variant has one
    QGroupBox *ConnectionFrame = nullptr;
    std::vector<FaceButton *> buttons; // one per position
    QLabel *PositionStatus = nullptr;  // the note under the position buttons

    // Builds the controls in `window`; `firmwareClicked` is what "(fw)" does.
    static SwitchWindowControls build(QWidget *window, const SwitchVariant &variant,
                                      std::function<void()> firmwareClicked);
    // A control's text colour (0x00BBGGRR).
    static void setTextColour(QWidget *w, uint32_t colour);
};

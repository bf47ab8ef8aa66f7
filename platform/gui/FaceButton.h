#pragma once

#include <QPushButton>

// A push button whose face colour the program changes as it runs (a lit
// switch position). The colour is the button's palette (QPalette::Button),
// read back as for any button; it is drawn, as every control is, with the
// shared palette of its colours (SharedPalette), so a colour that goes back
// and forth adds nothing to what the style keeps of the faces it drew.
class FaceButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

    // Sets the face colour (the palette's Button role); the same colour again changes nothing.
    void setFace(const QColor &colour);
};

#pragma once

#include <QPushButton>

// A push button whose face colour the program changes as it runs (a lit
// switch position). The colour is the button's palette (QPalette::Button),
// read back as for any button.
//
// The style keeps the faces it draws in the application's pixmap cache, under
// the palette it was given, and every change of a widget's palette makes a
// new palette: painted with its own, a button whose colour goes back and
// forth would add images to that cache at every change, until the cache's own
// limit (10 MiB by default). This button paints with one palette for each set
// of colours, shared by all of these buttons, so the style finds the faces it
// drew before.
class FaceButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

    // Sets the face colour (the palette's Button role); the same colour again changes nothing.
    void setFace(const QColor &colour);

    // The palette the button paints with: equal to `palette`, and the same
    // palette (the same cache key) for equal palettes. At most kShared sets
    // of colours are held; an older one is let go.
    static QPalette sharedPalette(const QPalette &palette);
    static constexpr int kShared = 32;

protected:
    void paintEvent(QPaintEvent *event) override;
};

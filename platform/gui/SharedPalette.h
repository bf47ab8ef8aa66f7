#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The colours of the program's windows and controls, and the palettes they
// are drawn with.
//
// The style keeps much of what it draws (button faces, combo and spin boxes,
// arrows) in the application's pixmap cache, under the cache key of the
// palette it is given. A widget's palette is its own, whatever it was set
// from: Qt works it out from what the widget inherits, so each control of a
// window with colours of its own holds a palette with a new key at every
// opening, and so does a control at every recolouring. Drawn with those, each
// opening would leave a new set of images in that cache, until the cache's own
// limit (10 MiB by default). The program's style (SharedPaletteStyle) draws
// every control with the one palette held here for its set of colours, so the
// style finds what it drew before; windows and controls take their colours
// from setColour() and setBackground().
class SharedPalette
{
public:
    // Gives `w` the colour `colour` in `role`; the same colour again changes nothing.
    static void setColour(QWidget *w, QPalette::ColorRole role, const QColor &colour);
    // A background filled with `colour`.
    static void setBackground(QWidget *w, const QColor &colour);

    // The palette to draw with: equal to `palette` (its colours, and which of
    // them were set rather than inherited), and the same palette (the same
    // cache key) for equal palettes. At most kShared sets of colours are held;
    // the one drawn with longest ago is let go.
    static QPalette of(const QPalette &palette);
    static constexpr int kShared = 64;

    // The application draws through SharedPaletteStyle over the style it had.
    // Called once, before the first window; a second call changes nothing.
    static void install();
};

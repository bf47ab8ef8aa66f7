#pragma once

#include <Qt>

class QAbstractButton;
class QPoint;
class QString;
class QWidget;

// Input sent the way the window system sends it: queued, to be delivered when
// the event loop next takes window-system events (a held pump does not take
// the user's). So a test shows what a user's click, key or Alt+F4 does in the
// middle of a wait, not what a direct call would.
namespace PlatformInput {
// The window manager's close request for the top-level window of `w` (Alt+F4).
void close(QWidget *w);
// A left-button press and release at the centre of `control`.
void click(QWidget *control);
// A left-button press at `from`'s centre, a move to `to`'s centre and a release
// there (`from` and `to` in one top-level window).
void drag(QWidget *from, QWidget *to);
// One half of a click at the centre of `control`: the press, or the release
// (no button down after it).
void press(QWidget *control, Qt::MouseButton button = Qt::LeftButton);
void release(QWidget *control, Qt::MouseButton button = Qt::LeftButton);
// A move to the centre of `control` with `buttons` down.
void move(QWidget *control, Qt::MouseButtons buttons = Qt::NoButton);
// A click at a point of the screen, arriving at the top-level window of
// `window` (the one the window system finds there), over whatever lies at
// that point in it.
void clickAt(QWidget *window, QPoint global);
// One half of such a click: the press, or the release.
void pressAt(QWidget *window, QPoint global);
void releaseAt(QWidget *window, QPoint global);
// Two clicks in quick succession at the centre of `control` (the window's
// own handling makes the second press a double-click).
void doubleClick(QWidget *control);
// A turn of the wheel over the centre of `control` (one notch is 120).
void wheel(QWidget *control, int angle);
// A key press and release, sent to the window that has the focus (or `w`'s);
// a printable key carries its character.
void key(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Each character of `text` as a key press and release.
void type(QWidget *w, const QString &text);
// What a screen reader's press of the button does (its accessible press action).
void accessiblePress(QAbstractButton *button);
// Lets the event loop deliver whatever is queued (real time, `ms` at most).
void flush(int ms = 50);

// While one lives, the mouse input sent carries the time of this clock, not
// the real one: the window system's time between two presses is what the
// test says (a double-click's pace), however long the test let the event
// loop run between them. Each test begins on the window system's clock past
// the double-click time of the test before, fake clock or not.
class FakeClock
{
public:
    FakeClock();
    ~FakeClock();
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;
    // The window system's time moves on by `ms`.
    void advance(int ms);
};
} // namespace PlatformInput

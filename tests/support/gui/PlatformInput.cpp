#include "support/gui/PlatformInput.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface_p.h>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <utility>

namespace {
using Async = QWindowSystemInterface::AsynchronousDelivery;

// The window system's clock, as the mouse input sent carries it: Qt's own
// event time, moved on a second at the start of each test (no press of a
// test pairs as a double-click with the last one of the test before) and
// standing still while a fake clock runs.
struct Clock
{
    qint64 offset = 0;
    const void *test = nullptr;
    bool fake = false;
    qint64 fakeNow = 0;
    qint64 real() const { return QWindowSystemInterfacePrivate::eventTime.elapsed() + offset; }
    ulong now()
    {
        if (const void *t = ::testing::UnitTest::GetInstance()->current_test_info(); t != test) {
            test = t;
            offset += 1000;
        }
        return ulong(fake ? fakeNow : real());
    }
};

Clock &inputClock()
{
    static Clock c;
    return c;
}

QWindow *handleOf(QWidget *w)
{
    QWidget *top = w ? w->window() : nullptr;
    return top ? top->windowHandle() : nullptr;
}

// Where the window system places a pointer event aimed at the centre of a
// control: its top-level window, and the point in that window and on screen.
struct Aim {
    QWindow *win = nullptr;
    QPointF local;
    QPointF global;
};

Aim aimAt(QWidget *control)
{
    QWindow *win = handleOf(control);
    if (!win)
        return {};
    const QPoint centre = control->rect().center();
    return {win, control->mapTo(control->window(), centre), control->mapToGlobal(centre)};
}

void send(QWindow *win, QPointF local, QPointF global, Qt::MouseButtons state, Qt::MouseButton button,
          QEvent::Type type)
{
    QWindowSystemInterface::handleMouseEvent<Async>(win, inputClock().now(), local, global, state, button, type);
}

void mouse(QWidget *control, QEvent::Type type, Qt::MouseButtons state, Qt::MouseButton button)
{
    if (const Aim a = aimAt(control); a.win)
        send(a.win, a.local, a.global, state, button, type);
}

void mouseAt(QWidget *window, QPoint global, QEvent::Type type, Qt::MouseButtons state)
{
    QWidget *top = window ? window->window() : nullptr;
    if (QWindow *win = handleOf(top))
        send(win, top->mapFromGlobal(global), QPointF(global), state, Qt::LeftButton, type);
}
} // namespace

PlatformInput::FakeClock::FakeClock()
{
    Clock &c = inputClock();
    c.now(); // a test that begins here begins past the test before
    c.fakeNow = c.real() + 1000;
    c.fake = true;
}

PlatformInput::FakeClock::~FakeClock()
{
    Clock &c = inputClock();
    c.fake = false;
    // On from where the fake clock stopped, past a double-click's time.
    c.offset = std::max(c.offset, c.fakeNow + 1000 - QWindowSystemInterfacePrivate::eventTime.elapsed());
}

void PlatformInput::FakeClock::advance(int ms) { inputClock().fakeNow += ms; }

void PlatformInput::close(QWidget *w)
{
    if (QWindow *win = handleOf(w))
        QWindowSystemInterface::handleCloseEvent<Async>(win);
}

void PlatformInput::click(QWidget *control)
{
    mouse(control, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    mouse(control, QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton);
}

void PlatformInput::drag(QWidget *from, QWidget *to)
{
    mouse(from, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    mouse(to, QEvent::MouseMove, Qt::LeftButton, Qt::NoButton);
    mouse(to, QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton);
}

void PlatformInput::press(QWidget *control, Qt::MouseButton button)
{
    mouse(control, QEvent::MouseButtonPress, button, button);
}

void PlatformInput::release(QWidget *control, Qt::MouseButton button)
{
    mouse(control, QEvent::MouseButtonRelease, Qt::NoButton, button);
}

void PlatformInput::move(QWidget *control, Qt::MouseButtons buttons)
{
    mouse(control, QEvent::MouseMove, buttons, Qt::NoButton);
}

void PlatformInput::clickAt(QWidget *window, QPoint global)
{
    pressAt(window, global);
    releaseAt(window, global);
}

void PlatformInput::pressAt(QWidget *window, QPoint global)
{
    mouseAt(window, global, QEvent::MouseButtonPress, Qt::LeftButton);
}

void PlatformInput::releaseAt(QWidget *window, QPoint global)
{
    mouseAt(window, global, QEvent::MouseButtonRelease, Qt::NoButton);
}

void PlatformInput::doubleClick(QWidget *control)
{
    click(control);
    click(control);
}

void PlatformInput::wheel(QWidget *control, int angle)
{
    if (const Aim a = aimAt(control); a.win)
        QWindowSystemInterface::handleWheelEvent(a.win, a.local, a.global, QPoint(), QPoint(0, angle));
}

void PlatformInput::type(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        key(w, Qt::Key(c.toUpper().unicode()));
}

void PlatformInput::key(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QWindow *win = handleOf(target);
    if (!win)
        return;
    // A printable key carries its text, as a keyboard's does.
    const bool printable = key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde && !(modifiers & ~Qt::ShiftModifier);
    const QString text = printable ? QString(QChar(char16_t(key))) : QString();
    QWindowSystemInterface::handleKeyEvent<Async>(win, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<Async>(win, QEvent::KeyRelease, key, modifiers, text);
}

void PlatformInput::accessiblePress(QAbstractButton *button)
{
    if (QAccessibleInterface *i = QAccessible::queryAccessibleInterface(button))
        if (QAccessibleActionInterface *a = i->actionInterface())
            a->doAction(QAccessibleActionInterface::pressAction());
}

void PlatformInput::flush(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

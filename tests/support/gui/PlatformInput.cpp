#include "support/gui/PlatformInput.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <utility>

namespace {
using Async = QWindowSystemInterface::AsynchronousDelivery;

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

void mouse(QWidget *control, QEvent::Type type, Qt::MouseButtons state, Qt::MouseButton button)
{
    if (const Aim a = aimAt(control); a.win)
        QWindowSystemInterface::handleMouseEvent<Async>(a.win, a.local, a.global, state, button, type);
}
} // namespace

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
    QWidget *top = window ? window->window() : nullptr;
    QWindow *win = handleOf(top);
    if (!win)
        return;
    const QPointF local = top->mapFromGlobal(global);
    for (const auto &[type, state] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                      std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}})
        QWindowSystemInterface::handleMouseEvent<Async>(win, local, QPointF(global), state, Qt::LeftButton, type);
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

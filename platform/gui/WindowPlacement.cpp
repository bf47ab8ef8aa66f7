/*
 * Moves a window so it is centred across its screen's free area, its top a third of the way down
 * the leftover height, using the primary screen when the window has none.
 */
#include "platform/gui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void WindowPlacement::place(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const int left = free.x() + (free.width() - window->width()) / 2;
    const int top = free.y() + (free.height() - window->height()) / 3;
    window->move(left, top);
}

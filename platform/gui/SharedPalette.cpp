#include "platform/gui/SharedPalette.h"

#include "platform/gui/SharedPaletteStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

#include <deque>

void SharedPalette::setColour(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    const QPalette now = w->palette();
    QPalette p = now;
    p.setColor(role, colour);
    if (p == now && p.resolveMask() == now.resolveMask())
        return;
    w->setPalette(p);
}

void SharedPalette::setBackground(QWidget *w, const QColor &colour)
{
    w->setAutoFillBackground(true);
    setColour(w, QPalette::Window, colour);
}

QPalette SharedPalette::of(const QPalette &palette)
{
    // Few sets of colours are ever shown (a window's, its frames', a button
    // lit or not); the newest are kept, so the ones in use stay.
    static std::deque<QPalette> shared;
    for (auto it = shared.rbegin(); it != shared.rend(); ++it) {
        if (*it == palette && it->resolveMask() == palette.resolveMask()) {
            QPalette found = *it;
            if (it != shared.rbegin()) {
                shared.erase(std::next(it).base());
                shared.push_back(found);
            }
            found.setCurrentColorGroup(palette.currentColorGroup());
            return found;
        }
    }
    if (shared.size() >= size_t(kShared))
        shared.pop_front();
    shared.push_back(palette);
    return palette;
}

void SharedPalette::install()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (dynamic_cast<SharedPaletteStyle *>(QApplication::style()))
        return;
    // The same style as before (the platform's choice, or the one asked for
    // with -style), drawn through the shared palettes.
    QApplication::setStyle(new SharedPaletteStyle(QStyleFactory::create(QApplication::style()->name())));
}

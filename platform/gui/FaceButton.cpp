#include "platform/gui/FaceButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <deque>

void FaceButton::setFace(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Button, colour);
    setPalette(p);
}

QPalette FaceButton::sharedPalette(const QPalette &palette)
{
    // Few sets of colours are ever shown (a button lit or not, enabled or
    // not); the newest are kept, so the ones in use stay.
    static std::deque<QPalette> shared;
    for (auto it = shared.begin(); it != shared.end(); ++it) {
        if (*it == palette) {
            QPalette found = *it;
            shared.erase(it);
            shared.push_back(found);
            found.setCurrentColorGroup(palette.currentColorGroup());
            return found;
        }
    }
    if (shared.size() >= size_t(kShared))
        shared.pop_front();
    shared.push_back(palette);
    return palette;
}

void FaceButton::paintEvent(QPaintEvent *)
{
    // As QPushButton paints itself, with the shared palette.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette = sharedPalette(option.palette);
    painter.drawControl(QStyle::CE_PushButton, option);
}

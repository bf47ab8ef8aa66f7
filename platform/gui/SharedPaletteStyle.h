#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

#include <utility>

// The program's style: draws as the style beneath it does, each control with
// the shared palette of its colours (SharedPalette::of) in place of its own,
// so that what the style beneath caches under a palette is found again by
// every control, window and opening of the same colours. Its standard icons
// are likewise one icon each for the application: an icon keeps the images
// it is scaled to in the pixmap cache under its own cache key, so a window
// that asked the style beneath for a new one at every opening would leave a
// new image there each time.
class SharedPaletteStyle : public QProxyStyle
{
public:
    // Over `base` (taken over), or over the application's default style.
    explicit SharedPaletteStyle(QStyle *base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    mutable QHash<std::pair<int, int>, QIcon> icons_; // by the pixmap and the layout direction
};

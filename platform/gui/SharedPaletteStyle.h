#pragma once

#include <QProxyStyle>

// The program's style: draws as the style beneath it does, each control with
// the shared palette of its colours (SharedPalette::of) in place of its own,
// so that what the style beneath caches under a palette is found again by
// every control, window and opening of the same colours.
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
};

#include "platform/gui/SharedPaletteStyle.h"

#include "platform/gui/SharedPalette.h"

#include <QGuiApplication>
#include <QStyleOption>

namespace {
// The option the base style draws from carries the shared palette while it
// draws, and its own again afterwards. The option is the caller's own (widgets
// and styles fill one for each drawing); it is given back as it came, and any
// kind of option keeps all it carries besides its palette.
class SharedWhileDrawing
{
public:
    explicit SharedWhileDrawing(const QStyleOption *option) : option_(const_cast<QStyleOption *>(option))
    {
        if (!option_)
            return;
        own_ = option_->palette;
        option_->palette = SharedPalette::of(own_);
    }
    ~SharedWhileDrawing()
    {
        if (option_)
            option_->palette = own_;
    }
    SharedWhileDrawing(const SharedWhileDrawing &) = delete;
    SharedWhileDrawing &operator=(const SharedWhileDrawing &) = delete;

private:
    QStyleOption *option_;
    QPalette own_;
};
} // namespace

SharedPaletteStyle::SharedPaletteStyle(QStyle *base) : QProxyStyle(base) {}

void SharedPaletteStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                       const QWidget *widget) const
{
    SharedWhileDrawing shared(option);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SharedPaletteStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    SharedWhileDrawing shared(option);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SharedPaletteStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                            QPainter *painter, const QWidget *widget) const
{
    SharedWhileDrawing shared(option);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QIcon SharedPaletteStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                       const QWidget *widget) const
{
    // Asked with an option (a control's own state and size), the style
    // beneath answers for that option alone.
    if (option)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    const std::pair<int, int> key{int(standardIcon), int(QGuiApplication::layoutDirection())};
    auto it = icons_.constFind(key);
    if (it == icons_.constEnd())
        it = icons_.insert(key, QProxyStyle::standardIcon(standardIcon, nullptr, widget));
    return *it;
}

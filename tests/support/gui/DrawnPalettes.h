#pragma once

#include "platform/gui/SharedPaletteStyle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

// Counts the palettes the program's style draws with, for every control of
// every window, while it lives: it stands beneath the application's style,
// where the style that draws is handed them. That style keeps much of what it
// draws (a button's face, a combo box) in the application's pixmap cache
// under the palette's cache key (with the state and the size), so every
// palette counted is a set of images that cache goes on holding: a count that
// grows with every click or opening is memory that grows with them.
class DrawnPalettes
{
public:
    DrawnPalettes() : app_(dynamic_cast<SharedPaletteStyle *>(QApplication::style()))
    {
        if (!app_) {
            ADD_FAILURE() << "the application does not draw through SharedPaletteStyle";
            return;
        }
        name_ = app_->baseStyle()->name();
        app_->setBaseStyle(new Counter(QStyleFactory::create(name_), keys_));
    }
    ~DrawnPalettes()
    {
        if (app_)
            app_->setBaseStyle(QStyleFactory::create(name_));
    }
    DrawnPalettes(const DrawnPalettes &) = delete;
    DrawnPalettes &operator=(const DrawnPalettes &) = delete;

    // The distinct palettes drawn with so far.
    size_t count() const { return keys_.size(); }

private:
    class Counter : public QProxyStyle
    {
    public:
        Counter(QStyle *base, std::set<qint64> &keys) : QProxyStyle(base), keys_(keys) {}
        void drawPrimitive(PrimitiveElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const override
        {
            if (o)
                keys_.insert(o->palette.cacheKey());
            QProxyStyle::drawPrimitive(e, o, p, w);
        }
        void drawControl(ControlElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const override
        {
            if (o)
                keys_.insert(o->palette.cacheKey());
            QProxyStyle::drawControl(e, o, p, w);
        }
        void drawComplexControl(ComplexControl c, const QStyleOptionComplex *o, QPainter *p,
                                const QWidget *w) const override
        {
            if (o)
                keys_.insert(o->palette.cacheKey());
            QProxyStyle::drawComplexControl(c, o, p, w);
        }

    private:
        std::set<qint64> &keys_;
    };

    SharedPaletteStyle *app_;
    QString name_;
    std::set<qint64> keys_;
};

// Opens a window `n` times with `open` (which returns it shown, or nullptr),
// draws it whole and closes it with `close`, as the user would open it again
// and again; the count of palettes drawn with after each opening.
inline std::vector<size_t> palettesOverOpenings(int n, const std::function<QWidget *()> &open,
                                                const std::function<void(QWidget *)> &close = [](QWidget *w) {
                                                    w->close();
                                                })
{
    DrawnPalettes drawn;
    std::vector<size_t> counts;
    for (int i = 0; i < n; ++i) {
        QPointer<QWidget> w = open();
        if (!w) {
            ADD_FAILURE() << "opening " << i + 1 << " gave no window";
            break;
        }
        w->grab();
        close(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (w)
            ADD_FAILURE() << "opening " << i + 1 << ": the window was not deleted";
        counts.push_back(drawn.count());
    }
    return counts;
}

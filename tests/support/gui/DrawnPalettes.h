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
// grows with every click or opening is memory that grows with them. The
// icons drawn on buttons are counted as well: an icon keeps the images it is
// scaled to in that cache under its own cache key.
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
        app_->setBaseStyle(new Counter(QStyleFactory::create(name_), keys_, icons_));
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
    // The distinct icons drawn on buttons so far.
    size_t icons() const { return icons_.size(); }

private:
    class Counter : public QProxyStyle
    {
    public:
        Counter(QStyle *base, std::set<qint64> &keys, std::set<qint64> &icons)
            : QProxyStyle(base), keys_(keys), icons_(icons)
        {
        }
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
            if (const auto *b = qstyleoption_cast<const QStyleOptionButton *>(o); b && !b->icon.isNull())
                icons_.insert(b->icon.cacheKey());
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
        std::set<qint64> &icons_;
    };

    SharedPaletteStyle *app_;
    QString name_;
    std::set<qint64> keys_;
    std::set<qint64> icons_;
};

// Opens a window `n` times with `open` (which returns it shown, or nullptr),
// draws it whole and closes it with `close`, as the user would open it again
// and again; `what` of what was drawn after each opening.
inline std::vector<size_t> drawnOverOpenings(int n, const std::function<QWidget *()> &open,
                                             const std::function<void(QWidget *)> &close,
                                             const std::function<size_t(const DrawnPalettes &)> &what)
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
        counts.push_back(what(drawn));
    }
    return counts;
}

// The count of palettes drawn with after each opening.
inline std::vector<size_t> palettesOverOpenings(int n, const std::function<QWidget *()> &open,
                                                const std::function<void(QWidget *)> &close = [](QWidget *w) {
                                                    w->close();
                                                })
{
    return drawnOverOpenings(n, open, close, [](const DrawnPalettes &d) { return d.count(); });
}

// The count of icons drawn on buttons after each opening.
inline std::vector<size_t> iconsOverOpenings(int n, const std::function<QWidget *()> &open,
                                             const std::function<void(QWidget *)> &close = [](QWidget *w) {
                                                 w->close();
                                             })
{
    return drawnOverOpenings(n, open, close, [](const DrawnPalettes &d) { return d.icons(); });
}

// What each opening drew (`counts`, one count for each of `openings`) holds
// steady from the opening `from` (counted from 0) on, and is not nothing: a
// count that grows with the openings is memory the style's cache goes on holding.
inline void expectSteadyOverOpenings(const std::vector<size_t> &counts, size_t openings, const char *what = "palettes",
                                     size_t from = 1)
{
    ASSERT_EQ(counts.size(), openings);
    EXPECT_GT(counts[from], 0u);
    EXPECT_EQ(counts.back(), counts[from]) << what << " after each opening: " << ::testing::PrintToString(counts);
}

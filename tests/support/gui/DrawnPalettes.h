#pragma once

#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <set>

// Counts the palettes push buttons are drawn with. The style keeps each button
// face it draws in the application's pixmap cache under the palette's cache
// key (with the state and the size), so every palette seen here is a set of
// images that cache goes on holding: a count that grows with every click or
// opening is memory that grows with them.
class DrawnPalettes : public QProxyStyle
{
public:
    DrawnPalettes() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    // Every push button under `root` draws through this style from now on.
    void watch(QWidget *root)
    {
        for (QPushButton *b : root->findChildren<QPushButton *>())
            b->setStyle(this);
    }
    // The distinct palettes drawn with so far.
    size_t count() const { return keys_.size(); }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_PushButton || element == CE_PushButtonBevel)
            keys_.insert(option->palette.cacheKey());
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    mutable std::set<qint64> keys_;
};

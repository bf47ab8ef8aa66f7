#include "platform/gui/ClickLabel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

ClickLabel::ClickLabel(const QString &text, QWidget *parent, std::function<void()> click)
    : QAbstractButton(parent), onClick(std::move(click))
{
    setText(text);
    // Drawn in the colours of a label: its text colour is the window text.
    setForegroundRole(QPalette::WindowText);
    setBackgroundRole(QPalette::Window);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it; a click leaves the focus where it was, as on a label.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onClick)
            onClick();
    });
}

void ClickLabel::keyPressEvent(QKeyEvent *e)
{
    // The keys act as they go down (a label has no pressed look to show
    // until they come up).
    const int key = e->key();
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && !e->isAutoRepeat() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        click();
        return;
    }
    // Any other key does what it does on a label (a button's arrows would move the focus).
    QWidget::keyPressEvent(e);
}

void ClickLabel::paintEvent(QPaintEvent *)
{
    // As a label draws its plain text: left, centred in its height.
    QPainter p(this);
    style()->drawItemText(&p, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), text(), foregroundRole());
    if (!hasFocus())
        return;
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.rect = contentsRect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
}

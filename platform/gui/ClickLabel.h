#pragma once

#include <QLabel>

#include <functional>

// A label that answers a click, and the keys a button answers: it is reached
// by Tab, and Space, Enter or Return on it do what a click does. It looks as
// a label does, with the focus frame drawn round its text while it has the
// keyboard focus. The keys come to it as all keys do, held while a wait
// runs, so Space on it acts when a click would.
class ClickLabel : public QLabel
{
public:
    ClickLabel(const QString &text, QWidget *parent, std::function<void()> onClick = {});
    std::function<void()> onClick;
    // What a click does; nothing while the label is disabled.
    void click();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

#pragma once

#include <QAbstractButton>

#include <functional>

// A label that works as a button: drawn as a label (its text in the window
// text colour, no face, no frame, transparent), it answers a click, it is
// reached by Tab, and Space, Enter or Return on it do what a click does. Being
// a button, it takes every click, key and screen reader's press by the path
// every button does (a reader's press comes as the button's animated click),
// and a reader is told it is a button that can be pressed. The focus frame
// is drawn round its text while it has the keyboard focus.
class ClickLabel : public QAbstractButton
{
    Q_OBJECT
public:
    ClickLabel(const QString &text, QWidget *parent, std::function<void()> onClick = {});
    std::function<void()> onClick;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

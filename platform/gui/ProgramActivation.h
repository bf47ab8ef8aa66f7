#pragma once

#include <QObject>
#include <QWidget>

// Tells a window when it becomes the active window of this program: the
// window that was active in the program before it was another window, not a
// message box and not the same window (coming back from another application
// or from a message box is no activation). Its first activation always counts.
class ProgramActivation : public QObject
{
    Q_OBJECT
public:
    // Watches `window`; `activated` is emitted from its activation event.
    explicit ProgramActivation(QWidget *window);

signals:
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    bool everActive_ = false;
};

#pragma once

#include <QFrame>

// The strip a progress is drawn on by controls of its own (a bar, its
// outline, a percentage), which it holds and leaves as they are drawn. A
// screen reader is told it is a progress bar, and is given its value, from 0
// to 100, as it changes.
class ProgressStrip : public QFrame
{
    Q_OBJECT
public:
    explicit ProgressStrip(QWidget *parent = nullptr);

    int value() const { return value_; }
    // The progress in percent (kept within 0 to 100); a reader hears the change.
    void setValue(int percent);

private:
    int value_ = 0;
};

#pragma once

#include "platform/Dialogs.h"

#include <QStringList>

#include <memory>

// Stands between a repeating handler (the heartbeat) and the message boxes
// while its exchange runs: a plain message (OK button) that the handler's
// exchanges already showed is not shown again until the handler re-arms it
// after a good exchange, so a transport that fails on every tick tells its
// failure once instead of piling up a box every 300 ms. Questions always
// reach the user.
class OnceOnlyMessages
{
public:
    // Puts the filter in front of `boxes` (the window's) for the lifetime of
    // the guard, as the boxes set for the whole program: the transports show
    // theirs there too.
    class Scope
    {
    public:
        Scope(OnceOnlyMessages &m, Dialogs &boxes);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        class Filter;
        Filter *filter_;
        Dialogs *previous_; // the boxes set before (nullptr: the default)
    };

    // Forgets the messages shown, so the next failure is told again.
    void rearm() { shown_->clear(); }
    const QStringList &shown() const { return *shown_; }

private:
    // Shared with an installed filter, which may outlive its owner inside a nested box.
    std::shared_ptr<QStringList> shown_ = std::make_shared<QStringList>();
};

/*
 * Implements the guard that installs a message filter for its lifetime: the filter passes
 * questions and beeps through, drops an OK message or notification whose text is already in the
 * shared list, and records each new text before forwarding it.
 */
#include "mainwindow/OnceOnlyMessages.h"

class OnceOnlyMessages::Scope::Filter : public Dialogs
{
public:
    Filter(std::shared_ptr<QStringList> shown, Dialogs &next) : shown_(std::move(shown)), next_(next) {}
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override
    {
        // Any button set other than a lone OK is a question and always reaches the next boxes.
        if (buttons != Buttons::Ok)
            return next_.message(text, buttons, icon, title);
        if (shown_->contains(text))
            return Answer::Ok;
        *shown_ << text;
        return next_.message(text, buttons, icon, title);
    }
    void notify(const QString &text, Icon icon, const QString &title) override
    {
        if (shown_->contains(text))
            return;
        *shown_ << text;
        next_.notify(text, icon, title);
    }
    void beep() override { next_.beep(); }

private:
    std::shared_ptr<QStringList> shown_;
    Dialogs &next_;
};

OnceOnlyMessages::Scope::Scope(OnceOnlyMessages &m, Dialogs &boxes)
    : filter_(new Filter(m.shown_, boxes)), previous_(Dialogs::set(filter_))
{
}

OnceOnlyMessages::Scope::~Scope()
{
    // Only the filter installed here is taken out again.
    Dialogs::restore(filter_, previous_);
    delete filter_;
}

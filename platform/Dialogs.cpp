#include "platform/Dialogs.h"

#include <utility>

namespace {
// Answers the first button of each set, so Cancel, No and Ignore never come back; notify and beep
// do nothing.
class FirstButtonDialogs : public Dialogs
{
public:
    Answer message(const QString &, Buttons buttons, Icon, const QString &) override
    {
        switch (buttons) {
        case Buttons::Ok:
        case Buttons::OkCancel:
            return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::Yes;
        case Buttons::RetryCancel:
            return Answer::Retry;
        case Buttons::AbortRetryIgnore:
            return Answer::Abort;
        }
        return Answer::Ok;
    }
    void notify(const QString &, Icon, const QString &) override {}
    void beep() override {}
};

Dialogs *&current()
{
    static Dialogs *d = nullptr;
    return d;
}
Dialogs *&fallback()
{
    static Dialogs *d = nullptr;
    return d;
}
} // namespace

Dialogs &Dialogs::get()
{
    static FirstButtonDialogs silent;
    if (current())
        return *current();
    if (fallback())
        return *fallback();
    return silent;
}

// std::exchange returns the previous boxes, for the caller to pass to restore later.
Dialogs *Dialogs::set(Dialogs *dialogs) { return std::exchange(current(), dialogs); }
void Dialogs::setDefault(Dialogs *dialogs) { fallback() = dialogs; }

void Dialogs::restore(const Dialogs *installed, Dialogs *previous)
{
    // Checked so that boxes installed after `installed` stay in place.
    if (current() == installed)
        current() = previous;
}
QString Dialogs::applicationTitle() { return QStringLiteral("Switch Controller"); }

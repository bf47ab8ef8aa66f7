/*
 * Each box shown is recorded in `boxes`. message() answers from the front of the script, or with a
 * default for its set of buttons once the script is empty. notify() takes no answer and counts the
 * box as left up until answerLeftUp().
 */
#include "support/ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs() { Dialogs::set(this); }
ScriptedDialogs::~ScriptedDialogs() { Dialogs::set(nullptr); }

Dialogs::Answer ScriptedDialogs::message(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    if (onBox)
        onBox();
    const bool scripted = !script_.empty();
    // A box counts as scripted only when the script still held an answer for it. An empty title is
    // recorded as applicationTitle().
    boxes.push_back({text, buttons, icon, title.isEmpty() ? applicationTitle() : title, scripted});
    if (onShown) {
        const Box shown = boxes.back(); // what onShown does may show another
        onShown(shown);
    }
    if (scripted) {
        const Answer a = script_.front();
        script_.pop_front();
        return a;
    }
    // With no scripted answer, each set gives its first button: RetryCancel gives Retry,
    // AbortRetryIgnore gives Abort.
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    }
    return Answer::Ok;
}

void ScriptedDialogs::notify(const QString &text, Icon icon, const QString &title)
{
    if (onBox)
        onBox();
    // Recorded as unscripted and not waited for, so it counts in unscripted() until
    // answerLeftUp().
    boxes.push_back({text, Buttons::Ok, icon, title.isEmpty() ? applicationTitle() : title, false, false});
    ++leftUp_;
    if (onShown) {
        const Box shown = boxes.back(); // what onShown does may show another
        onShown(shown);
    }
}

void ScriptedDialogs::answerLeftUp()
{
    // Only boxes from notify() are marked, so an unscripted message() box still counts in
    // unscripted().
    for (Box &b : boxes)
        if (!b.waited)
            b.scripted = true;
    leftUp_ = 0;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const auto &b : boxes)
        out << b.text;
    return out;
}

int ScriptedDialogs::unscripted() const
{
    int n = 0;
    for (const auto &b : boxes)
        n += b.scripted ? 0 : 1;
    return n;
}

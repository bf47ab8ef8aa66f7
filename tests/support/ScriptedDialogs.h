#pragma once

#include "platform/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Dialogs for tests: answers from a script, in order, and a record of every
// box shown. A box with no scripted answer gets the box's first button and is
// marked unscripted, so a test can assert that no unexpected box appeared.
// A box that nothing waits for (notify()) takes no answer from the script:
// it stays up until the test answers it as the user would (answerLeftUp()).
// Installs itself while it lives.
class ScriptedDialogs : public Dialogs
{
public:
    struct Box
    {
        QString text;
        Buttons buttons;
        Icon icon;
        QString title;
        bool scripted;
        bool waited = true; // message(): the code waited for the answer; notify(): it went on
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answer(Answer a) { script_.push_back(a); }
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    void notify(const QString &text, Icon icon, const QString &title) override;
    void beep() override { ++beeps; }

    // Runs as each box comes up, before it is answered (what the user sees then).
    std::function<void()> onBox;
    // The same, once the box is in `boxes` (so that it can tell the two kinds).
    std::function<void(const Box &)> onShown;
    // The boxes shown by notify() that the test has not answered yet.
    int leftUp() const { return leftUp_; }
    // The user answers them (OK): they are scripted from then on.
    void answerLeftUp();
    std::vector<Box> boxes;
    int beeps = 0;
    QStringList texts() const;
    int unscripted() const;

private:
    std::deque<Answer> script_;
    int leftUp_ = 0;
};

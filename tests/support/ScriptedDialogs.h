#pragma once

#include "platform/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Dialogs for tests: answers from a script, in order, and a record of every
// box shown. A box with no scripted answer gets the box's first button and is
// marked unscripted, so a test can assert that no unexpected box appeared.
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
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answer(Answer a) { script_.push_back(a); }
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    void beep() override { ++beeps; }

    // Runs as each box comes up, before it is answered (what the user sees then).
    std::function<void()> onBox;
    std::vector<Box> boxes;
    int beeps = 0;
    QStringList texts() const;
    int unscripted() const;

private:
    std::deque<Answer> script_;
};

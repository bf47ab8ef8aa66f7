#pragma once

#include <QString>

// Message boxes and the beep. The real one shows QMessageBox; tests put in a
// script of answers that records every box. message() waits for the answer
// (the box runs an event loop of its own); notify() does not.
class Dialogs
{
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
    enum class Icon { None, Critical, Question, Exclamation, Information };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

    virtual ~Dialogs() = default;
    // An empty title means the application's title.
    virtual Answer message(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                           const QString &title = QString()) = 0;
    // A box with an OK button that nothing waits for: it is shown and this
    // returns at once, and the box stays up (modal, as every box) until the
    // user answers it. For a message that must not hold the work under way
    // while it is up (a close refused during a PC-timed run, whose deadlines
    // go on).
    virtual void notify(const QString &text, Icon icon = Icon::None, const QString &title = QString()) = 0;
    virtual void beep() = 0;

    static Dialogs &get();
    // nullptr restores the default: the widget boxes once installed, otherwise
    // a silent stand-in that answers the first button (for programs without
    // windows). Returns the boxes set before (nullptr: the default).
    static Dialogs *set(Dialogs *dialogs);
    static void setDefault(Dialogs *dialogs);
    // Puts `previous` back where `installed` is still the boxes set; boxes
    // set since then are left in place.
    static void restore(const Dialogs *installed, Dialogs *previous);

    // The title a box carries when it is given none of its own.
    static QString applicationTitle();
};

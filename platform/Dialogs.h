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
    // a silent stand-in that answers the first button (for programs without windows).
    static void set(Dialogs *dialogs);
    static void setDefault(Dialogs *dialogs);

    // The title a box carries when it is given none of its own.
    static QString applicationTitle();
};

#pragma once

#include <QString>

// Message boxes and the beep. The real one shows QMessageBox; tests put in a
// script of answers that records every box.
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
    virtual void beep() = 0;

    static Dialogs &get();
    // nullptr restores the default: the widget boxes once installed, otherwise
    // a silent stand-in that answers the first button (for programs without windows).
    static void set(Dialogs *dialogs);
    static void setDefault(Dialogs *dialogs);

    // The title a box carries when it is given none of its own.
    static QString applicationTitle();
};

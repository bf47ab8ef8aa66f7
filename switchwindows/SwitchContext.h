#pragma once

class Dialogs;
class QString;

// What the parts of a single-switch window (its connection poll and the
// windows it opens) need of the window: the message boxes, whether it is
// closing, the end of the program, its position handler, its load and
// activation again, and the unit's state read into its reply text.
class SwitchContext
{
public:
    virtual ~SwitchContext() = default;
    virtual Dialogs &dialogs() = 0;
    // True once the window closed for the recovery or the end of the program
    // was asked for: nothing of the window runs from then on.
    virtual bool closing() const = 0;
    // Stops the poll and asks for the end of the program.
    virtual void endProgram() = 0;
    // The position handler: shows position `index` and sends it to the unit.
    virtual void selectPosition(int index) = 0;
    // The activation without a poll of its own (a poll that found the unit
    // again runs it).
    virtual void activateAgain() = 0;
    // The load anew (the USB unit was found again).
    virtual void loadAgain() = 0;
    // The unit's switch state, as the load reads it: the variant's text state
    // query into the reply text, or the typed read.
    virtual int readState() = 0;
    // A text query whose answer becomes the window's reply text; an
    // unanswered one leaves it as it was. Returns the reply text.
    virtual QString askIntoReplyText(const QString &command) = 0;
};

#pragma once

#include <QString>

class Dialogs;
class OnceOnlyMessages;
class ScpiLink;

// What the parts of the main window (a switch panel and its power-up editor,
// the heartbeat, the diagnostics, the selection of a line) need of the
// window: the command path, the demo flag, the selected module's chain
// address, the caption a panel's switch name is read from, the message boxes
// and the link's failure messages that are told once.
class PanelContext
{
public:
    virtual ~PanelContext() = default;
    // Prepares the command path (over USB this connects the window's own
    // object to the master first) and hands back the link; nullptr sends
    // nothing. A demo gets nullptr at once: not even the connect is tried.
    virtual ScpiLink *commandPath() = 0;
    virtual bool demo() const = 0;
    // The chain address of the selected line of the module list (0 with none selected).
    virtual int chainAddress() const = 0;
    // The caption of a label of the window, by its name.
    virtual QString caption(const char *labelName) const = 0;
    // True when `link` is the window's own USB object (the command path over USB).
    virtual bool overUsb(const ScpiLink *link) const = 0;
    // The link's plain failure messages, told once by the load, an
    // enumeration or the heartbeat until a good tick re-arms them.
    virtual OnceOnlyMessages &linkMessages() = 0;
    // The message boxes and the beep, those of the window's host.
    virtual Dialogs &dialogs() = 0;
};

#pragma once

#include <QString>

#include <functional>

class QObject;
class ScpiLink;

// What a switch panel and its power-up editor need of the main window: the
// command path, the demo flag, the selected module's chain address and the
// caption a panel's switch name is read from.
class PanelContext
{
public:
    virtual ~PanelContext() = default;
    // Prepares the command path (over USB this connects the window's own
    // object to the master first) and hands back the link; nullptr sends nothing.
    virtual ScpiLink *commandPath() = 0;
    virtual bool demo() const = 0;
    // The chain address of the selected line of the module list (0 with none selected).
    virtual int chainAddress() const = 0;
    // The caption of a label of the window, by its name.
    virtual QString caption(const char *labelName) const = 0;
};

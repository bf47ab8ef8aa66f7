#pragma once

#include "model/WindowKind.h"

class QLabel;
class QString;
class QWidget;
class SwitchConnectionPoll;
class SwitchContext;
class WindowHost;
struct SwitchVariant;

// The windows a single-switch window opens: the firmware window from "(fw)"
// and a sequence window from "Sequence Mode", with what each is given and
// what the window reads again once the sequence window has closed.
class SwitchChildWindows
{
public:
    // The window's controls the child windows read.
    struct Controls
    {
        QWidget *window;
        const QLabel *modelName;    // ModelName
        const QLabel *serialNumber; // SN
    };
    SwitchChildWindows(WindowHost &host, SwitchContext &context, SwitchConnectionPoll &poll,
                       const SwitchVariant &variant, const Controls &controls);

    // "(fw)": the firmware window, with the window disabled until it closes.
    void openFirmwareWindow();
    // "Sequence Mode": the sequence window of the variant and the unit's
    // firmware, modal, with the poll stopped; the state read again after it.
    void openSequenceWindow();

private:
    void open(WindowKind kind, bool writeLabels, bool pcControlOnly, const QString &model, const QString &serial);

    WindowHost &host_;
    SwitchContext &context_;
    SwitchConnectionPoll &poll_;
    const SwitchVariant &variant_;
    Controls c_;
};

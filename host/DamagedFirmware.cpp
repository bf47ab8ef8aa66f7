/*
 * Runs the damaged-firmware question through the host's dialogs and state, then acts on the
 * answer: Yes always marks recovery and starts it, No acts as the declined kind says.
 */
#include "host/DamagedFirmware.h"

#include "host/WindowHost.h"
#include "platform/Dialogs.h"

#include <QString>

namespace DamagedFirmware {

bool offerRecovery(WindowHost &host, Declined declined, const std::function<void()> &recover,
                   const std::function<void()> &endProgram)
{
    AppState &s = host.state();
    Dialogs &d = host.dialogs();
    d.beep();
    // Set ahead of the question, so a No still leaves the flag at -1 for the caller to stop on.
    if (declined == Declined::LeavesRecoverySet)
        s.FirmwareRecovery = -1;
    if (d.message(QStringLiteral("Firmware of current unit appears to be damaged  - Do you want to Recover the "
                                 "firmware? "),
                  Dialogs::Buttons::YesNo, Dialogs::Icon::Question) == Dialogs::Answer::Yes) {
        s.FirmwareRecovery = -1;
        if (recover)
            recover();
        else
            host.open(WindowKind::FirmwareInfoForm);
        return true;
    }
    if (declined == Declined::EndsProgram) {
        if (endProgram)
            endProgram();
        else
            host.endProgram();
    }
    return false;
}

} // namespace DamagedFirmware

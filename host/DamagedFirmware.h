#pragma once

#include <functional>

class WindowHost;

// The offer to recover a unit whose firmware is damaged (one that answers
// CommandLanguage::kDamagedFirmwareSerial): the start window's USB button,
// the main window's load and a single-switch window's load ask it, each
// doing its own on No.
namespace DamagedFirmware {

// What the window does when the user declines the recovery.
enum class Declined {
    // Nothing more (the start window).
    ChangesNothing,
    // FirmwareRecovery is set before the question, whatever the answer (the
    // main window's load, which then stops on it).
    LeavesRecoverySet,
    // The program ends, by `endProgram` (a single-switch window).
    EndsProgram,
};

// Beeps and asks "Firmware of current unit appears to be damaged  - Do you
// want to Recover the firmware? " (Yes and No, question icon). Yes:
// FirmwareRecovery -1, then `recover` (when not given, the firmware window
// opens modeless). No: as `declined` says; `endProgram`, when not given, is
// the host's. True on Yes.
bool offerRecovery(WindowHost &host, Declined declined, const std::function<void()> &recover = {},
                   const std::function<void()> &endProgram = {});

} // namespace DamagedFirmware

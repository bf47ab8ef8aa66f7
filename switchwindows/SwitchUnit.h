#pragma once

#include "switchwindows/SwitchRules.h"

#include <cstdint>

class WindowHost;

// The unit of a single-switch window as its position buttons, address frame
// and close handler reach it: ETR_Main once an Ethernet start has reached a
// unit, USB_Main otherwise; in a demo none (the positions are taken, the
// address reads 0). (The load, the demo offer and the sequence button always
// use USB_Main.)
class SwitchUnit
{
public:
    explicit SwitchUnit(WindowHost &host) : host_(host) {}

    bool ethernet() const;
    // What became of a position sent to the unit.
    enum class Sent {
        Taken,        // the unit confirmed it
        NotConfirmed, // sent, and the unit did not confirm it
        OutOfReach,   // not sent: the Ethernet position operation carries J1 to J4 only
    };
    // Sends the position of a plan.
    Sent sendPosition(const SwitchRules::PositionPlan &plan);
    // The unit's own address; 0 when it does not answer.
    int16_t address();
    // Writes the unit's own address; more than 0 when the unit took it.
    int16_t setAddress(int16_t address);
    // The user closed the window: Telnet counts as closed, or USB is disconnected.
    void closeLink();

private:
    bool demo() const;
    WindowHost &host_;
};

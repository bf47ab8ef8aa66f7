#pragma once

#include "sim/FakeHidBackend.h"
#include "sim/SimUnit.h"

#include <QByteArray>
#include <functional>
#include <vector>

// The boot loader of one simulated unit on the fake HID bus. A reset that
// finds the boot-loader mark ("Y" in the last EEPROM byte), or the reset into
// the boot loader, takes the unit off the bus; it comes back backAfterMs later
// (under another device path with newPathOnReturn) as the boot loader, which
// records every record report and answers it as the script says. A reset
// without the mark brings the application firmware back the same way. After
// "F" the boot loader clears the mark and the application comes back.
//
// The boot loader answers a record report (byte 1 ":" or ";") by echoing
// byte 1 with the status in byte 2, and the serial-number query with "FN",
// as a unit with damaged firmware does; anything else it ignores.
class SimBootLoader
{
public:
    enum class Answer {
        Ok,            // "O"
        Finished,      // "F"
        Other,         // otherStatus
        Silent,        // no answer at all
        StrayThenOk,   // a report that echoes nothing, then "O"
        EndlessStrays, // reports that echo nothing, every 100 ms, and no answer
    };

    SimBootLoader(FakeHidBackend &bus, SimUnit &unit, FakeHidBackend::Device &applicationDevice);
    ~SimBootLoader();
    SimBootLoader(const SimBootLoader &) = delete;
    SimBootLoader &operator=(const SimBootLoader &) = delete;

    int backAfterMs = 1500;
    bool newPathOnReturn = false;
    uint8_t otherStatus = 'E';
    // The answer to record number `index` (from 0); Ok for every record unless set.
    std::function<Answer(int index)> script;

    // The unit starts in its boot loader (damaged firmware): the application
    // device leaves the bus and the boot loader is there at once.
    void startInBootLoader();

    bool inBootLoader() const { return bootDevice_ != nullptr; }
    // The device the unit is on now (the application's or the boot loader's).
    FakeHidBackend::Device &device() const { return *current_; }

    // Every record report the boot loader received, as it came.
    std::vector<HidReport> records;
    int resetsToBootLoader = 0;
    int resetsToApplication = 0;

private:
    std::vector<std::pair<int, HidReport>> answer(const HidReport &report);
    void onWrite(FakeHidBackend::Device &d, const HidReport &report);
    // Takes the unit off `from` and plugs it back as `toBootLoader` after `afterMs`.
    void comeBack(FakeHidBackend::Device &from, bool toBootLoader, int afterMs, bool leaveAtOnce);

    FakeHidBackend &bus_;
    SimUnit &unit_;
    FakeHidBackend::Device *current_;
    FakeHidBackend::Device *bootDevice_ = nullptr;
};

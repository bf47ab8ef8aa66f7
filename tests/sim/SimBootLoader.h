#pragma once

#include "sim/FakeHidBackend.h"
#include "sim/SimUnit.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The boot loader of one simulated unit on the fake HID bus. A reset that
// finds the boot-loader mark ("Y" in the last EEPROM byte), or the reset into
// the boot loader, takes the unit off the bus; it comes back backAfterMs later
// (under another device path with newPathOnReturn) as the boot loader, which
// records every record report and answers it as the script says. A reset
// without the mark brings the application firmware back the same way.
//
// The boot loader ends as a unit's does: after "F", or once it has heard
// nothing for runsNewFirmwareAfterMs since a record it accepted (the program
// never sends a file's end-of-file record), it clears the mark and runs the
// new firmware: the boot loader leaves the bus, and backAfterMs later the
// application is back, answering its serial number again, with the new
// firmware's number, ID and text (newFirmware: the old ones one version up).
// A record it refused, or that it left unanswered, keeps it waiting for more.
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
    // Quiet time after the last accepted record before the new firmware runs
    // (-1: never; the unit stays in its boot loader until "F").
    int runsNewFirmwareAfterMs = 1000;

    // The firmware the boot loader leaves the unit with.
    struct Firmware
    {
        int number = 0;       // opcode 99 byte 2
        QByteArray id;        // opcode 99 bytes 6..9
        QString text;         // ":Firmware?" answer
    };
    // The unit's firmware one version up: the number plus one, the last digit
    // of the ID and of the text one up (B7 to B8, C9 to D0).
    static Firmware nextVersion(const Firmware &old);
    // Set to run this firmware in place of the next version of the unit's own.
    std::optional<Firmware> newFirmware;
    // Times the new firmware has been run.
    int firmwareRuns = 0;

    // Brings the unit up to the clock: a boot loader whose quiet time has run
    // out runs the new firmware now. Every enumeration of the bus does this;
    // a watcher of the unit (a console) may as well.
    void settle();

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
    // The boot loader leaves the bus at `leftAtMs`; the application comes back
    // at `backAtMs` with the new firmware.
    void runNewFirmware(int64_t leftAtMs, int64_t backAtMs);

    FakeHidBackend &bus_;
    SimUnit &unit_;
    FakeHidBackend::Device *current_;
    FakeHidBackend::Device *bootDevice_ = nullptr;
    // Clock time at which the boot loader runs the new firmware, if it hears nothing before.
    std::optional<int64_t> runsAtMs_;
    std::function<void(int)> enumerateHook_; // the bus's hook before this boot loader's
};

#pragma once

#include "platform/HidBackend.h"
#include "sim/SimUnit.h"

#include <QByteArray>
#include <optional>

// Faults of one simulated HID device that are not the unit's own state.
struct SimHidKnobs
{
    int writeStallMs = 0;          // each write blocks this long (Clock time) before it completes
    bool readFailsAtOnce = false;  // every read fails at once, as on a device that is gone
    bool goneAfterWrite = false;   // the device takes a report, then is unplugged
    bool textCountAbove62 = false; // text answers of the settings reads claim 63 characters
    int strayEveryMs = 0;          // >0: a report with another opcode arrives this often, without end
    bool cannotOpen = false;       // the interface cannot be opened for reading and writing
};

// The simulated unit's HID front: what the unit does with one output report.
// It answers opcodes 0-4, 15, 21, 22, 40, 41, 42, 99, 100, 204, 205 and
// 250-253; anything else (or a request with a wrong guard byte) it ignores.
class SimHidFront
{
public:
    // Records the report in the unit's log and returns the unit's answer, or
    // nothing when the unit does not answer.
    static std::optional<HidReport> receive(SimUnit &unit, const HidReport &out, const SimHidKnobs &knobs);
    // The report as it goes into the log: the password bytes of a password
    // store are masked, so no transcript ever holds the password.
    static QByteArray transcript(const HidReport &out);
    // The text command of an opcode-42 report (bytes 2.. up to the first zero).
    static QString commandText(const HidReport &out);
    // A report that answers nothing: opcode 0xEE... never equal to `notOpcode`,
    // with every data byte 122 (so a reader that takes it shows values no unit sent).
    static HidReport strayReport(uint8_t notOpcode);

private:
    static std::optional<HidReport> answerSequence(SimUnit &unit, const HidReport &out);
    static std::optional<HidReport> answerNetwork(SimUnit &unit, const HidReport &out, const SimHidKnobs &knobs);
};

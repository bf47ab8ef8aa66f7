#pragma once

#include "platform/EventPump.h"
#include "platform/HidBackend.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

// The report exchange of one USB object: its two handles on one unit (every
// output report goes out through the write handle, every input report comes
// in through the read handle), its busy guard, and the one routine that
// writes a 65-byte report and reads until an answer echoes the opcode or the
// wait runs out. USB_Control builds every typed operation on it; the firmware
// upload runs its own records through the same exchange of another object.
class HidExchange
{
public:
    // How an operation judges its exchange.
    enum class Rule {
        OnCompletion, // success only when a report echoed the opcode; outputs untouched otherwise
        OnEcho,       // as OnCompletion, but text outputs are taken from the answer (zeros) in any case
        NoCheck,      // values taken from the answer whatever happened (zeros when nothing echoed)
        ReadStatus,   // the result is whether the last read completed at once
    };
    // One form of the report exchange.
    struct Variant
    {
        int waitMs;              // the write wait and the overall bound of the read loop
        bool writeCheck;         // a write slower than waitMs fails the operation without reading
        Rule rule;
        bool reopenRead = false; // open the read handle anew before writing
        int pauseAfterWriteMs = 0;
    };
    // The forms the operations use.
    static const Variant kWriteChecked; // firmware query, sequence operations
    static const Variant kCompletion;   // switch, network settings
    static const Variant kEcho;         // model name, address store
    static const Variant kNoCheck;      // extended firmware, address read, last EEPROM byte
    static const Variant kStatus;       // resets
    static const Variant kText;         // text commands

    // Marks the object busy for the length of one public operation. A call
    // that arrives through the event pump while the object is busy gets a
    // guard that is false: it returns its failure value and touches no handle.
    class Guard
    {
    public:
        explicit Guard(HidExchange &x);
        ~Guard();
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
        explicit operator bool() const { return bool(*busy_); }

    private:
        HidExchange &x_;
        std::optional<EventPump::LinkBusy> busy_;
    };

    HidExchange() = default;
    HidExchange(const HidExchange &) = delete;
    HidExchange &operator=(const HidExchange &) = delete;

    bool isBusy() const { return busy_; }
    bool isOpen() const { return WriteHandle && ReadHandle; }

    // Opens `path` and checks that it is a unit (hidraw node numbers are
    // reused after a reset or replug, so a path may now name another device).
    static std::unique_ptr<HidDevice> openUnit(const QString &path);
    // Opens the write handle (returned) and the read handle on a unit and
    // keeps the path; the read handle is stored whether or not it opened.
    std::unique_ptr<HidDevice> openBoth(const QString &path);
    void close();

    // Writes the report in `io` and reads input reports until one echoes its
    // opcode (byte 1), the read loop's overall bound of v.waitMs runs out, or
    // a read fails. On return `io` holds the echoing report, or zeros when none
    // came. The result follows v.rule.
    bool exchange(HidReport &io, const Variant &v);
    // Fills `io` with the opcode and the argument bytes (from byte 1 on), then
    // the bytes of `tail`, the rest 0, and runs the exchange. False, with
    // nothing sent, when the object is not open or an argument does not fit in
    // a byte or in the report.
    bool transact(HidReport &io, std::initializer_list<int> bytes, const Variant &v, const QByteArray &tail = {});

    // Runs `work` once the operation under way ends (at once when none is).
    void whenIdle(std::function<void()> work);

    std::unique_ptr<HidDevice> WriteHandle;
    std::unique_ptr<HidDevice> ReadHandle;
    QString DevicePath;

private:
    bool busy_ = false;
    std::function<void()> whenIdle_;
};

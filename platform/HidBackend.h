#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The 65-byte view of a HID report used everywhere in the program: byte 0 is
// the report ID (always 0 for the unit), byte 1 the opcode, the rest data.
using HidReport = std::array<uint8_t, 65>;

struct HidDeviceInfo
{
    QString path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// One open HID device.
class HidDevice
{
public:
    enum : int { TimedOut = 0, Failed = -1 };
    virtual ~HidDevice() = default;
    // Writes the 65-byte view; returns the bytes written or Failed.
    virtual int write(const HidReport &report) = 0;
    // Reads one input report into the 65-byte view within `timeoutMs`
    // (0: only what is already queued). Returns the bytes read (>0), TimedOut or Failed.
    virtual int read(HidReport &report, int timeoutMs) = 0;
    // Vendor and product ID of the device this handle is open on.
    virtual bool attributes(uint16_t &vendorId, uint16_t &productId) = 0;
};

// Lists and opens HID devices.
class HidBackend
{
public:
    virtual ~HidBackend() = default;
    // Every present HID interface, in the order the system lists them.
    virtual std::vector<HidDeviceInfo> enumerate() = 0;
    // nullptr when the path cannot be opened for reading and writing.
    virtual std::unique_ptr<HidDevice> open(const QString &path) = 0;

    static HidBackend &get();
    // nullptr restores the hidapi (hidraw) backend.
    static void set(HidBackend *backend);
};

#pragma once

#include "devicelink/UsbIds.h"
#include "platform/HidBackend.h"
#include "sim/SimHidFront.h"
#include "sim/SimUnit.h"

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// HidBackend over simulated units, with the behaviour of hidraw that the
// transport relies on: every open handle gets its own copy of each input
// report that arrives while it is open; a handle opened later does not see
// earlier ones. Devices get node paths "/dev/hidrawN" with the lowest free N,
// so a node number is reused after an unplug, as the kernel does.
//
// Time is Clock time: an answer "arrives" delay ms after the write, and a read
// that has to wait passes the time through Sleeper (with FakeTime installed,
// nothing really sleeps). Installs itself as the HidBackend while it lives.
class FakeHidBackend : public HidBackend
{
public:
    class Handle;
    struct Timed
    {
        int64_t atMs;
        uint64_t seq;
        HidReport report;
    };

    // One plugged device. A device without a unit answers nothing.
    class Device
    {
    public:
        QString path;
        uint16_t vendorId = kUnitVendorId;
        uint16_t productId = kUnitProductId;
        SimUnit *unit = nullptr;
        SimHidKnobs knobs;
        bool present = true;
        int writes = 0; // output reports written
        int reads = 0;  // read calls
        int readsAfterWrite = 0; // read calls since the last write
        int opens = 0;
        // Listed only from this Clock time on, and before listedUntilMs (a unit on its way back, or leaving).
        int64_t listedFromMs = 0;
        int64_t listedUntilMs = INT64_MAX;
        // A device without a unit answers each report with these (delay ms, report) pairs.
        std::function<std::vector<std::pair<int, HidReport>>(const HidReport &)> responder;

        int openHandles() const { return int(handles_.size()); }

    private:
        friend class FakeHidBackend;
        friend class Handle;
        bool listed() const;
        // Retired, no longer listed (nor to be) and held by no handle.
        bool forgotten() const;
        void deliver(int64_t atMs, const HidReport &r);
        int node_ = 0;
        uint64_t seq_ = 0;
        FakeHidBackend *bus_ = nullptr;
        bool retired_ = false;
        std::vector<Handle *> handles_;
        std::deque<Timed> upcoming_; // answers on their way, for handles opened before they arrive
    };

    // Answers arrive this late with the unit's lateAnswer knob: after every wait ran out.
    static constexpr int kLateAnswerMs = 3500;

    FakeHidBackend();
    ~FakeHidBackend() override;
    FakeHidBackend(const FakeHidBackend &) = delete;
    FakeHidBackend &operator=(const FakeHidBackend &) = delete;

    // Plugs in a unit (vendor and product ID of a unit unless given).
    Device &plug(SimUnit &unit, uint16_t productId = kUnitProductId, uint16_t vendorId = kUnitVendorId);
    // Plugs in a device that answers nothing (a product 0x12 device, another maker's device).
    Device &plugDevice(uint16_t vendorId, uint16_t productId);
    // Unplugs: the device is no longer listed, its node is free, its open handles fail.
    void unplug(Device &device);
    // The device is gone for good (a unit that came back as another device):
    // once it is no longer listed and no handle holds it, the bus forgets it,
    // as a real bus does, so that a unit replugged again and again does not
    // leave a device behind each time. Nothing may refer to it afterwards.
    void retire(Device &device);
    // The devices the bus keeps, listed or not.
    size_t devicesKept() const { return devices_.size(); }

    // Runs at the start of every enumerate() with its number (1 for the first);
    // a test plugs or unplugs devices here to change the set between two walks.
    std::function<void(int)> onEnumerate;
    // Runs after every report a device took (the unit's answer is on its way by then).
    std::function<void(Device &, const HidReport &)> onWrite;
    int enumerations() const { return enumerations_; }
    // hidraw's hidapi lists a device once per usage page and usage of its
    // report descriptor, every entry with the same path.
    int entriesPerDevice = 1;
    // Handles open now, over every device.
    int openHandles() const;

    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const QString &path) override;

private:
    Device &add(std::shared_ptr<Device> d);
    void forgetRetired();
    std::vector<std::shared_ptr<Device>> devices_;
    int enumerations_ = 0;
};

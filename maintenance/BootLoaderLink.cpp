#include "maintenance/BootLoaderLink.h"

#include "devicelink/UsbIds.h"
#include "platform/Clock.h"

std::unique_ptr<BootLoaderLink> BootLoaderLink::open(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    std::unique_ptr<HidDevice> dev = HidBackend::get().open(path);
    uint16_t vid = 0, pid = 0;
    // hidraw reuses node numbers, so the path may name another maker's device by now.
    if (!dev || !dev->attributes(vid, pid) || vid != kUnitVendorId)
        return nullptr;
    return std::make_unique<BootLoaderLink>(std::move(dev));
}

uint8_t BootLoaderLink::sendRecord(const HidReport &report)
{
    HidReport in{};
    // Input left over from an earlier record is not this record's answer.
    for (int i = 0; i < 256; ++i) {
        const int n = device_->read(in, 0);
        if (n == HidDevice::Failed)
            return 0;
        if (n <= 0)
            break;
    }
    if (device_->write(report) < 0)
        return 0;
    const int64_t deadline = Clock::get().nowMs() + kAnswerMs;
    for (;;) {
        const int64_t remaining = deadline - Clock::get().nowMs();
        if (remaining <= 0)
            return 0;
        if (device_->read(in, int(remaining)) <= 0)
            return 0;
        if (in[1] == report[1])
            return in[2];
    }
}

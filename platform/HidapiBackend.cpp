/*
 * Implements the HID backend by calling hidapi through a table of function pointers, so a test can
 * swap the C calls. The backend calls init once when built, and calls exit on destruction only if
 * init succeeded; while init has failed, enumeration is empty and open gives nullptr. Each opened
 * handle becomes a device object that closes it on destruction, converts reports through
 * HidReportView, and retries reads cut short by a signal until their deadline.
 */
#include "platform/HidapiBackend.h"

#include "platform/HidReportView.h"

#include <cerrno>
#include <chrono>

const HidapiCalls &HidapiCalls::library()
{
    // Built once, on the first call, from the library's own functions.
    static const HidapiCalls calls{&hid_init,      &hid_exit,  &hid_enumerate,        &hid_free_enumeration,
                                   &hid_open_path, &hid_close, &hid_write,            &hid_read_timeout,
                                   &hid_get_device_info};
    return calls;
}

namespace {
class HidapiDevice : public HidDevice
{
public:
    HidapiDevice(const HidapiCalls &calls, hid_device *d) : calls_(calls), dev_(d) {}
    ~HidapiDevice() override { calls_.close(dev_); }

    int write(const HidReport &report) override
    {
        uint8_t buf[65];
        HidReportView::toHidapiOutput(report, buf);
        const int n = calls_.write(dev_, buf, sizeof buf);
        return n < 0 ? Failed : n;
    }

    int read(HidReport &report, int timeoutMs) override
    {
        using Clock = std::chrono::steady_clock;
        // With a timeout of 0 the deadline is now, so the single read passes 0 and takes only what
        // is already queued.
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        uint8_t buf[64];
        int n;
        for (;;) {
            // Cleared so that an EINTR left over from an earlier call is not taken for this
            // read's.
            errno = 0;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            n = calls_.readTimeout(dev_, buf, sizeof buf, int(left > 0 ? left : 0));
            // A signal that ends the wait early is not a lost device: wait out the rest.
            if (n < 0 && errno == EINTR && Clock::now() < deadline)
                continue;
            break;
        }
        if (n < 0)
            return errno == EINTR ? TimedOut : Failed;
        if (n == 0)
            return TimedOut;
        HidReportView::fromHidapiInput(buf, size_t(n), report);
        // One more than hidapi's count, for the report ID byte the view adds: 64 bytes read
        // returns 65.
        return n + 1;
    }

    bool attributes(uint16_t &vendorId, uint16_t &productId) override
    {
        hid_device_info *info = calls_.deviceInfo(dev_);
        if (!info)
            return false;
        vendorId = info->vendor_id;
        productId = info->product_id;
        return true;
    }

private:
    const HidapiCalls &calls_;
    hid_device *dev_;
};
} // namespace

HidapiBackend::HidapiBackend(const HidapiCalls &calls) : calls_(calls), ok_(calls.init() == 0) {}

HidapiBackend::~HidapiBackend()
{
    if (ok_)
        calls_.exit();
}

std::vector<HidDeviceInfo> HidapiBackend::enumerate()
{
    std::vector<HidDeviceInfo> out;
    if (!ok_)
        return out;
    hid_device_info *list = calls_.enumerate(0, 0);
    for (hid_device_info *p = list; p; p = p->next)
        out.push_back({QString::fromLocal8Bit(p->path), p->vendor_id, p->product_id});
    calls_.freeEnumeration(list);
    return out;
}

std::unique_ptr<HidDevice> HidapiBackend::open(const QString &path)
{
    if (!ok_)
        return nullptr;
    hid_device *d = calls_.openPath(path.toLocal8Bit().constData());
    if (!d)
        return nullptr;
    return std::make_unique<HidapiDevice>(calls_, d);
}

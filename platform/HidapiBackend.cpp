#include "platform/HidapiBackend.h"

#include "platform/HidReportView.h"

#include <hidapi/hidapi.h>

namespace {
class HidapiDevice : public HidDevice
{
public:
    explicit HidapiDevice(hid_device *d) : dev_(d) {}
    ~HidapiDevice() override { hid_close(dev_); }

    int write(const HidReport &report) override
    {
        uint8_t buf[65];
        HidReportView::toHidapiOutput(report, buf);
        const int n = hid_write(dev_, buf, sizeof buf);
        return n < 0 ? Failed : n;
    }

    int read(HidReport &report, int timeoutMs) override
    {
        uint8_t buf[64];
        const int n = hid_read_timeout(dev_, buf, sizeof buf, timeoutMs);
        if (n < 0)
            return Failed;
        if (n == 0)
            return TimedOut;
        HidReportView::fromHidapiInput(buf, size_t(n), report);
        return n + 1;
    }

    bool attributes(uint16_t &vendorId, uint16_t &productId) override
    {
        hid_device_info *info = hid_get_device_info(dev_);
        if (!info)
            return false;
        vendorId = info->vendor_id;
        productId = info->product_id;
        return true;
    }

private:
    hid_device *dev_;
};
} // namespace

HidapiBackend::HidapiBackend() : ok_(hid_init() == 0) {}

HidapiBackend::~HidapiBackend()
{
    if (ok_)
        hid_exit();
}

std::vector<HidDeviceInfo> HidapiBackend::enumerate()
{
    std::vector<HidDeviceInfo> out;
    if (!ok_)
        return out;
    hid_device_info *list = hid_enumerate(0, 0);
    for (hid_device_info *p = list; p; p = p->next)
        out.push_back({QString::fromLocal8Bit(p->path), p->vendor_id, p->product_id});
    hid_free_enumeration(list);
    return out;
}

std::unique_ptr<HidDevice> HidapiBackend::open(const QString &path)
{
    if (!ok_)
        return nullptr;
    hid_device *d = hid_open_path(path.toLocal8Bit().constData());
    if (!d)
        return nullptr;
    return std::make_unique<HidapiDevice>(d);
}

#pragma once

#include "platform/HidBackend.h"
#include "platform/HidapiCalls.h"

// HidBackend over hidapi's hidraw back end. hidraw allows the two handles a
// USB_Control object keeps open on one unit.
class HidapiBackend : public HidBackend
{
public:
    explicit HidapiBackend(const HidapiCalls &calls = HidapiCalls::library());
    ~HidapiBackend() override;
    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const QString &path) override;

private:
    const HidapiCalls &calls_;
    bool ok_ = false;
};

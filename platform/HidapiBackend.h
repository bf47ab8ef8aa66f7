#pragma once

#include "platform/HidBackend.h"

// HidBackend over hidapi's hidraw back end. hidraw allows the two handles a
// USB_Control object keeps open on one unit.
class HidapiBackend : public HidBackend
{
public:
    HidapiBackend();
    ~HidapiBackend() override;
    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const QString &path) override;

private:
    bool ok_ = false;
};

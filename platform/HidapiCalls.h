#pragma once

#include <hidapi/hidapi.h>

#include <cstddef>

// The hidapi functions the HID backend calls, so that a test can put stand-ins
// of the C calls in their place.
struct HidapiCalls
{
    int (*init)();
    int (*exit)();
    hid_device_info *(*enumerate)(unsigned short vendorId, unsigned short productId);
    void (*freeEnumeration)(hid_device_info *list);
    hid_device *(*openPath)(const char *path);
    void (*close)(hid_device *device);
    int (*write)(hid_device *device, const unsigned char *data, size_t length);
    int (*readTimeout)(hid_device *device, unsigned char *data, size_t length, int milliseconds);
    hid_device_info *(*deviceInfo)(hid_device *device);

    // The library's own functions (hidraw back end).
    static const HidapiCalls &library();
};

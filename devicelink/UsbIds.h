#pragma once

#include <cstdint>

// The maker's USB vendor ID and the two product IDs the program knows: 0x22 a
// unit, 0x12 a device that is only counted (a firmware update is refused while
// one is attached). The udev rule in packaging/ carries the same vendor ID.
constexpr uint16_t kUnitVendorId = 0x3E71;
constexpr uint16_t kUnitProductId = 0x22;
constexpr uint16_t kCountedProductId = 0x12;

#pragma once

#include "platform/HidBackend.h"

#include <cstddef>
#include <cstdint>

// hidapi writes a buffer whose first byte is the report ID, but hands input
// reports back without it for a device with a single unnumbered report. These
// convert between hidapi's buffers and the program's 65-byte view.
class HidReportView
{
public:
    // The buffer given to hid_write: all 65 bytes, report ID first.
    static void toHidapiOutput(const HidReport &view, uint8_t (&out)[65]);
    // An input report of `count` bytes read by hid_read (no report ID) into the view.
    static void fromHidapiInput(const uint8_t *data, size_t count, HidReport &view);
};

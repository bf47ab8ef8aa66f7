/*
 * Converts between the program's 65-byte view and hidapi's buffers; input lands one byte in, after
 * a zero report ID byte.
 */
#include "platform/HidReportView.h"

#include <algorithm>
#include <cstring>

void HidReportView::toHidapiOutput(const HidReport &view, uint8_t (&out)[65])
{
    std::memcpy(out, view.data(), 65);
    out[0] = 0; // the unit uses no numbered reports
}

void HidReportView::fromHidapiInput(const uint8_t *data, size_t count, HidReport &view)
{
    view.fill(0);
    // More than 64 bytes are cut off; zero bytes leave an all-zero view.
    const size_t n = std::min<size_t>(count, 64);
    if (n)
        std::memcpy(view.data() + 1, data, n);
}

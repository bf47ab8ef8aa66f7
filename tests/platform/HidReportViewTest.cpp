#include "platform/HidReportView.h"

#include <gtest/gtest.h>

// hid_write takes the report ID as its first byte; hid_read hands back the
// report without it. The program's view always has the ID in byte 0.
TEST(HidReportView, OutputKeepsAll65BytesWithTheReportIdFirst)
{
    HidReport view{};
    for (size_t i = 0; i < view.size(); ++i)
        view[i] = uint8_t(i + 1);
    uint8_t out[65];
    HidReportView::toHidapiOutput(view, out);
    EXPECT_EQ(out[0], 0);  // the unit uses no numbered reports
    EXPECT_EQ(out[1], 2);  // the opcode stays in byte 1
    EXPECT_EQ(out[64], 65); // the last data byte goes out too
}

TEST(HidReportView, InputIsShiftedBehindTheReportIdAndZeroFilled)
{
    struct Case
    {
        size_t count;
        int lastNonZero; // highest view index that holds data
    } cases[] = {{64, 64}, {10, 10}, {2, 2}, {0, 0}, {80, 64}};
    uint8_t data[80];
    for (size_t i = 0; i < sizeof data; ++i)
        data[i] = uint8_t(0x80 + i);
    for (const Case &c : cases) {
        HidReport view;
        view.fill(0xFF); // what an earlier report left
        HidReportView::fromHidapiInput(data, c.count, view);
        EXPECT_EQ(view[0], 0) << c.count;
        for (int i = 1; i < 65; ++i)
            EXPECT_EQ(view[size_t(i)], i <= c.lastNonZero ? uint8_t(0x80 + i - 1) : 0) << c.count << " byte " << i;
    }
}

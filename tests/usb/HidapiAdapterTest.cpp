/*
 * Drives HidapiBackend through a table of fake hidapi C functions that record each call in the
 * shared script global and replay scripted read outcomes, so each test checks both what the
 * adapter passes down and what it returns. SetUp resets the script and the single device info
 * before every test. A read takes its outcome from the front of script.reads and returns 0 once
 * the queue is empty. Delivered bytes are 0x40 plus their index, so a test can tell which view
 * slot got which byte.
 */
#include "platform/HidapiBackend.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <vector>

// The hidapi adapter over stand-ins of the C calls: what a read and a write
// pass to hidapi, and how its results map onto the HidDevice results.
namespace {
// One scripted read outcome; {64, 0, 64} returns 64 with errno 0 after writing 64 bytes.
struct ReadStep
{
    int result;      // what hid_read_timeout returns
    int error = 0;   // errno it leaves
    int bytes = 0;   // bytes of data it delivers
};

struct Script
{
    std::deque<ReadStep> reads;
    std::vector<int> readTimeouts;   // milliseconds passed to each call
    std::vector<size_t> readLengths; // buffer sizes passed
    std::vector<std::vector<unsigned char>> writes;
    int closes = 0;
} script;

// A non-null handle that the fakes hand out and take back; nothing dereferences it.
hid_device *const kDevice = reinterpret_cast<hid_device *>(0x1000);
hid_device_info info{};

int fakeInit() { return 0; }
int fakeExit() { return 0; }
hid_device_info *fakeEnumerate(unsigned short, unsigned short) { return &info; }
void fakeFree(hid_device_info *) {}
hid_device *fakeOpen(const char *) { return kDevice; }
void fakeClose(hid_device *) { ++script.closes; }
int fakeWrite(hid_device *, const unsigned char *data, size_t length)
{
    script.writes.emplace_back(data, data + length);
    return int(length);
}
int fakeRead(hid_device *, unsigned char *data, size_t length, int ms)
{
    script.readTimeouts.push_back(ms);
    script.readLengths.push_back(length);
    // An exhausted script reads as a timeout instead of running off the queue.
    if (script.reads.empty())
        return 0;
    const ReadStep s = script.reads.front();
    script.reads.pop_front();
    for (int i = 0; i < s.bytes; ++i)
        data[i] = uint8_t(0x40 + i);
    // errno is set on every step, so a value left by an earlier step never carries into the next
    // one.
    errno = s.error;
    return s.result;
}
hid_device_info *fakeInfo(hid_device *) { return &info; }

// Aggregate initialisation is positional, so the fakes follow the HidapiCalls member order.
const HidapiCalls kFake{&fakeInit, &fakeExit, &fakeEnumerate, &fakeFree, &fakeOpen,
                        &fakeClose, &fakeWrite, &fakeRead,    &fakeInfo};

class HidapiAdapter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // script and info are globals shared with the fakes, so each test starts from a clean
        // record.
        script = Script{};
        info = hid_device_info{};
        info.path = const_cast<char *>("/dev/hidraw3");
        info.vendor_id = 0x20ce;
        info.product_id = 0x22;
    }
    HidapiBackend backend{kFake};
};

TEST_F(HidapiAdapter, ReadsSixtyFourBytesIntoTheViewAndCountsTheReportId)
{
    auto dev = backend.open(QStringLiteral("/dev/hidraw3"));
    ASSERT_TRUE(dev);
    script.reads = {{64, 0, 64}};
    HidReport view;
    view.fill(0xFF);
    // The result of 65 counts the report-ID byte at view[0], which stays 0. The 64 data bytes land
    // in view[1..64], and only 64 is passed down as the length.
    EXPECT_EQ(dev->read(view, 250), 65);
    EXPECT_EQ(script.readLengths, std::vector<size_t>{64});
    EXPECT_EQ(view[0], 0);
    EXPECT_EQ(view[1], 0x40);
    EXPECT_EQ(view[64], 0x40 + 63);
    ASSERT_EQ(script.readTimeouts.size(), 1u);
    // For a 250 ms request, a wait of 200 to 250 ms passed down is accepted.
    EXPECT_LE(script.readTimeouts[0], 250);
    EXPECT_GE(script.readTimeouts[0], 200);
}

TEST_F(HidapiAdapter, ZeroIsATimeOutAndMinusOneAFailure)
{
    auto dev = backend.open(QStringLiteral("/dev/hidraw3"));
    HidReport view{};
    // {0} returns 0 with errno 0; {-1, EIO} returns -1.
    script.reads = {{0}, {-1, EIO}};
    EXPECT_EQ(dev->read(view, 0), HidDevice::TimedOut);
    EXPECT_EQ(dev->read(view, 0), HidDevice::Failed);
}

// A wait that a signal cuts short is retried for the time left, not taken
// for a lost device.
TEST_F(HidapiAdapter, ReadInterruptedByASignalIsRetriedForTheTimeLeft)
{
    auto dev = backend.open(QStringLiteral("/dev/hidraw3"));
    HidReport view{};
    // Two interrupted waits come first, then 10 bytes. Ten plus the report-ID byte gives 11, and
    // view[11] keeps its zero from the initialiser.
    script.reads = {{-1, EINTR}, {-1, EINTR}, {10, 0, 10}};
    EXPECT_EQ(dev->read(view, 1000), 11);
    ASSERT_EQ(script.readTimeouts.size(), 3u);
    // The retried wait shrinks by the time already spent but stays positive.
    EXPECT_LE(script.readTimeouts[2], script.readTimeouts[0]);
    EXPECT_GT(script.readTimeouts[2], 0);
    EXPECT_EQ(view[10], 0x40 + 9);
    EXPECT_EQ(view[11], 0);
}

TEST_F(HidapiAdapter, WritesAllSixtyFiveBytesAndListsThePath)
{
    auto dev = backend.open(QStringLiteral("/dev/hidraw3"));
    HidReport view{};
    view[1] = 42;
    view[64] = 7;
    // The report-ID byte is sent too, so all 65 bytes go down and fakeWrite returns 65.
    EXPECT_EQ(dev->write(view), 65);
    ASSERT_EQ(script.writes.size(), 1u);
    ASSERT_EQ(script.writes[0].size(), 65u);
    EXPECT_EQ(script.writes[0][0], 0);
    EXPECT_EQ(script.writes[0][1], 42);
    EXPECT_EQ(script.writes[0][64], 7);
    uint16_t vid = 0, pid = 0;
    EXPECT_TRUE(dev->attributes(vid, pid));
    EXPECT_EQ(pid, 0x22);
    const auto list = backend.enumerate();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].path, QStringLiteral("/dev/hidraw3"));
    // Destroying the device closes its handle exactly once.
    dev.reset();
    EXPECT_EQ(script.closes, 1);
}
} // namespace

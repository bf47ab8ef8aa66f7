#include "devicelink/HidExchange.h"

#include "devicelink/UsbIds.h"
#include "platform/Clock.h"
#include "platform/Sleeper.h"

#include <algorithm>
#include <utility>

namespace {
// Waits of the exchange variants, in milliseconds.
constexpr int kWaitMs = 3000;
constexpr int kTextWaitMs = 1500;
// Upper bound of reports dropped before a write; a device queues far fewer.
constexpr int kMaxDrain = 256;

int64_t nowMs() { return Clock::get().nowMs(); }
} // namespace

const HidExchange::Variant HidExchange::kWriteChecked{kWaitMs, true, Rule::OnCompletion};
const HidExchange::Variant HidExchange::kCompletion{kWaitMs, false, Rule::OnCompletion};
const HidExchange::Variant HidExchange::kEcho{kWaitMs, false, Rule::OnEcho};
const HidExchange::Variant HidExchange::kNoCheck{kWaitMs, false, Rule::NoCheck};
const HidExchange::Variant HidExchange::kStatus{kWaitMs, false, Rule::ReadStatus};
const HidExchange::Variant HidExchange::kText{kTextWaitMs, false, Rule::OnCompletion, true};

HidExchange::Guard::Guard(HidExchange &x) : x_(x) { busy_.emplace(x.busy_); }

HidExchange::Guard::~Guard()
{
    if (!*busy_)
        return;
    std::function<void()> work = std::exchange(x_.whenIdle_, nullptr);
    if (!work) {
        busy_.reset();
        return;
    }
    // What waited for the object to be free runs first, inside the same wait.
    EventPump::Wait still;
    busy_.reset();
    Guard again(x_);
    work();
}

// Not EventPump::whenWaitsEnd(): the work is this object's own and runs under
// its guard as soon as its operation ends, before the operation returns to its
// caller, also when the operation runs inside a longer wait (the caller then
// goes on with the object as the work left it); and it is kept in the object,
// so it dies with it (the object is no QObject a deferred call could check).
void HidExchange::whenIdle(std::function<void()> work)
{
    if (!busy_) {
        Guard g(*this);
        work();
        return;
    }
    whenIdle_ = std::move(work);
}

std::unique_ptr<HidDevice> HidExchange::openUnit(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    std::unique_ptr<HidDevice> dev = HidBackend::get().open(path);
    uint16_t vid = 0, pid = 0;
    if (!dev || !dev->attributes(vid, pid) || vid != kUnitVendorId || pid != kUnitProductId)
        return nullptr;
    return dev;
}

std::unique_ptr<HidDevice> HidExchange::openBoth(const QString &path)
{
    std::unique_ptr<HidDevice> write = openUnit(path);
    if (!write)
        return nullptr;
    ReadHandle = openUnit(path);
    DevicePath = path;
    return write;
}

void HidExchange::close()
{
    WriteHandle.reset();
    ReadHandle.reset();
}

// Input queued before the write is dropped first, so a late answer to an
// earlier exchange is never taken for this one.
bool HidExchange::exchange(HidReport &io, const Variant &v)
{
    const uint8_t opcode = io[1];
    const HidReport out = io;
    io.fill(0);
    if (v.reopenRead) {
        ReadHandle.reset();
        ReadHandle = openUnit(DevicePath);
    }
    if (!isOpen())
        return false;

    HidReport in{};
    for (int i = 0; i < kMaxDrain; ++i) {
        const int n = ReadHandle->read(in, 0);
        if (n == HidDevice::Failed)
            return false;
        if (n <= 0)
            break;
    }

    const int64_t writeStart = nowMs();
    if (WriteHandle->write(out) < 0)
        return false; // nothing went out, so no answer can come
    if (v.writeCheck && nowMs() - writeStart >= v.waitMs)
        return false;
    if (v.pauseAfterWriteMs > 0)
        Sleeper::get().sleepMs(v.pauseAfterWriteMs);

    const int64_t deadline = nowMs() + v.waitMs;
    bool echoed = false;
    bool atOnce = false;
    for (;;) {
        const int64_t remaining = deadline - nowMs();
        if (remaining <= 0)
            break;
        int n;
        if (v.rule == Rule::ReadStatus) {
            n = ReadHandle->read(in, 0);
            atOnce = n > 0;
            if (n == HidDevice::TimedOut)
                n = ReadHandle->read(in, int(remaining));
        } else {
            n = ReadHandle->read(in, int(remaining));
        }
        if (n <= 0)
            break; // timed out, or the device is gone: no spinning on a dead handle
        if (in[1] == opcode) {
            echoed = true;
            break;
        }
    }
    if (echoed)
        io = in;

    switch (v.rule) {
    case Rule::OnCompletion:
    case Rule::OnEcho:
        return echoed;
    case Rule::NoCheck:
        return true;
    case Rule::ReadStatus:
        return atOnce;
    }
    return false;
}

bool HidExchange::transact(HidReport &io, std::initializer_list<int> bytes, const Variant &v, const QByteArray &tail)
{
    if (!isOpen())
        return false;
    io.fill(0);
    size_t i = 1;
    for (int b : bytes) {
        if (b < 0 || b > 255 || i >= io.size())
            return false;
        io[i++] = uint8_t(b);
    }
    if (tail.size() > qsizetype(io.size() - i))
        return false;
    std::copy(tail.begin(), tail.end(), io.begin() + qsizetype(i));
    return exchange(io, v);
}

#include "sim/SimBootLoader.h"

#include "devicelink/HidProtocol.h"
#include "platform/Clock.h"

using namespace HidProtocol;

SimBootLoader::SimBootLoader(FakeHidBackend &bus, SimUnit &unit, FakeHidBackend::Device &applicationDevice)
    : bus_(bus), unit_(unit), current_(&applicationDevice)
{
    bus_.onWrite = [this](FakeHidBackend::Device &d, const HidReport &r) { onWrite(d, r); };
}

SimBootLoader::~SimBootLoader() { bus_.onWrite = nullptr; }

void SimBootLoader::startInBootLoader() { comeBack(*current_, true, 0, true); }

void SimBootLoader::comeBack(FakeHidBackend::Device &from, bool toBootLoader, int afterMs, bool leaveAtOnce)
{
    const int64_t now = Clock::get().nowMs();
    // A device still present keeps its node, so the one plugged now gets another path.
    if (!newPathOnReturn && leaveAtOnce)
        bus_.unplug(from);
    FakeHidBackend::Device *next;
    if (toBootLoader) {
        next = &bus_.plugDevice(from.vendorId, from.productId);
        next->responder = [this](const HidReport &r) { return answer(r); };
        bootDevice_ = next;
    } else {
        next = &bus_.plug(unit_, from.productId, from.vendorId);
        bootDevice_ = nullptr;
    }
    next->listedFromMs = now + afterMs;
    if (newPathOnReturn && leaveAtOnce)
        bus_.unplug(from);
    auto l = unit_.lock();
    unit_.bootLoaderMode = toBootLoader;
    current_ = next;
}

void SimBootLoader::onWrite(FakeHidBackend::Device &d, const HidReport &r)
{
    if (&d != current_)
        return;
    if (!bootDevice_) {
        const bool reset = r[1] == Reset && r[2] == kResetGuard[0] && r[3] == kResetGuard[1] && r[4] == kResetGuard[2];
        if (!reset)
            return;
        bool toBoot;
        {
            auto l = unit_.lock();
            toBoot = unit_.eepromLastByte == 'Y' || r[5] == kBootLoaderGuard;
        }
        ++(toBoot ? resetsToBootLoader : resetsToApplication);
        comeBack(d, toBoot, backAfterMs, true);
    }
}

std::vector<std::pair<int, HidReport>> SimBootLoader::answer(const HidReport &r)
{
    {
        auto l = unit_.lock();
        unit_.record(SimTransport::Hid, QString(), QByteArray(reinterpret_cast<const char *>(r.data()), int(r.size())));
    }
    HidReport in{};
    in[1] = r[1];
    if (r[1] == SerialNumber) {
        in[2] = 'F';
        in[3] = 'N';
        return {{0, in}};
    }
    if (r[1] != ':' && r[1] != ';')
        return {};
    const int index = int(records.size());
    records.push_back(r);
    const Answer a = script ? script(index) : Answer::Ok;
    HidReport stray{};
    stray[1] = 0xEE;
    stray[2] = 'O';
    switch (a) {
    case Answer::Ok: in[2] = 'O'; return {{0, in}};
    case Answer::Other: in[2] = otherStatus; return {{0, in}};
    case Answer::Silent: return {};
    case Answer::StrayThenOk: in[2] = 'O'; return {{0, stray}, {1, in}};
    case Answer::EndlessStrays: current_->knobs.strayEveryMs = 100; return {};
    case Answer::Finished: {
        in[2] = 'F';
        {
            auto l = unit_.lock();
            unit_.eepromLastByte = 0;
        }
        // The boot loader leaves just after its answer; the application comes back later.
        FakeHidBackend::Device &boot = *current_;
        boot.listedUntilMs = Clock::get().nowMs() + 1;
        comeBack(boot, false, backAfterMs, false);
        return {{0, in}};
    }
    }
    return {};
}

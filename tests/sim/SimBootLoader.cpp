#include "sim/SimBootLoader.h"

#include "devicelink/HidProtocol.h"
#include "platform/Clock.h"

#include <algorithm>

using namespace HidProtocol;

namespace {
// One version up: the last digit steps, a 9 becoming 0 and carrying to the
// character before it; a letter below "Z" steps and ends the carry.
QByteArray stepped(QByteArray v)
{
    for (qsizetype i = v.size() - 1; i >= 0; --i) {
        const char c = v[i];
        if (c == '9') {
            v[i] = '0';
            continue;
        }
        if ((c >= '0' && c < '9') || (c >= 'A' && c < 'Z') || (c >= 'a' && c < 'z'))
            v[i] = char(c + 1);
        break;
    }
    return v;
}
} // namespace

SimBootLoader::SimBootLoader(FakeHidBackend &bus, SimUnit &unit, FakeHidBackend::Device &applicationDevice)
    : bus_(bus), unit_(unit), current_(&applicationDevice), enumerateHook_(bus.onEnumerate)
{
    bus_.onWrite = [this](FakeHidBackend::Device &d, const HidReport &r) { onWrite(d, r); };
    bus_.onEnumerate = [this](int n) {
        settle();
        if (enumerateHook_)
            enumerateHook_(n);
    };
}

SimBootLoader::~SimBootLoader()
{
    bus_.onWrite = nullptr;
    bus_.onEnumerate = enumerateHook_;
}

SimBootLoader::Firmware SimBootLoader::nextVersion(const Firmware &old)
{
    return {std::min(old.number + 1, 255), stepped(old.id), QString::fromLatin1(stepped(old.text.toLatin1()))};
}

void SimBootLoader::settle()
{
    if (runsAtMs_ && Clock::get().nowMs() >= *runsAtMs_)
        runNewFirmware(*runsAtMs_, *runsAtMs_ + backAfterMs);
}

void SimBootLoader::runNewFirmware(int64_t leftAtMs, int64_t backAtMs)
{
    runsAtMs_.reset();
    FakeHidBackend::Device &boot = *current_;
    boot.listedUntilMs = std::min(boot.listedUntilMs, leftAtMs);
    // A boot loader already gone frees its node, so the application takes it again.
    if (Clock::get().nowMs() >= boot.listedUntilMs)
        bus_.unplug(boot);
    FakeHidBackend::Device &app = bus_.plug(unit_, boot.productId, boot.vendorId);
    bus_.retire(boot); // the unit is the application's device from now on
    app.listedFromMs = backAtMs;
    bootDevice_ = nullptr;
    current_ = &app;
    ++firmwareRuns;
    auto l = unit_.lock();
    unit_.eepromLastByte = 0;
    unit_.bootLoaderMode = false;
    const Firmware next =
        newFirmware.value_or(nextVersion({unit_.firmwareNumber, unit_.firmwareId, unit_.master().firmwareText}));
    unit_.firmwareNumber = next.number;
    unit_.firmwareId = next.id;
    unit_.master().firmwareText = next.text;
}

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
    bus_.retire(from); // the unit is on the new device from now on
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
    // A record accepted starts the quiet time after which the new firmware
    // runs; any other answer keeps the boot loader waiting for more.
    const bool accepted = a == Answer::Ok || a == Answer::StrayThenOk;
    if (accepted && runsNewFirmwareAfterMs >= 0) {
        runsAtMs_ = Clock::get().nowMs() + runsNewFirmwareAfterMs;
        current_->listedUntilMs = *runsAtMs_;
    } else {
        runsAtMs_.reset();
        current_->listedUntilMs = INT64_MAX;
    }
    switch (a) {
    case Answer::Ok: in[2] = 'O'; return {{0, in}};
    case Answer::Other: in[2] = otherStatus; return {{0, in}};
    case Answer::Silent: return {};
    case Answer::StrayThenOk: in[2] = 'O'; return {{0, stray}, {1, in}};
    case Answer::EndlessStrays: current_->knobs.strayEveryMs = 100; return {};
    case Answer::Finished: {
        in[2] = 'F';
        // The boot loader leaves just after its answer; the application comes back later.
        const int64_t now = Clock::get().nowMs();
        runNewFirmware(now + 1, now + backAfterMs);
        return {{0, in}};
    }
    }
    return {};
}

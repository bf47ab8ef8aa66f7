/*
 * Simulates hidraw devices in Clock time. A write passes the report to the SimUnit front, or to
 * the device's responder, and schedules each answer with deliver(). deliver() copies the timed
 * answer into every open Handle's queue and also keeps it in upcoming_, so a handle opened before
 * the answer is due still gets it. read() returns whichever comes first, a periodic stray report
 * or the head of the handle's queue, and passes the waiting time through Sleeper. enumerate() and
 * open() see only listed devices, and a retired device is dropped once forgotten() holds.
 */
#include "sim/FakeHidBackend.h"

#include "platform/Clock.h"
#include "platform/Sleeper.h"

#include <algorithm>

namespace {
int64_t nowMs() { return Clock::get().nowMs(); }

// upper_bound orders entries by atMs, then by seq, and puts a new entry after any equal ones, so
// two answers due in the same millisecond are read in delivery order.
void insertSorted(std::deque<FakeHidBackend::Timed> &q, const FakeHidBackend::Timed &t)
{
    auto it = std::upper_bound(q.begin(), q.end(), t, [](const auto &a, const auto &b) {
        return a.atMs < b.atMs || (a.atMs == b.atMs && a.seq < b.seq);
    });
    q.insert(it, t);
}
} // namespace

// One open handle on a simulated device.
class FakeHidBackend::Handle : public HidDevice
{
public:
    // Only answers still on their way are copied; one due at or before now arrived before this
    // handle existed and is never seen by it, as with hidraw.
    explicit Handle(std::shared_ptr<Device> d) : dev_(std::move(d)), strayFrom_(nowMs())
    {
        const int64_t now = nowMs();
        for (const Timed &t : dev_->upcoming_)
            if (t.atMs > now)
                queue_.push_back(t);
        dev_->handles_.push_back(this);
        ++dev_->opens;
    }
    // Leaving handles_ keeps deliver() from reaching a destroyed handle.
    ~Handle() override { std::erase(dev_->handles_, this); }

    void take(const Timed &t) { insertSorted(queue_, t); }

    int write(const HidReport &report) override
    {
        // A write to an unplugged or not yet listed device fails before any counter or answer
        // changes.
        if (!dev_->listed())
            return Failed;
        if (dev_->knobs.writeStallMs > 0)
            Sleeper::get().sleepMs(dev_->knobs.writeStallMs);
        ++dev_->writes;
        dev_->readsAfterWrite = 0;
        if (dev_->knobs.goneAfterWrite)
            dev_->present = false;
        if (dev_->unit) {
            SimUnit &u = *dev_->unit;
            const std::optional<HidReport> answer = SimHidFront::receive(u, report, dev_->knobs);
            auto l = u.lock();
            // Example: at now 1000 with delayMs 20 and lateAnswer set, the answer is due at 1000 +
            // 20 + 3500 = 4520.
            const int64_t at = nowMs() + u.knobs.delayMs + (u.knobs.lateAnswer ? kLateAnswerMs : 0);
            // The stray report gets the same atMs but a lower seq than the answer, so it is read
            // first.
            if (u.knobs.strayReportBeforeAnswer)
                dev_->deliver(at, SimHidFront::strayReport(report[1]));
            if (answer)
                dev_->deliver(at, *answer);
        } else if (dev_->responder) {
            for (const auto &[delay, answer] : dev_->responder(report))
                dev_->deliver(nowMs() + delay, answer);
        }
        // The local copy of dev_ keeps the device alive, and the hook is called through a copy,
        // because the hook may unplug devices or replace onWrite.
        const std::shared_ptr<Device> keep = dev_; // the hook may unplug the device
        if (keep->bus_ && keep->bus_->onWrite) {
            auto hook = keep->bus_->onWrite;
            hook(*keep, report);
        }
        return 65;
    }

    int read(HidReport &report, int timeoutMs) override
    {
        ++dev_->reads;
        ++dev_->readsAfterWrite;
        if (!dev_->listed() || dev_->knobs.readFailsAtOnce)
            return Failed;
        const int64_t now = nowMs();
        const int64_t limit = now + std::max(timeoutMs, 0);
        const int every = dev_->knobs.strayEveryMs;
        // Example: with every 100, now 10000 and strayFrom_ 0, strayFrom_ becomes 3600, so a stray
        // is due at 3700 and is returned without any wait.
        if (every > 0) // like hidraw, a handle keeps at most 64 reports it has not read
            strayFrom_ = std::max(strayFrom_, now - 64 * int64_t(every));
        const int64_t strayAt = every > 0 ? strayFrom_ + every : INT64_MAX;
        const int64_t answerAt = queue_.empty() ? INT64_MAX : queue_.front().atMs;
        const int64_t at = std::min(strayAt, answerAt);
        // When nothing is due before the limit, the whole timeout passes before TimedOut; a
        // timeout of zero or less does not sleep at all.
        if (at > limit) {
            if (limit > now)
                Sleeper::get().sleepMs(int(limit - now));
            return TimedOut;
        }
        if (at > now)
            Sleeper::get().sleepMs(int(at - now));
        // On a tie the queued answer wins; a stray moves strayFrom_ on by one period.
        if (strayAt < answerAt) {
            strayFrom_ = strayAt;
            report = SimHidFront::strayReport(0);
        } else {
            report = queue_.front().report;
            queue_.pop_front();
        }
        return 65;
    }

    bool attributes(uint16_t &vendorId, uint16_t &productId) override
    {
        if (!dev_->listed())
            return false;
        vendorId = dev_->vendorId;
        productId = dev_->productId;
        return true;
    }

private:
    std::shared_ptr<Device> dev_;
    std::deque<Timed> queue_;
    int64_t strayFrom_;
};

bool FakeHidBackend::Device::listed() const
{
    if (!present)
        return false;
    const int64_t now = nowMs();
    // Listed only inside the window [listedFromMs, listedUntilMs).
    if (now < listedFromMs || now >= listedUntilMs)
        return false;
    if (!unit)
        return true;
    auto l = unit->lock();
    return !unit->knobs.unplugged;
}

bool FakeHidBackend::Device::forgotten() const
{
    return retired_ && handles_.empty() && (!present || nowMs() >= listedUntilMs);
}

void FakeHidBackend::Device::deliver(int64_t atMs, const HidReport &r)
{
    const Timed t{atMs, ++seq_, r};
    for (Handle *h : handles_)
        h->take(t);
    const int64_t now = nowMs();
    // Answers already due are dropped from upcoming_, so it holds only those a later handle could
    // still receive.
    std::erase_if(upcoming_, [now](const Timed &x) { return x.atMs <= now; });
    insertSorted(upcoming_, t);
}

FakeHidBackend::FakeHidBackend() { HidBackend::set(this); }

FakeHidBackend::~FakeHidBackend() { HidBackend::set(nullptr); }

void FakeHidBackend::forgetRetired()
{
    std::erase_if(devices_, [](const std::shared_ptr<Device> &d) { return d->forgotten(); });
}

FakeHidBackend::Device &FakeHidBackend::add(std::shared_ptr<Device> d)
{
    forgetRetired();
    int node = 0;
    // Only present devices hold a node. Example: with nodes 0 and 2 present, the new device gets
    // node 1 and "/dev/hidraw1".
    while (std::any_of(devices_.begin(), devices_.end(), [node](const auto &x) { return x->present && x->node_ == node; }))
        ++node;
    d->node_ = node;
    d->bus_ = this;
    d->path = QStringLiteral("/dev/hidraw%1").arg(node);
    devices_.push_back(d);
    return *d;
}

FakeHidBackend::Device &FakeHidBackend::plug(SimUnit &unit, uint16_t productId, uint16_t vendorId)
{
    auto d = std::make_shared<Device>();
    d->unit = &unit;
    d->productId = productId;
    d->vendorId = vendorId;
    return add(d);
}

FakeHidBackend::Device &FakeHidBackend::plugDevice(uint16_t vendorId, uint16_t productId)
{
    auto d = std::make_shared<Device>();
    d->productId = productId;
    d->vendorId = vendorId;
    return add(d);
}

void FakeHidBackend::unplug(Device &device) { device.present = false; }

void FakeHidBackend::retire(Device &device) { device.retired_ = true; }

int FakeHidBackend::openHandles() const
{
    int n = 0;
    for (const auto &d : devices_)
        n += d->openHandles();
    return n;
}

std::vector<HidDeviceInfo> FakeHidBackend::enumerate()
{
    ++enumerations_;
    if (onEnumerate) {
        // The hook runs from a copy so that it may reassign onEnumerate, and it runs before
        // forgetRetired() and the listing, so devices it plugs or unplugs count in this walk.
        auto hook = onEnumerate;
        hook(enumerations_);
    }
    forgetRetired();
    std::vector<const Device *> listed;
    for (const auto &d : devices_)
        if (d->listed())
            listed.push_back(d.get());
    std::sort(listed.begin(), listed.end(), [](const Device *a, const Device *b) { return a->node_ < b->node_; });
    std::vector<HidDeviceInfo> out;
    for (const Device *d : listed)
        for (int i = 0; i < entriesPerDevice; ++i)
            out.push_back({d->path, d->vendorId, d->productId});
    return out;
}

std::unique_ptr<HidDevice> FakeHidBackend::open(const QString &path)
{
    // The search runs newest first. A listed device whose cannotOpen knob is set yields nullptr,
    // and so does a path that matches no listed device.
    for (auto it = devices_.rbegin(); it != devices_.rend(); ++it)
        if ((*it)->listed() && (*it)->path == path)
            return (*it)->knobs.cannotOpen ? nullptr : std::make_unique<Handle>(*it);
    return nullptr;
}

#include "platform/EventPump.h"

#include <QCoreApplication>

namespace {
std::function<void()> &hook()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void EventPump::pump()
{
    if (hook()) {
        // Copy so the hook may replace itself while it runs.
        auto h = hook();
        h();
        return;
    }
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void EventPump::setHook(std::function<void()> h) { hook() = std::move(h); }

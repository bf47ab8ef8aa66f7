/*
 * Picks the lookup in use, the one given to set() or else the system resolver, and wraps it in a
 * blocking resolve with a time limit.
 */
#include "platform/HostLookup.h"

#include "platform/SystemHostLookup.h"

namespace {
HostLookup *&current()
{
    static HostLookup *p = nullptr;
    return p;
}
} // namespace

HostLookup &HostLookup::get()
{
    static SystemHostLookup system;
    return current() ? *current() : system;
}

void HostLookup::set(HostLookup *lookup) { current() = lookup; }

std::optional<QString> HostLookup::resolveWithin(const QString &name, int ms)
{
    const std::shared_ptr<Query> q = get().start(name);
    // A query that could not start, a wait that runs out, or an empty address all give nothing.
    if (!q || !q->wait(ms))
        return std::nullopt;
    const QString a = q->address();
    if (a.isEmpty())
        return std::nullopt;
    return a;
}

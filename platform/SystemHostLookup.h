#pragma once

#include "platform/HostLookup.h"

// HostLookup over the system resolver (getaddrinfo, IPv4 only), each lookup on
// a thread of its own. A lookup that the caller stops waiting for goes on to
// its end in the background; only its answer is dropped. A name asked while
// its lookup runs joins it; at most a few run at once, and a name asked while
// they all hang waits for a free place.
class SystemHostLookup : public HostLookup
{
public:
    std::shared_ptr<Query> start(const QString &name) override;
};

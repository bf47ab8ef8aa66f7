#pragma once

#include "devicelink/EthernetLink.h"

// Limits short enough for tests against the simulated unit on loopback, long
// enough that a loaded two-core machine still meets them.
inline void useTestLimits(EthernetLimits &m)
{
    m.httpPhaseMs = 2000;
    m.telnetQueryMs = 2000;
    m.telnetSetMs = 2000;
    m.connectChecks = 3000;
    m.greetingPolls = 2000;
    m.telnetRetrySleepMs = 20;
    m.sshTimeoutMs = 5000;
}

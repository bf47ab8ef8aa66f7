#pragma once

#include "sim/SimUnit.h"

// What the simulators on the command line print of the unit's traffic.
namespace SimConsole {

// The name a transport is shown under: "USB", "HTTP", "Telnet", "SSH", "search".
const char *transportName(SimTransport t);

// Prints what the unit received since the last call, one line each, and
// forgets it: the text as received, after its transport's name when
// `withTransport`, a control character shown as "?" so that none reaches
// the terminal. With `withArrival` each line starts with the arrival time in
// milliseconds on the monotonic clock and the report's opcode (-1 off USB).
void printReceived(SimUnit &unit, bool withTransport, bool withArrival = false);

} // namespace SimConsole

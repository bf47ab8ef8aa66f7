#pragma once

#include "sim/SimUnit.h"

#include <QByteArray>

// What the simulators on the command line print of the unit's traffic.
namespace SimConsole {

// The name a transport is shown under: "USB", "HTTP", "Telnet", "SSH", "search".
const char *transportName(SimTransport t);

// The line printed for one thing the unit received: a text command as
// received, a control character shown as "?" so that none reaches the
// terminal; a USB report that carries no text as its opcode and its bytes
// in hex from the opcode on, up to the last byte that is not zero ("op 3: 03
// 01 05"). After its transport's name when `withTransport`; with
// `withArrival` it starts with the arrival time in milliseconds on the
// monotonic clock and the report's opcode (-1 off USB), and a report without
// text is its bytes alone.
QByteArray line(const SimRecord &r, bool withTransport, bool withArrival = false);

// Prints what the unit received since the last call, one line each (line()),
// and forgets it.
void printReceived(SimUnit &unit, bool withTransport, bool withArrival = false);

} // namespace SimConsole

#pragma once

#include <functional>

// The program's one way to end from anywhere. The application installs a
// handler that closes the transports and ends the process at once; tests
// install one that records the request instead. Callers return their failure
// value right after end(), since a test handler comes back.
class ProgramExit
{
public:
    static void end();
    static void setHandler(std::function<void()> handler);
    // How many times end() has been asked for since the last reset (tests read it).
    static int requests();
    static void resetRequests();
};

#pragma once

#include <functional>

// The end of the process. The application's end of the program alone calls
// it, once it has closed the transports; the windows and the links reach that
// end through what they are handed, never this. The application installs a
// handler that ends the process at once; tests install one that records the
// request instead. Callers of the program's end return their failure value
// right after it, since a test handler comes back.
class ProgramExit
{
public:
    static void end();
    static void setHandler(std::function<void()> handler);
    // How many times end() has been asked for since the last reset (tests read it).
    static int requests();
    static void resetRequests();
};

#pragma once

#include <functional>

// Lets pending window events run in the middle of a long wait. Waiting loops
// call pump(); a test can put its own hook in place to run code at exactly
// those points.
class EventPump
{
public:
    static void pump();
    // nullptr restores QCoreApplication::processEvents.
    static void setHook(std::function<void()> hook);
};

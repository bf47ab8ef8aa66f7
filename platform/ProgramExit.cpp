/*
 * Counts every end request, then runs the installed handler or, when none is set, exits with
 * status 0.
 */
#include "platform/ProgramExit.h"

#include <cstdlib>

namespace {
std::function<void()> &handler()
{
    static std::function<void()> h;
    return h;
}
int &count()
{
    static int n = 0;
    return n;
}
} // namespace

void ProgramExit::end()
{
    ++count();
    if (handler()) {
        // The handler is copied before the call, so it stays alive even if it replaces itself
        // through setHandler().
        auto h = handler();
        h();
        return;
    }
    std::exit(0);
}

void ProgramExit::setHandler(std::function<void()> h) { handler() = std::move(h); }
int ProgramExit::requests() { return count(); }
void ProgramExit::resetRequests() { count() = 0; }

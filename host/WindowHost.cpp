#include "host/WindowHost.h"

#include <cstdlib>

namespace {
WindowHost *g_host = nullptr;
} // namespace

WindowHost &WindowHost::get()
{
    // The application installs itself before any window exists.
    if (!g_host)
        std::abort();
    return *g_host;
}

void WindowHost::set(WindowHost *host) { g_host = host; }

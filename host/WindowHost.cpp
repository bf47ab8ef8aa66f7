/*
 * Keeps the installed host in a file-local pointer and reaches other windows through casts. A
 * window found by kind, or one handed in, yields its interface only when its class implements it,
 * else nullptr.
 */
#include "host/WindowHost.h"

#include "host/MainWindowView.h"
#include "host/SequenceWindowSetup.h"
#include "host/StartWindowView.h"
#include "host/SwitchWindowPoll.h"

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

// Passing nullptr uninstalls the host, after which get() aborts.
void WindowHost::set(WindowHost *host) { g_host = host; }

MainWindowView *WindowHost::mainWindow() const { return dynamic_cast<MainWindowView *>(find(WindowKind::Form2)); }

StartWindowView *WindowHost::startWindow() const
{
    return dynamic_cast<StartWindowView *>(find(WindowKind::StartForm));
}

SwitchWindowPoll *WindowHost::switchPoll(QWidget *window) { return dynamic_cast<SwitchWindowPoll *>(window); }

SequenceWindowSetup *WindowHost::sequenceSetup(QWidget *window) { return dynamic_cast<SequenceWindowSetup *>(window); }

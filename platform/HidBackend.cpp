/*
 * Holds the backend given to set(); while none is set, get() uses one hidapi backend built on its
 * first use.
 */
#include "platform/HidBackend.h"

#include "platform/HidapiBackend.h"

namespace {
HidBackend *&current()
{
    static HidBackend *b = nullptr;
    return b;
}
} // namespace

HidBackend &HidBackend::get()
{
    if (current())
        return *current();
    static HidapiBackend real;
    return real;
}

void HidBackend::set(HidBackend *backend) { current() = backend; }

/*
 * Returns the environment last installed through set(), or else a NetEnvironmentSystem made on the
 * first call to get().
 */
#include "platform/NetEnvironment.h"

#include "platform/NetEnvironmentSystem.h"

namespace {
NetEnvironment *&current()
{
    static NetEnvironment *e = nullptr;
    return e;
}
} // namespace

NetEnvironment &NetEnvironment::get()
{
    static NetEnvironmentSystem system;
    return current() ? *current() : system;
}

void NetEnvironment::set(NetEnvironment *environment) { current() = environment; }

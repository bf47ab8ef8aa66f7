#pragma once

#include <QString>

#include <memory>
#include <optional>

// Looks up the IPv4 address of a host name without blocking the caller: a
// lookup is started, runs on its own, and is asked whether it has finished.
// A name server that never answers therefore costs the caller only the time
// it is willing to wait; the transports connect to the number found.
class HostLookup
{
public:
    class Query
    {
    public:
        virtual ~Query() = default;
        // True once the lookup has an answer (found or not).
        virtual bool done() const = 0;
        // Blocks up to `ms` for the answer; true when done.
        virtual bool wait(int ms) = 0;
        // The dotted address found; empty when the name has none (or not done).
        virtual QString address() const = 0;
    };

    virtual ~HostLookup() = default;
    // Starts the lookup of `name`. A dotted address is its own answer at once.
    virtual std::shared_ptr<Query> start(const QString &name) = 0;

    // Blocks up to `ms` for the address of `name`: the dotted address, or
    // nothing when the name has none or the time ran out.
    static std::optional<QString> resolveWithin(const QString &name, int ms);

    static HostLookup &get();
    // nullptr restores the system resolver.
    static void set(HostLookup *lookup);
};

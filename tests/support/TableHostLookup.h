#pragma once

#include "platform/Clock.h"
#include "platform/HostLookup.h"

#include <QMap>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

// HostLookup for tests: names answered from a table at once, after a while
// on the program's clock (a slow name server; a fake clock makes it fake
// time), or never (a name server that does not answer). Installs itself
// while it lives.
class TableHostLookup : public HostLookup
{
public:
    TableHostLookup() { HostLookup::set(this); }
    ~TableHostLookup() override { HostLookup::set(nullptr); }

    QMap<QString, QString> names; // name -> dotted address
    bool neverAnswers = false;
    int answerAfterMs = 0; // from the start of each lookup, on Clock::get(), to the nanosecond
    int started = 0;

    std::shared_ptr<Query> start(const QString &name) override
    {
        ++started;
        auto q = std::make_shared<Fixed>();
        q->answers = !neverAnswers;
        // Ready no earlier than answerAfterMs after the lookup began: on the
        // real clock whole milliseconds would let it answer up to one early.
        q->readyAtNs = Clock::get().nowNs() + int64_t(answerAfterMs) * 1000000;
        q->found = names.value(name);
        return q;
    }

private:
    struct Fixed : Query
    {
        bool answers = false;
        int64_t readyAtNs = 0;
        QString found;
        bool done() const override { return answers && Clock::get().nowNs() >= readyAtNs; }
        bool wait(int ms) override
        {
            if (!done() && ms > 0) {
                // Sleeps no longer than the answer takes on a real clock; a fake one moves on its own.
                const int64_t leftMs = answers ? (readyAtNs - Clock::get().nowNs() + 999999) / 1000000 : ms;
                std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp<int64_t>(leftMs, 1, ms)));
            }
            return done();
        }
        QString address() const override { return done() ? found : QString(); }
    };
};

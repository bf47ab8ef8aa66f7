#pragma once

#include "platform/HostLookup.h"

#include <QMap>

#include <chrono>
#include <memory>
#include <thread>

// HostLookup for tests: names answered from a table at once, or never (a
// name server that does not answer). Installs itself while it lives.
class TableHostLookup : public HostLookup
{
public:
    TableHostLookup() { HostLookup::set(this); }
    ~TableHostLookup() override { HostLookup::set(nullptr); }

    QMap<QString, QString> names; // name -> dotted address
    bool neverAnswers = false;
    int started = 0;

    std::shared_ptr<Query> start(const QString &name) override
    {
        ++started;
        auto q = std::make_shared<Fixed>();
        q->finished = !neverAnswers;
        q->found = names.value(name);
        return q;
    }

private:
    struct Fixed : Query
    {
        bool finished = false;
        QString found;
        bool done() const override { return finished; }
        bool wait(int ms) override
        {
            if (!finished && ms > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return finished;
        }
        QString address() const override { return finished ? found : QString(); }
    };
};

#include "maintenance/BootLoaderLink.h"

namespace {
// The read loop's bound is one overall deadline from the write on.
const HidExchange::Variant kRecord{BootLoaderLink::kAnswerMs, false, HidExchange::Rule::OnCompletion};
} // namespace

std::unique_ptr<BootLoaderLink> BootLoaderLink::open(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    auto link = std::make_unique<BootLoaderLink>();
    link->x_.WriteHandle = link->x_.openBoth(path);
    if (!link->x_.isOpen())
        return nullptr;
    return link;
}

uint8_t BootLoaderLink::sendRecord(const HidReport &report)
{
    HidReport io = report;
    if (!x_.exchange(io, kRecord))
        return 0;
    return io[2];
}

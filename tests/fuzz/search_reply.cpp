// Feeds arbitrary datagrams to the reader of the network search's replies.
#include "startup/SearchReply.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QHostAddress sender(QStringLiteral("127.0.0.1"));
    if (auto r = SearchReply::read(datagram, sender))
        (void)r->entryText();
    return 0;
}

// Feeds arbitrary reply texts to the number reader and the readers of the unit's Ethernet replies.
#include "devicelink/EthernetReplies.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"

#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString reply = Ansi::decode(data, int(size));
    (void)Numbers::leadingNumber(reply);
    // Every combination of the reader's rules (the places that read by them).
    for (int bits = 0; bits < 32; ++bits) {
        Numbers::Rules r;
        r.digitsOnly = bits & 1;
        r.octal = bits & 2;
        r.exponentD = bits & 4;
        r.commaAsPoint = bits & 8;
        r.whole = bits & 16;
        (void)Numbers::read(reply, r);
    }
    (void)EthernetReplies::int16Value(reply);
    (void)EthernetReplies::int32Value(reply);
    int16_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    (void)EthernetReplies::parts(reply, QLatin1Char('.'), {&a, &b, &c, &d});
    (void)EthernetReplies::parts(reply, QLatin1Char(':'), {&a, &b, &c, &d, &e, &f}, true);
    int16_t m[4], g[4], ip[4];
    (void)EthernetReplies::currentConfig(reply, {&ip[0], &ip[1], &ip[2], &ip[3]}, {&m[0], &m[1], &m[2], &m[3]},
                                         {&g[0], &g[1], &g[2], &g[3]});
    std::array<int32_t, 9> counters{};
    (void)EthernetReplies::counters(reply, counters);
    (void)EthernetReplies::chopLineEnds(reply, 2);
    return 0;
}

// Feeds arbitrary bytes to the sequence file reader, as both windows read it.
#include "sequence/SequenceFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QString title = SequenceFile::baseTitle();
    for (int columns : {0, 4, 7}) {
        if (auto c = SequenceFile::decode(bytes, title, columns)) {
            if (auto again = SequenceFile::encode(*c))
                (void)again->size();
        }
    }
    // The title check alone must not be the only way in: accept any title too.
    if (bytes.size() > 4) {
        const int n = uint8_t(bytes[2]) | uint8_t(bytes[3]) << 8;
        if (n >= 0 && n <= bytes.size() - 4)
            (void)SequenceFile::decode(bytes, QString::fromLatin1(bytes.mid(4, n)), 0, 3);
    }
    return 0;
}

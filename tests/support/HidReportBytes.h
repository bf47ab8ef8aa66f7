#pragma once

#include <QByteArray>

#include <vector>

// An output report as the program writes it, in the 65-byte view: byte 0 the
// report ID (0), `bytes` from byte 1 on, the rest 0.
inline QByteArray reportBytes(const std::vector<int> &bytes)
{
    QByteArray r(65, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        r[int(i) + 1] = char(bytes[i]);
    return r;
}

#pragma once

#include <QByteArray>
#include <initializer_list>
#include <vector>

// Intel HEX records for the firmware file tests.
inline QByteArray hexRecord(int type, int address, const QByteArray &data, int checksumDelta = 0)
{
    QByteArray bytes;
    bytes.append(char(data.size()));
    bytes.append(char(address >> 8));
    bytes.append(char(address & 0xFF));
    bytes.append(char(type));
    bytes.append(data);
    int sum = 0;
    for (char c : bytes)
        sum += uint8_t(c);
    bytes.append(char((0x100 - (sum & 0xFF) + checksumDelta) & 0xFF));
    return ':' + bytes.toHex().toUpper() + "\r\n";
}

// A ":" record of exactly these bytes and a right checksum, whatever they claim.
inline QByteArray rawRecord(std::initializer_list<int> bytes)
{
    QByteArray b;
    int sum = 0;
    for (int v : bytes) {
        b.append(char(v));
        sum += v;
    }
    b.append(char((0x100 - (sum & 0xFF)) & 0xFF));
    return ':' + b.toHex().toUpper() + "\r\n";
}

inline QByteArray eofRecord() { return QByteArrayLiteral(":00000001FF\r\n"); }

// `n` data records of 16 bytes, then the end-of-file record.
inline QByteArray hexFile(int n)
{
    QByteArray f;
    for (int i = 0; i < n; ++i) {
        QByteArray data(16, '\0');
        for (int k = 0; k < 16; ++k)
            data[k] = char(i * 16 + k);
        f += hexRecord(0, i * 16, data);
    }
    return f + eofRecord();
}

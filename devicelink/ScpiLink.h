#pragma once

#include <QString>
#include <cstdint>

// The one call through which any command text reaches a unit, whatever the
// transport. Windows hold a ScpiLink& where they may use either transport.
// USB: 1 answered, 0 failed (RetSTR unchanged), 99 command too long.
// Ethernet: always 0; the reply text tells the outcome.
class ScpiLink
{
public:
    virtual ~ScpiLink() = default;
    virtual int16_t Send_SCPI(const QString &SndSTR, QString &RetSTR) = 0;
};

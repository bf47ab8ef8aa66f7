#include "sim/SimUnit.h"

// The network-settings, port-mask, counter and unit commands the Ethernet operations send.
std::optional<QString> SimUnit::answerEthernetCommand(const QString &)
{
    return std::nullopt;
}

#pragma once

#include <cstdint>

// The values of the program state's TransportMode.
namespace TransportModes {
inline constexpr int16_t Demo = 0;
inline constexpr int16_t Usb = 1;
inline constexpr int16_t Ethernet = 3;
} // namespace TransportModes

// The values of EthProtocol and of an Ethernet link's PreferedProtocol.
namespace EthProtocols {
inline constexpr int16_t Http = 0;
inline constexpr int16_t Telnet = 1;
inline constexpr int16_t Ssh = 5;
} // namespace EthProtocols

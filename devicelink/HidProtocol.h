#pragma once

#include <cstdint>

// Opcodes (byte 1 of a report), item codes (byte 2) and the fixed guard bytes
// of the unit's HID protocol. The unit answers by echoing the opcode in byte 1.
namespace HidProtocol {

enum Opcode : uint8_t {
    // 0..4: connect that port of the SP4T switch to COM (0: none)
    GetSP4TState = 15,
    EepromWrite = 21,
    EepromRead = 22,
    ModelName = 40,
    SerialNumber = 41,
    TextCommand = 42,
    Firmware = 99,
    Reset = 100,
    SequenceStore = 204,
    SequenceRead = 205,
    NetworkStore = 250,
    NetworkRead = 251,
    MacAddress = 252,
    CurrentConfig = 253,
};

// Item codes of the sequence opcodes.
enum SequenceItem : uint8_t {
    SeqNoOfSteps = 0,
    SeqStep = 1,
    SeqDirection = 2,
    SeqContinuous = 3,
    SeqNoOfCycles = 4,
    SeqRun = 5,
};

// Item codes of the network-settings opcodes.
enum NetworkItem : uint8_t {
    NetIPAddress = 201,
    NetSubnetMask = 202,
    NetGateway = 203,
    NetHttpPort = 204,
    NetUsePassword = 205,
    NetPassword = 206,
    NetUseDhcp = 207,
    NetTelnetPort = 214,
    NetSshPort = 215,
    NetSshLoginName = 216,
    NetDhcpHostName = 217,
};

// A value of a two-byte field (the sequence's cycles and dwell, a port):
// anything outside is refused, not cut.
constexpr bool fits16(int32_t v) { return v >= 0 && v <= 0xFFFF; }

// EEPROM bytes the program touches.
constexpr uint8_t kEepromUnitAddress = 40;
constexpr uint8_t kEepromLastByte = 255;

// Byte 2 of every EEPROM write: the unit ignores a write without it.
constexpr uint8_t kEepromWriteGuard = 0xA5;
// Bytes 2..4 of a reset request; byte 5 = kBootLoaderGuard restarts into the boot loader.
constexpr uint8_t kResetGuard[3] = {0x52, 0x53, 0x54};
constexpr uint8_t kBootLoaderGuard = 0x42;

// The ID byte (byte 3 of the firmware answer) of the units whose firmware has
// the extended network settings (the DHCP host name) and takes the external
// updater; their firmware text carries "ID" and this number.
constexpr uint8_t kExtendedIdByte = 122;

} // namespace HidProtocol

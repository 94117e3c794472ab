#pragma once

#include <array>
#include <cstdint>

// The checksums of the two framings. Frames carry them low byte first.

// The lookup table of a most-significant-bit-first CRC-16 with this polynomial.
std::array<uint16_t, 256> MakeCrc16Table(uint16_t poly);

// CRC-16/XMODEM: polynomial 0x1021, initial 0, not reflected. LINK framing.
uint16_t Crc16Xmodem(const uint8_t* data, uint32_t count);

// CRC-16/MODBUS, bit by bit: initial 0xFFFF, reflected polynomial 0xA001.
// Register framing. A count of 0 or less gives 0xFFFF without reading data.
uint16_t Crc16Modbus(const uint8_t* data, int32_t count);

// The same value through the two published Modbus lookup tables; used by the
// interface box's channel pass-through.
uint16_t Crc16ModbusTable(const uint8_t* data, int32_t length);

// The published high-byte and low-byte Modbus tables.
const std::array<uint8_t, 256>& ModbusHighTable();
const std::array<uint8_t, 256>& ModbusLowTable();

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The device side's own view of the wire: checksums, report ids and the
// frames a device sends. Written apart from the program's frame code so that
// a fault there cannot hide itself by being mirrored here.

namespace sim {

using Bytes = std::vector<uint8_t>;

// CRC-16/XMODEM (poly 0x1021, init 0, not reflected), bit by bit.
uint16_t CrcXmodem(const uint8_t* data, size_t count);
// CRC-16/MODBUS (reflected poly 0xA001, init 0xFFFF), bit by bit.
uint16_t CrcModbus(const uint8_t* data, size_t count);

// Report id the program must use for an outgoing frame of this length.
uint8_t HostReportIdFor(size_t frameLength);
// Frame length the program reads for an incoming report id.
size_t HostReadLengthFor(uint8_t reportId);
// Report id a device uses to send a frame of this length; -1 when the
// program could not read a frame of exactly this length.
int DeviceReportIdFor(size_t frameLength);

// LINK addressing: the tail is the head with its hex digits swapped.
uint8_t TailFor(uint8_t head);

// LINK frames a device sends.
Bytes LinkShort(uint8_t head, uint8_t code);
// Block frame: head, code, n, index (low, high), data, CRC-16/XMODEM (low,
// high), tail.
Bytes LinkBlock(uint8_t head, uint8_t code, uint16_t index, const uint8_t* data, size_t n);

// Register-framed reply: 0x71 0x70 0x04, function, address (high, low), the
// body, CRC-16/MODBUS low byte first.
Bytes RegisterReply(uint8_t function, uint16_t address, const Bytes& body);
// Appends CRC-16/MODBUS (low byte first) over everything so far.
void AppendModbusCrc(Bytes& frame);
// Appends CRC-16/XMODEM (low byte first) over everything so far.
void AppendXmodemCrc(Bytes& frame);

// "D1 00 FF 1D"
std::string Hex(const uint8_t* data, size_t count);
std::string Hex(const Bytes& bytes);
// Parses "D1 00 ff 1d" (blanks optional) for tests; throws on bad input.
Bytes FromHex(const std::string& text);

} // namespace sim

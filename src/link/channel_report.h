#pragma once

#include "link/link_frames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The interface box's pass-through to the controller on one channel: a
// Modbus RTU request travels in one HID report of its own (report id 0x0A)
// and the reply comes back the same way. The controller is slave 1 and keeps
// four holding registers from address 0, big-endian: register 0 the colour
// (bits 5, 6, 7 of its low byte: red, green, blue), registers 1 and 2 carried
// through as they were read, register 3 the rotation (low byte 0 CW, 1 CCW).
// CRC-16/MODBUS goes low byte first.

inline constexpr uint8_t kChannelReportId = 0x0A;
inline constexpr uint8_t kChannelSlave = 1;
inline constexpr uint8_t kModbusReadHolding = 0x03;
inline constexpr uint8_t kModbusWriteMultiple = 0x10;
// The report carries the request from byte 1 and its length at byte 48, so
// both report lengths of the device must hold 49 bytes; a reply is taken
// only when exactly that many arrive.
inline constexpr int kChannelReportBytes = 49;
inline constexpr int kChannelLengthAt = 48;
inline constexpr int kChannelMaxRequest = 47;
inline constexpr int kChannelReplyBytes = 48; // the reply without its report id

using ChannelReply = std::array<uint8_t, kChannelReplyBytes>;

// What a channel read delivered.
struct ChannelRegisters {
    bool red = false;
    bool green = false;
    bool blue = false;
    // Registers 1 and 2 (high, low, high, low), written back unchanged.
    std::array<uint8_t, 4> carried{};
    // The low byte of register 3: 0 CW, 1 CCW, anything else neither.
    uint8_t rotation = 0;
};

// 01 03 00 00 00 04 and the CRC: registers 0 to 3.
Bytes ChannelReadRequest();

// Register 0's low byte as a write sets it: bit 2 always, then the colours.
uint8_t ChannelColourByte(bool red, bool green, bool blue);

// 01 10 00 00 00 04 08, register 0 (00, colour), the carried registers,
// register 3 (00, rotation), the CRC over the 15 bytes before it.
Bytes ChannelWriteRequest(uint8_t colour, std::span<const uint8_t, 4> carried, uint8_t rotation);

// The output report of a request: report id 0x0A, the request from byte 1,
// its length at byte 48, zeros up to outputLength. None when the request is
// empty or longer than 47 bytes, or the report cannot hold byte 48.
std::optional<Bytes> ChannelReport(std::span<const uint8_t> request, int outputLength);

// Why a reply is not what the request asked for.
enum class ChannelReplyFault {
    None,
    OtherSlave,    // byte 0 is not slave 1
    Exception,     // function with bit 7 set: the controller refused
    OtherFunction, // a reply to another request
    WrongLength,   // the byte count (read) or the echoed range (write) is not ours
    BadCrc,
};

// The reply to ChannelReadRequest: slave 1, function 3, 8 data bytes and a
// matching CRC; the registers on success.
ChannelReplyFault CheckChannelReadReply(const ChannelReply& reply);
ChannelRegisters DecodeChannelRegisters(const ChannelReply& reply);

// The reply to ChannelWriteRequest: slave 1, function 0x10 echoing start 0
// and quantity 4, and a matching CRC.
ChannelReplyFault CheckChannelWriteReply(const ChannelReply& reply);

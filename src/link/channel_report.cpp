/*
 * Builds the Modbus RTU frames sent to the controller through the interface box and checks the
 * replies. Each request gets its CRC appended last, and ChannelReport wraps it in one output
 * report. A 48-byte reply goes through the matching Check function before DecodeChannelRegisters
 * reads it, and a write needs the carried bytes from an earlier read.
 */
#include "link/channel_report.h"

#include "link/crc_functions.h"

#include <algorithm>

namespace {

constexpr uint8_t kRegisterCount = 4;
constexpr uint8_t kRegisterBytes = 2 * kRegisterCount;
constexpr uint8_t kExceptionBit = 0x80;
// Bit 2 of register 0 is always written set; the colours sit above it.
constexpr uint8_t kColourBase = 0x04;
constexpr uint8_t kRedBit = 0x20;
constexpr uint8_t kGreenBit = 0x40;
constexpr uint8_t kBlueBit = 0x80;

// The CRC covers every byte already in the frame, so it must be appended after the last field, low
// byte first.
void AppendCrc(Bytes& frame)
{
    const uint16_t crc = Crc16ModbusTable(frame.data(), static_cast<int32_t>(frame.size()));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
}

// The CRC of the first n bytes sits in bytes n and n + 1.
bool CrcFits(const ChannelReply& reply, int n)
{
    const uint16_t crc = Crc16ModbusTable(reply.data(), n);
    return reply[static_cast<std::size_t>(n)] == (crc & 0xFF) && reply[static_cast<std::size_t>(n + 1)] == (crc >> 8);
}

ChannelReplyFault CheckHead(const ChannelReply& reply, uint8_t function)
{
    if (reply[0] != kChannelSlave)
        return ChannelReplyFault::OtherSlave;
    // This is tested before the plain function match: a refused read arrives as 0x83, which
    // differs from 3 and would otherwise count as another function.
    if (reply[1] == (function | kExceptionBit))
        return ChannelReplyFault::Exception;
    if (reply[1] != function)
        return ChannelReplyFault::OtherFunction;
    return ChannelReplyFault::None;
}

} // namespace

Bytes ChannelReadRequest()
{
    Bytes frame{kChannelSlave, kModbusReadHolding, 0x00, 0x00, 0x00, kRegisterCount};
    AppendCrc(frame);
    return frame;
}

uint8_t ChannelColourByte(bool red, bool green, bool blue)
{
    // Red and blue give 0x04 | 0x20 | 0x80 = 0xA4; no colour still gives 0x04.
    return static_cast<uint8_t>(kColourBase | (red ? kRedBit : 0) | (green ? kGreenBit : 0) | (blue ? kBlueBit : 0));
}

Bytes ChannelWriteRequest(uint8_t colour, std::span<const uint8_t, 4> carried, uint8_t rotation)
{
    Bytes frame{kChannelSlave, kModbusWriteMultiple, 0x00, 0x00, 0x00, kRegisterCount, kRegisterBytes, 0x00, colour,
                carried[0], carried[1], carried[2], carried[3], 0x00, rotation};
    AppendCrc(frame);
    return frame;
}

std::optional<Bytes> ChannelReport(std::span<const uint8_t> request, int outputLength)
{
    if (request.empty() || request.size() > static_cast<std::size_t>(kChannelMaxRequest)
        || outputLength < kChannelReportBytes)
        return std::nullopt;
    // The zero fill leaves every byte between the request and byte 48 at zero. The size checks
    // keep the request within bytes 1..47, so it never reaches the length byte: a 17-byte write
    // request fills bytes 1..17, and byte 48 holds 17.
    Bytes report(static_cast<std::size_t>(outputLength), 0);
    report[0] = kChannelReportId;
    std::copy(request.begin(), request.end(), report.begin() + 1);
    report[kChannelLengthAt] = static_cast<uint8_t>(request.size());
    return report;
}

ChannelReplyFault CheckChannelReadReply(const ChannelReply& reply)
{
    if (const ChannelReplyFault head = CheckHead(reply, kModbusReadHolding); head != ChannelReplyFault::None)
        return head;
    if (reply[2] != kRegisterBytes)
        return ChannelReplyFault::WrongLength;
    // Three head bytes and eight data bytes make 11, so the CRC sits in bytes 11 and 12 of the 48.
    return CrcFits(reply, 3 + kRegisterBytes) ? ChannelReplyFault::None : ChannelReplyFault::BadCrc;
}

ChannelRegisters DecodeChannelRegisters(const ChannelReply& reply)
{
    ChannelRegisters r;
    // Register 0's low byte is reply[4], and bytes 5..8 are registers 1 and 2. reply[9], register
    // 3's high byte, is skipped, and bit 2 of the colour is not kept.
    const uint8_t colour = reply[4];
    r.red = (colour & kRedBit) != 0;
    r.green = (colour & kGreenBit) != 0;
    r.blue = (colour & kBlueBit) != 0;
    std::copy_n(reply.begin() + 5, r.carried.size(), r.carried.begin());
    r.rotation = reply[10];
    return r;
}

ChannelReplyFault CheckChannelWriteReply(const ChannelReply& reply)
{
    if (const ChannelReplyFault head = CheckHead(reply, kModbusWriteMultiple); head != ChannelReplyFault::None)
        return head;
    if (reply[2] != 0 || reply[3] != 0 || reply[4] != 0 || reply[5] != kRegisterCount)
        return ChannelReplyFault::WrongLength;
    return CrcFits(reply, 6) ? ChannelReplyFault::None : ChannelReplyFault::BadCrc;
}

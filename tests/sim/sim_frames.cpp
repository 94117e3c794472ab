/*
 * Device-side wire helpers: two bitwise CRC-16s, fixed tables between frame lengths and report
 * ids, builders for LINK and register-framed device frames, and hex text for notes and tests. The
 * builders append their checksum through AppendXmodemCrc or AppendModbusCrc, so it covers every
 * byte before it.
 */
#include "sim/sim_frames.h"

#include <algorithm>
#include <stdexcept>

namespace sim {

uint16_t CrcXmodem(const uint8_t* data, size_t count)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        // Each byte enters the high half and bits leave at the top, most significant first.
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

uint16_t CrcModbus(const uint8_t* data, size_t count)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < count; ++i) {
        // Each byte enters the low half and bits leave at the bottom, least significant first.
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

uint8_t HostReportIdFor(size_t frameLength)
{
    switch (frameLength) {
    case 4: return 1;
    case 8: return 2;
    case 9: return 3;
    case 10: return 10;
    case 12: return 11;
    case 24: return 4;
    case 26: return 24;
    case 27: return 12;
    case 31: return 14;
    case 32: return 23;
    case 47: return 13;
    case 62: return 254;
    // Lengths not listed get the same id as 24.
    default: return 4;
    }
}

size_t HostReadLengthFor(uint8_t reportId)
{
    switch (reportId) {
    // Ids 1 to 4 and 5 to 8 read the same lengths in pairs; unlisted ids read 48.
    case 1: case 5: return 4;
    case 2: case 6: return 8;
    case 3: case 7: return 9;
    case 4: case 8: return 24;
    case 15: return 10;
    case 16: return 11;
    case 17: return 12;
    case 18: return 32;
    case 19: return 41;
    case 20: return 42;
    case 21: return 26;
    case 22: return 58;
    case 255: return 62;
    default: return 48;
    }
}

int DeviceReportIdFor(size_t frameLength)
{
    switch (frameLength) {
    case 4: return 1;
    case 8: return 2;
    case 9: return 3;
    case 24: return 4;
    case 10: return 15;
    case 11: return 16;
    case 12: return 17;
    case 32: return 18;
    case 41: return 19;
    case 42: return 20;
    case 26: return 21;
    case 58: return 22;
    case 62: return 255;
    // Id 9 is not listed in HostReadLengthFor, whose default of 48 still matches; lengths not
    // listed give -1.
    case 48: return 9;
    default: return -1;
    }
}

uint8_t TailFor(uint8_t head)
{
    // Swaps the nibbles: head 0xD1 gives tail 0x1D.
    return static_cast<uint8_t>((head << 4) | (head >> 4));
}

Bytes LinkShort(uint8_t head, uint8_t code)
{
    // The code is followed by its complement, e.g. head 0xD1, code 0 gives D1 00 FF 1D.
    return {head, code, static_cast<uint8_t>(code ^ 0xFF), TailFor(head)};
}

void AppendXmodemCrc(Bytes& frame)
{
    const uint16_t crc = CrcXmodem(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
}

void AppendModbusCrc(Bytes& frame)
{
    const uint16_t crc = CrcModbus(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
}

Bytes LinkBlock(uint8_t head, uint8_t code, uint16_t index, const uint8_t* data, size_t n)
{
    // A block is 5 + n bytes before its checksum and tail, so 16 data bytes make a 24-byte frame.
    Bytes frame(5 + n);
    frame[0] = head;
    frame[1] = code;
    frame[2] = static_cast<uint8_t>(n);
    frame[3] = static_cast<uint8_t>(index & 0xFF);
    // The index goes low byte first, unlike the register reply's big-endian address.
    frame[4] = static_cast<uint8_t>(index >> 8);
    std::copy_n(data, n, frame.begin() + 5);
    AppendXmodemCrc(frame);
    frame.push_back(TailFor(head));
    return frame;
}

Bytes RegisterReply(uint8_t function, uint16_t address, const Bytes& body)
{
    Bytes frame(6 + body.size());
    frame[0] = 0x71;
    frame[1] = 0x70;
    frame[2] = 0x04;
    frame[3] = function;
    frame[4] = static_cast<uint8_t>(address >> 8);
    frame[5] = static_cast<uint8_t>(address & 0xFF);
    std::copy(body.begin(), body.end(), frame.begin() + 6);
    AppendModbusCrc(frame);
    return frame;
}

std::string Hex(const uint8_t* data, size_t count)
{
    // Upper-case digits separated by single spaces; a count of zero gives an empty string.
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        if (i)
            text += ' ';
        text += digits[data[i] >> 4];
        text += digits[data[i] & 0x0F];
    }
    return text;
}

std::string Hex(const Bytes& bytes)
{
    return Hex(bytes.data(), bytes.size());
}

Bytes FromHex(const std::string& text)
{
    Bytes out;
    int pending = -1;
    // Spaces are skipped anywhere, even between the two digits of one byte, so "D 1" parses as D1.
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c == ' ')
            continue;
        else
            throw std::invalid_argument("not a hex text: " + text);
        if (pending < 0) {
            pending = v;
        } else {
            out.push_back(static_cast<uint8_t>(pending * 16 + v));
            pending = -1;
        }
    }
    if (pending >= 0)
        throw std::invalid_argument("odd hex digit count: " + text);
    return out;
}

} // namespace sim

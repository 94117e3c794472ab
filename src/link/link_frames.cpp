/*
 * Builds and checks the byte frames of the two wire formats. LINK frames are a head byte, the
 * command code, a payload and a tail byte, with a Crc16Xmodem checksum placed low byte first
 * before the tail. Register frames start with a fixed four-byte prefix ending in a function code,
 * carry big-endian addresses and counts, and end with a Crc16Modbus checksum, also low byte first.
 * Request builders pair each command code with the reply state that RegisterAckFor and
 * RegisterBlockAckFor later use to judge the answer.
 */
#include "link/link_frames.h"

#include "link/crc_functions.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxBlockData = 16;
constexpr std::size_t kMaxChunkData = 32;

void PutLowFirst(Bytes& frame, uint16_t value)
{
    frame.push_back(static_cast<uint8_t>(value & 0xFF));
    frame.push_back(static_cast<uint8_t>(value >> 8));
}

void PutBigEndian(Bytes& frame, uint16_t value)
{
    frame.push_back(static_cast<uint8_t>(value >> 8));
    frame.push_back(static_cast<uint8_t>(value & 0xFF));
}

// The checksum covers every byte already in the frame, so it is appended after the payload and
// before the tail alone.
void AppendXmodem(Bytes& frame) { PutLowFirst(frame, Crc16Xmodem(frame.data(), static_cast<uint32_t>(frame.size()))); }

void AppendModbus(Bytes& frame) { PutLowFirst(frame, Crc16Modbus(frame.data(), static_cast<int32_t>(frame.size()))); }

Bytes RegisterPrefix(uint8_t function) { return {0x70, kRegisterReplyHead, 0x04, function}; }

Bytes FirmwareChunkControl(uint16_t k, uint16_t n, uint8_t last)
{
    Bytes frame = RegisterPrefix(kFirmwareChunkControl);
    PutBigEndian(frame, k);
    PutBigEndian(frame, n);
    frame.push_back(0x00);
    frame.push_back(last);
    AppendModbus(frame);
    return frame;
}

} // namespace

LinkForm LinkFormFor(uint8_t code, std::string_view controller)
{
    switch (code) {
    case cmdHandshake:
    case cmdHandshakeReply:
    case cmdAck:
    case cmdNak:
    case cmdRelease: return LinkForm::Short;
    case cmdReadSettings:
    case cmdFactoryDefaults:
        // The first airplane controllers take the general form here.
        return controller == "AIRPLANE" || controller == "AIRPLANE_PID" ? LinkForm::General : LinkForm::Mode;
    default: return LinkForm::General;
    }
}

// Four bytes; the third is the code's complement, so code 0x12 gives 0x12 0x12^0xFF = 0xED.
Bytes LinkShortFrame(uint8_t head, uint8_t code, uint8_t tail) { return {head, code, static_cast<uint8_t>(code ^ 0xFF), tail}; }

Bytes LinkModeFrame(uint8_t head, uint8_t code, uint8_t mode, uint8_t tail)
{
    // Nine bytes: head, code, 1, 0, 0, mode, two checksum bytes and the tail.
    Bytes frame{head, code, 1, 0, 0, mode};
    AppendXmodem(frame);
    frame.push_back(tail);
    return frame;
}

Bytes LinkGeneralFrame(uint8_t head, uint8_t code, uint8_t sub, uint8_t argument, uint8_t tail)
{
    // Eight bytes: head, code, 0, sub, argument, two checksum bytes and the tail.
    Bytes frame{head, code, 0, sub, argument};
    AppendXmodem(frame);
    frame.push_back(tail);
    return frame;
}

Bytes LinkBlockFrame(uint8_t head, uint8_t code, uint16_t index, std::span<const uint8_t> data, uint8_t tail)
{
    // At most 16 data bytes go out and the rest of the span is dropped; n data bytes make a frame
    // of 8 + n bytes, the length ParseLinkBlock checks for.
    data = data.first(std::min(data.size(), kMaxBlockData));
    Bytes frame{head, code, static_cast<uint8_t>(data.size())};
    PutLowFirst(frame, index);
    frame.insert(frame.end(), data.begin(), data.end());
    AppendXmodem(frame);
    frame.push_back(tail);
    return frame;
}

bool IsShortReply(const ReceivedFrame& frame, uint8_t head, uint8_t code, uint8_t tail)
{
    return frame.length >= 4 && frame[0] == head && frame[1] == code && frame[2] == static_cast<uint8_t>(code ^ 0xFF) &&
           frame[3] == tail;
}

bool IsPresenceFrame(const ReceivedFrame& frame, uint8_t head, uint8_t code, uint8_t tail)
{
    // Only the length, head, code and the tail at byte 23 are checked; there is no checksum.
    return frame.length >= 24 && frame[0] == head && frame[1] == code && frame[23] == tail;
}

std::array<bool, 8> PresenceChannels(const ReceivedFrame& frame)
{
    std::array<bool, 8> present{};
    // The channel flags are bytes 5 to 12; any nonzero byte marks that channel present.
    for (int c = 0; c < 8; ++c)
        present[static_cast<std::size_t>(c)] = frame[5 + c] != 0;
    return present;
}

std::optional<LinkBlock> ParseLinkBlock(const ReceivedFrame& frame, uint8_t head, uint8_t code, uint8_t tail)
{
    const int n = frame[2];
    if (frame[0] != head || frame[1] != code || n > static_cast<int>(kMaxBlockData) || 8 + n > frame.length)
        return std::nullopt;
    // The checksum covers the five header bytes and the n data bytes: with 16 data bytes it spans
    // bytes 0 to 20, the checksum is at 21 and 22 and the tail at 23.
    const uint16_t crc = Crc16Xmodem(frame.bytes.data(), static_cast<uint32_t>(5 + n));
    if (frame[5 + n] != (crc & 0xFF) || frame[6 + n] != (crc >> 8) || frame[7 + n] != tail)
        return std::nullopt;
    // The block index is read low byte first, matching LinkBlockFrame.
    return LinkBlock{static_cast<uint16_t>(frame[3] | frame[4] << 8), frame.View().subspan(5, static_cast<std::size_t>(n))};
}

Bytes RegisterFrame(uint8_t function, uint16_t address, uint16_t data)
{
    // Ten bytes: prefix, address, data and checksum, the same length as RegisterPlaceholderFrame.
    Bytes frame = RegisterPrefix(function);
    PutBigEndian(frame, address);
    PutBigEndian(frame, data);
    AppendModbus(frame);
    return frame;
}

Bytes RegisterPlaceholderFrame() { return Bytes(10, 0); }

std::optional<RegisterRequest> RegisterRequestFor(uint8_t code, int32_t registerOffset, int modeIndex)
{
    // The offset applies only to the device-info and settings addresses; the sum wraps in 16 bits.
    const auto at = [registerOffset](uint16_t base) { return static_cast<uint16_t>(base + registerOffset); };
    switch (code) {
    case cmdHandshake: return RegisterRequest{kRegisterRead, 0x2C24, 0x0001, ReplyState::Handshake};
    case cmdRelease: return RegisterRequest{kRegisterWriteSingle, 0x2B02, 0x5500, ReplyState::Release};
    case cmdDeviceInfo: return RegisterRequest{kRegisterRead, at(0x2C25), 0x0010, ReplyState::DeviceInfoRead};
    case cmdReadSettings: return RegisterRequest{kRegisterRead, at(0x3138), 0x0010, ReplyState::SettingsRead};
    case cmdFactoryDefaults: return RegisterRequest{kRegisterWriteSingle, 0x2B01, 0x5500, ReplyState::FactoryDefaults};
    case cmdSetMode:
        // The mode index goes into the high byte: index 3 sends 0x0300.
        return RegisterRequest{kRegisterWriteSingle, 0x2B03, static_cast<uint16_t>((modeIndex & 0xFF) << 8),
                               ReplyState::SetMode};
    default: return std::nullopt;
    }
}

Bytes RegisterSettingsChunk(uint16_t address, std::span<const uint8_t> data)
{
    data = data.first(std::min(data.size(), kMaxChunkData));
    // 32 data bytes give 16 registers and a 47-byte frame: prefix 4, address and count twice 8,
    // byte count 1, data 32, checksum 2.
    const auto registers = static_cast<uint16_t>(data.size() / 2);
    Bytes frame = RegisterPrefix(kRegisterWriteMulti);
    for (int twice = 0; twice < 2; ++twice) {
        PutBigEndian(frame, address);
        PutBigEndian(frame, registers);
    }
    frame.push_back(static_cast<uint8_t>(data.size()));
    frame.insert(frame.end(), data.begin(), data.end());
    AppendModbus(frame);
    return frame;
}

Bytes FirmwareStartFrame() { return RegisterFrame(kRegisterWriteSingle, 0x2AF8, 0x5500); }

// Header and trailer of chunk k of n differ only in the final flag byte, 0 and 1.
Bytes FirmwareChunkHeader(uint16_t k, uint16_t n) { return FirmwareChunkControl(k, n, 0x00); }

Bytes FirmwareChunkTrailer(uint16_t k, uint16_t n) { return FirmwareChunkControl(k, n, 0x01); }

Bytes FirmwareChunkData(uint16_t k, std::span<const uint8_t> chunk)
{
    Bytes frame = RegisterPrefix(kFirmwareChunkData);
    PutBigEndian(frame, k);
    PutBigEndian(frame, static_cast<uint16_t>(chunk.size()));
    frame.insert(frame.end(), chunk.begin(), chunk.end());
    AppendModbus(frame);
    return frame;
}

Bytes FirmwareFinalFrame(std::span<const uint8_t, 16> last16)
{
    Bytes frame = RegisterPrefix(kRegisterWriteRange);
    PutBigEndian(frame, 0x2AF9);
    // The 16 bytes are written as eight 16-bit registers starting at 0x2AF9.
    PutBigEndian(frame, 0x0008); // registers
    frame.push_back(static_cast<uint8_t>(last16.size())); // bytes
    frame.insert(frame.end(), last16.begin(), last16.end());
    AppendModbus(frame);
    return frame;
}

std::optional<std::span<const uint8_t>> RegisterReadData(const ReceivedFrame& frame)
{
    // Bytes 7..38 plus the two checksum bytes behind them.
    if (frame.length < 41)
        return std::nullopt;
    return frame.View().subspan(7, 32);
}

bool IsRegisterHandshakeReply(const ReceivedFrame& frame)
{
    // Matches a read reply for register 0x2C24, the address the cmdHandshake request reads.
    return frame[3] == kRegisterRead && frame[4] == 0x2C && frame[5] == 0x24;
}

AckResult RegisterAckFor(ReplyState state, const ReceivedFrame& frame)
{
    // Byte 3 of a register reply echoes the function code; a match counts as the acknowledge.
    const auto echoes = [&frame](uint8_t function) {
        return frame[3] == function ? AckResult::Expected : AckResult::OtherReply;
    };
    switch (state) {
    case ReplyState::FactoryDefaults:
    case ReplyState::FirmwareStart: return echoes(kRegisterWriteSingle);
    case ReplyState::FirmwareChunkHeader: return echoes(kFirmwareChunkControl);
    case ReplyState::FirmwareFinal: return echoes(kRegisterWriteRange);
    // Other states, including the handshake and the settings and device-info reads, give NoReply,
    // which makes RegisterAckResult wait out the read time.
    default: return AckResult::NoReply;
    }
}

AckResult RegisterBlockAckFor(ReplyState state, const ReceivedFrame& frame)
{
    if (state == ReplyState::SettingsChunk && frame[3] == kRegisterWriteMulti)
        return AckResult::Expected;
    // Status 10 accepts the chunk and 11 or 14 asks for a restart; any other status, or a trailer
    // reply with another function, is OtherReply.
    if (state == ReplyState::FirmwareChunkTrailer && frame[3] == kFirmwareChunkControl) {
        // Byte 9 is the device's status of the chunk.
        if (frame[9] == 10)
            return AckResult::Expected;
        if (frame[9] == 11 || frame[9] == 14)
            return AckResult::RestartRequested;
    }
    return AckResult::OtherReply;
}

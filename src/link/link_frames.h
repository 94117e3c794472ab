#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Frames of the two framings the devices speak, built and recognised without
// any device: the LINK framing (address pair head/tail, CRC-16/XMODEM) and the
// register framing (Modbus-like requests, CRC-16/MODBUS). Checksums go low
// byte first in both.

using Bytes = std::vector<uint8_t>;

// The command set; the code is the LINK command byte and selects the
// register request.
enum LinkCommand : uint8_t {
    cmdHandshake = 0,
    cmdHandshakeReply = 1,
    cmdAck = 2,
    cmdNak = 3,
    cmdFirmwarePart2 = 4,
    cmdRelease = 5,
    cmdDeviceInfo = 7,
    cmdWriteSettings = 8,
    cmdReadSettings = 9,
    cmdFactoryDefaults = 10,
    cmdFirmwarePart1 = 12,
    cmdRecorderStream = 14,
    cmdSetMode = 15,
    cmdChannelPresence = 17,
    cmdChannelSelect = 18,
    cmdBoxMode = 21,
};

// Register-framed replies begin with this byte; requests with 0x70 0x71 0x04.
inline constexpr uint8_t kRegisterReplyHead = 0x71;
inline constexpr uint8_t kRegisterException = 0x83;
inline constexpr uint8_t kRegisterWriteMulti = 0x17;

// A frame as received: at most 62 bytes. Bytes past its length read as 0, so
// a recogniser may look at any fixed place without running off the frame.
struct ReceivedFrame {
    std::array<uint8_t, 64> bytes{};
    int length = 0;
    uint8_t operator[](int i) const { return i >= 0 && i < length ? bytes[static_cast<std::size_t>(i)] : 0; }
    std::span<const uint8_t> View() const { return {bytes.data(), static_cast<std::size_t>(length)}; }
};

// ---- LINK framing ------------------------------------------------------

enum class LinkForm { Short, Mode, General };

// Which form a single command takes: codes 0, 1, 2, 3 and 5 the short form,
// 9 and 10 the mode form except for the controllers "AIRPLANE" and
// "AIRPLANE_PID", everything else the general form.
LinkForm LinkFormFor(uint8_t code, std::string_view controller);

// head, code, code XOR 0xFF, tail.
Bytes LinkShortFrame(uint8_t head, uint8_t code, uint8_t tail);
// head, code, 1, 0, 0, mode, CRC, tail.
Bytes LinkModeFrame(uint8_t head, uint8_t code, uint8_t mode, uint8_t tail);
// head, code, 0, sub, argument, CRC, tail. The general form has sub 0 and the
// scan flag as argument; the interface box's select form uses both.
Bytes LinkGeneralFrame(uint8_t head, uint8_t code, uint8_t sub, uint8_t argument, uint8_t tail);

// A block: head, code, n, index (low byte first), n data bytes, CRC over all
// before it, tail. n is at most 16.
Bytes LinkBlockFrame(uint8_t head, uint8_t code, uint16_t index, std::span<const uint8_t> data, uint8_t tail);

// The reply [head, code, code XOR 0xFF, tail].
bool IsShortReply(const ReceivedFrame& frame, uint8_t head, uint8_t code, uint8_t tail);

// The interface box's presence frame: head, code, ..., tail at byte 23; bytes
// 5 to 12 are channels 1 to 8.
bool IsPresenceFrame(const ReceivedFrame& frame, uint8_t head, uint8_t code, uint8_t tail);
std::array<bool, 8> PresenceChannels(const ReceivedFrame& frame);

struct LinkBlock {
    uint16_t index = 0;
    std::span<const uint8_t> data; // into the frame
};
// A well-formed block of this code: n <= 16, the whole block inside the
// frame, checksum right, tail after it.
std::optional<LinkBlock> ParseLinkBlock(const ReceivedFrame& frame, uint8_t head, uint8_t code, uint8_t tail);

// ---- register framing ---------------------------------------------------

// 0x70, 0x71, 0x04, function, address, data (big-endian), CRC.
Bytes RegisterFrame(uint8_t function, uint16_t address, uint16_t data);

// Commands without a register request of their own go as ten zero bytes.
Bytes RegisterPlaceholderFrame();

struct RegisterRequest {
    uint8_t function = 0;
    uint16_t address = 0;
    uint16_t data = 0;
    int32_t replyState = 0; // the reply the next acknowledge wait accepts
};
// The register request of a command; none for codes sent as placeholder.
// registerOffset moves the reads of device information and settings;
// modeIndex is the stored mode a set-mode request carries.
std::optional<RegisterRequest> RegisterRequestFor(uint8_t code, int32_t registerOffset, int modeIndex);

// A settings write chunk of n <= 32 bytes at register address: function 0x17
// with the address and register count twice, n, the data, CRC.
Bytes RegisterSettingsChunk(uint16_t address, std::span<const uint8_t> data);

// Firmware transfer in the register framing; k is the chunk number, the
// image length per chunk is n (both big-endian in the frames).
Bytes FirmwareStartFrame();
Bytes FirmwareChunkHeader(uint16_t k, uint16_t n);
Bytes FirmwareChunkData(uint16_t k, std::span<const uint8_t> chunk);
Bytes FirmwareChunkTrailer(uint16_t k, uint16_t n);
// Writes the last 16 bytes of the image to the 8 registers from 0x2AF9.
Bytes FirmwareFinalFrame(std::span<const uint8_t, 16> last16);

inline bool IsRegisterReply(const ReceivedFrame& frame) { return frame[0] == kRegisterReplyHead; }
inline uint16_t RegisterReplyAddress(const ReceivedFrame& frame)
{
    return static_cast<uint16_t>(frame[4] << 8 | frame[5]);
}
// The 32 data bytes of a read reply (bytes 7 to 38); none when the frame is
// too short to hold them before its checksum.
std::optional<std::span<const uint8_t>> RegisterReadData(const ReceivedFrame& frame);

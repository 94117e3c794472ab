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

// Function bytes of the register framing (byte 3 of a request and of its reply).
inline constexpr uint8_t kRegisterRead = 0x03;
inline constexpr uint8_t kRegisterWriteSingle = 0x06;  // one register: commands, firmware start
inline constexpr uint8_t kRegisterWriteRange = 0x10;   // consecutive registers: the firmware's last 16 bytes
inline constexpr uint8_t kRegisterWriteMulti = 0x17;   // settings chunks
inline constexpr uint8_t kFirmwareChunkControl = 0x41; // header and trailer of a firmware chunk
inline constexpr uint8_t kFirmwareChunkData = 0x42;
inline constexpr uint8_t kRegisterException = 0x83;    // the device refused the request
inline constexpr uint8_t kRegisterExceptionBit = 0x80;  // set in the echoed function of every refusal

// Which register-framed reply the next acknowledge wait accepts, named after
// the request that set it. Numbered, so that a state printed as a number in
// a trace or a failed test can be found here.
enum class ReplyState : int32_t {
    Handshake = 0,             // the handshake reply (function 0x03 at 0x2C24)
    FactoryDefaults = 1,       // function 0x06
    Release = 2,               // nothing awaited
    SetMode = 3,               // nothing awaited
    DeviceInfoRead = 4,        // read replies of the block stream
    SettingsRead = 5,          // read replies of the block stream
    SettingsChunk = 6,         // function 0x17
    FirmwareSlices = 7,        // nothing awaited
    FirmwareStart = 8,         // function 0x06
    FirmwareChunkHeader = 9,   // function 0x41
    FirmwareChunkTrailer = 10, // function 0x41 with status 10; 11 or 14 ask for a restart
    FirmwareFinal = 11,        // function 0x10
};

// What an acknowledge or reply wait found.
enum class AckResult {
    Expected,         // the reply the wait was for
    OtherReply,       // a reply, but another one
    NoReply,          // nothing (or no device listed, or nothing awaited)
    RestartRequested, // block acknowledges only: the device asks for a restart
};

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
    ReplyState replyState = ReplyState::Handshake; // the reply the next acknowledge wait accepts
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
// A register reply refusing its request, whichever function it echoes.
inline bool IsExceptionReply(const ReceivedFrame& frame)
{
    return IsRegisterReply(frame) && (frame[3] & kRegisterExceptionBit) != 0;
}
// The register handshake reply: function 0x03 echoed at register 0x2C24.
bool IsRegisterHandshakeReply(const ReceivedFrame& frame);

// What a register reply means to an acknowledge wait for cmdAck in this
// state: FactoryDefaults and FirmwareStart take function 0x06,
// FirmwareChunkHeader 0x41, FirmwareFinal 0x10; a state that awaits no
// acknowledge here gives NoReply.
AckResult RegisterAckFor(ReplyState state, const ReceivedFrame& frame);
// The same for a block acknowledge: SettingsChunk takes function 0x17;
// FirmwareChunkTrailer takes 0x41 with status 10 (byte 9) and reads status 11
// or 14 as a restart request; anything else is another reply.
AckResult RegisterBlockAckFor(ReplyState state, const ReceivedFrame& frame);
inline uint16_t RegisterReplyAddress(const ReceivedFrame& frame)
{
    return static_cast<uint16_t>(frame[4] << 8 | frame[5]);
}
// The 32 data bytes of a read reply (bytes 7 to 38); none when the frame is
// too short to hold them before its checksum.
std::optional<std::span<const uint8_t>> RegisterReadData(const ReceivedFrame& frame);

/*
 * Answers register-framed requests for the simulated speed controller. HandleRegister dispatches
 * on the function code. Reads (0x03) serve the handshake, the 64 information bytes or the active
 * mode's image, 32 bytes per request. Single writes (0x06) carry factory reset, release and
 * set-mode. Chunk writes (0x17) feed settings pieces to the shared TakeWritePiece. Anything else
 * goes to HandleOtherRegister, which a derived kind may override.
 */
#include "sim/sim_speed_controller.h"

#include <algorithm>

namespace sim {

namespace {

constexpr uint16_t kHandshakeRegister = 0x2C24;
constexpr uint16_t kInfoRegister = 0x2C25;   // 64 bytes of device information
// Registers hold 16-bit words, so 32 registers cover the 64 information bytes.
constexpr uint16_t kInfoRegisters = 32;
constexpr uint16_t kImageRegister = 0x3138;  // the 4,096-byte image
constexpr uint16_t kImageRegisters = 2048;
constexpr uint16_t kWriteRegister = 0x3538;  // where settings writes begin
constexpr uint16_t kFactoryRegister = 0x2B01;
constexpr uint16_t kReleaseRegister = 0x2B02;
constexpr uint16_t kModeRegister = 0x2B03;
// The factory and release registers act only on this value; any other value goes to
// HandleOtherRegister.
constexpr uint16_t kUnlock = 0x5500;

} // namespace

void SimSpeedController::HandleRegister(const HostFrame& frame)
{
    switch (frame.Code()) {
    case 0x03:
        OnRegisterRead(frame);
        return;
    case 0x06:
        OnRegisterWrite(frame);
        return;
    case 0x17:
        OnRegisterChunk(frame);
        return;
    default:
        HandleOtherRegister(frame);
        return;
    }
}

void SimSpeedController::OnRegisterRead(const HostFrame& frame)
{
    const uint16_t address = frame.Address();
    // For a read, the data word is the number of registers wanted.
    const uint16_t count = frame.Data();
    if (address == kHandshakeRegister) {
        if (count != 1) {
            Violation("handshake read of " + std::to_string(count) + " registers");
            ReplyException(frame, 0x03);
            return;
        }
        ++FHandshakes;
        FReleased = false;
        ReplyEcho(frame);
        return;
    }
    const Bytes* source = nullptr;
    size_t at = 0;
    Bytes info;
    if (address >= kInfoRegister && address < kInfoRegister + kInfoRegisters) {
        info = FIdentity.InfoBytes();
        // Padded or cut to exactly 64 bytes, so every information address falls inside it.
        info.resize(64);
        source = &info;
        // Register offsets become byte offsets by doubling: address 0x2C26 reads bytes 2 to 33.
        at = 2u * (address - kInfoRegister);
        // Only a read starting at the first information register counts as an information read.
        if (address == kInfoRegister)
            ++FInfoReads;
    } else if (address >= kImageRegister && address < kImageRegister + kImageRegisters) {
        at = 2u * (address - kImageRegister);
        // Only a read at the first image register goes through ImageForRead, so one full image
        // read counts once in SettingsReads; later reads of the same image take the active mode
        // directly.
        source = address == kImageRegister ? &ImageForRead(FActive) : &FModes.at(static_cast<size_t>(FActive));
    }
    // Each read must ask for exactly 16 registers and fit in its source. E.g. 0x2C35 is offset 32
    // and ends at byte 64, while 0x2C36 would run to byte 66 and is refused.
    if (!source || count != 16 || at + 32 > source->size()) {
        Violation("read of " + std::to_string(count) + " registers at " + Hex(frame.bytes.data() + 4, 2));
        ReplyException(frame, 0x02);
        return;
    }
    // One byte count, then the 32 data bytes.
    Bytes body(33);
    body[0] = 0x20; // byte count
    std::copy_n(source->begin() + static_cast<long>(at), 32, body.begin() + 1);
    Reply(RegisterReply(0x03, address, body));
}

void SimSpeedController::OnRegisterWrite(const HostFrame& frame)
{
    const uint16_t address = frame.Address();
    const uint16_t data = frame.Data();
    if (address == kFactoryRegister && data == kUnlock) {
        FactoryReset(-1);
        ReplyEcho(frame);
        return;
    }
    if (address == kReleaseRegister && data == kUnlock) {
        // Nobody waits for an answer to a release; none is sent.
        ++FReleases;
        FReleased = true;
        return;
    }
    if (address == kModeRegister) {
        // The mode is the high byte of the data word, and the low byte must be zero; e.g. data
        // 0x0200 selects mode 2 when at least three modes exist.
        const int mode = data >> 8;
        if ((data & 0xFF) != 0 || mode >= ModeCount()) {
            Violation("set-mode to " + Hex(frame.bytes.data() + 6, 2) + " with " + std::to_string(ModeCount()) +
                      " stored modes");
            ReplyException(frame, 0x03);
            return;
        }
        ++FModeSets;
        FActive = mode;
        ReplyEcho(frame);
        return;
    }
    // Any other write lands here, including the factory or release register with a value other
    // than kUnlock.
    HandleOtherRegister(frame);
}

void SimSpeedController::OnRegisterChunk(const HostFrame& frame)
{
    // 70 71 04 17, A, Q, A, Q, n, data, CRC: write Q registers at A (and
    // read the same back, which this device does not need to answer with).
    const Bytes& b = frame.bytes;
    const uint16_t address = frame.Address();
    const uint16_t count = frame.Data();
    const size_t n = b[12];
    // The frame names address and count twice, at bytes 4 to 7 and 8 to 11; both copies must
    // agree, and the count must be n / 2 registers.
    const bool consistent = b[8] == b[4] && b[9] == b[5] && b[10] == b[6] && b[11] == b[7] && count == n / 2;
    if (!consistent || address < kWriteRegister) {
        Violation("malformed settings chunk: " + Hex(b));
        ReplyException(frame, 0x03);
        return;
    }
    // Positions are register offsets from the write start, and the next piece must begin n / 2
    // registers on; e.g. a full 32-byte chunk at 0x3538 expects the next one at 0x3548. A chunk
    // under 32 bytes ends the write.
    const int offset = address - kWriteRegister;
    const Piece piece = TakeWritePiece(offset, offset + static_cast<int>(n / 2), b.data() + 13, n, n < 32);
    // A repeated piece gets the same answer as a new one, echoing the address and count.
    if (piece == Piece::OutOfOrder)
        ReplyException(frame, 0x02);
    else
        Reply(RegisterReply(0x17, address, {b[6], b[7]}));
}

} // namespace sim

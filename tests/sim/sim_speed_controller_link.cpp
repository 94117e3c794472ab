#include "sim/sim_speed_controller.h"

namespace sim {

namespace {

constexpr uint8_t kHandshake = 0;
constexpr uint8_t kAck = 2;
constexpr uint8_t kNak = 3;
constexpr uint8_t kRelease = 5;
constexpr uint8_t kDeviceInfo = 7;
constexpr uint8_t kWriteSettings = 8;
constexpr uint8_t kReadSettings = 9;
constexpr uint8_t kFactoryDefaults = 10;
constexpr uint8_t kSetMode = 15;
constexpr uint8_t kCurrentMode = 255;

} // namespace

void SimSpeedController::HandleLink(const HostFrame& frame)
{
    const uint8_t head = frame.Head();
    switch (frame.Code()) {
    case kHandshake:
        ++FHandshakes;
        FReleased = false;
        ReplyLinkShort(head, 1);
        return;
    case kAck:
        OnLinkAck();
        return;
    case kNak:
        OnLinkNak();
        return;
    case kRelease:
        ++FReleases;
        FReleased = true;
        FStream = Stream{};
        return;
    case kDeviceInfo:
        // General form: head, 7, 0, 0, flag, CRC, tail.
        if (frame.bytes[2] != 0 || frame.bytes[3] != 0 || frame.bytes[4] > 1) {
            Violation("device-information request with stray bytes: " + Hex(frame.bytes));
            ReplyLinkShort(head, kNak);
            return;
        }
        ++FInfoReads;
        StartStream(head, kDeviceInfo, FIdentity.InfoBytes());
        return;
    case kReadSettings: {
        int mode = 0;
        if (!ModeFromRequest(frame, mode)) {
            ReplyLinkShort(head, kNak);
            return;
        }
        StartStream(head, kReadSettings, ImageForRead(mode));
        return;
    }
    case kFactoryDefaults: {
        int mode = 0;
        if (!ModeFromRequest(frame, mode)) {
            ReplyLinkShort(head, kNak);
            return;
        }
        // Without a mode byte, or with "the current one", the whole device
        // goes back to its factory state; a named mode resets that mode.
        const bool named = UsesModeForm() && frame.bytes[5] != kCurrentMode;
        FactoryReset(named ? mode : -1);
        ReplyLinkShort(head, kAck);
        return;
    }
    case kWriteSettings:
        OnLinkBlockWrite(frame);
        return;
    case kSetMode:
        // The LINK form carries no mode; the device only confirms.
        ++FModeSets;
        ReplyLinkShort(head, kSetMode);
        return;
    default:
        HandleOtherLink(frame);
        return;
    }
}

bool SimSpeedController::ModeFromRequest(const HostFrame& frame, int& mode)
{
    const Bytes& b = frame.bytes;
    if (!UsesModeForm()) {
        // General form: head, code, 0, 0, flag, CRC, tail.
        if (b[2] != 0 || b[3] != 0 || b[4] > 1) {
            Violation("request with stray bytes: " + Hex(b));
            return false;
        }
        mode = FActive;
        return true;
    }
    // Mode form: head, code, 1, 0, 0, mode, CRC, tail.
    if (b[2] != 1 || b[3] != 0 || b[4] != 0) {
        Violation("mode-form request with stray bytes: " + Hex(b));
        return false;
    }
    if (b[5] == kCurrentMode) {
        mode = FActive;
        return true;
    }
    if (b[5] >= ModeCount()) {
        Violation("request for stored mode " + std::to_string(b[5]) + " of " + std::to_string(ModeCount()));
        return false;
    }
    mode = b[5];
    return true;
}

void SimSpeedController::StartStream(uint8_t head, uint8_t code, Bytes data)
{
    // Whole blocks only: a last block of 5 to 15 bytes has no report the
    // program could read, so the data is padded to a multiple of 16 and the
    // stream ends with an empty block.
    data.resize((data.size() + 15) / 16 * 16, 0);
    FStream = Stream{};
    FStream.active = true;
    FStream.head = head;
    FStream.code = code;
    FStream.data = std::move(data);
    SendStreamBlock(0);
}

void SimSpeedController::SendStreamBlock(int index)
{
    const size_t at = static_cast<size_t>(index) * 16;
    const size_t n = at < FStream.data.size() ? std::min<size_t>(16, FStream.data.size() - at) : 0;
    FStream.last = index;
    if (n == 0 && FEndFrame) {
        Reply(LinkBlock(FStream.head, static_cast<uint8_t>(FStream.code + 1), static_cast<uint16_t>(index), nullptr, 0));
        FStream = Stream{};
        return;
    }
    FStream.finalSent = n < 16;
    Reply(LinkBlock(FStream.head, FStream.code, static_cast<uint16_t>(index), FStream.data.data() + at, n));
}

void SimSpeedController::OnLinkAck()
{
    if (!FStream.active) {
        Note("acknowledge with nothing pending");
        return;
    }
    if (FStream.finalSent) {
        FStream = Stream{};
        return;
    }
    SendStreamBlock(FStream.last + 1);
}

void SimSpeedController::OnLinkNak()
{
    if (!FStream.active) {
        Note("negative acknowledge with nothing pending");
        return;
    }
    SendStreamBlock(FStream.last);
}

void SimSpeedController::OnLinkBlockWrite(const HostFrame& frame)
{
    const Bytes& b = frame.bytes;
    const size_t n = b[2];
    const int index = b[3] | b[4] << 8;
    const Piece piece = TakeWritePiece(index, index + 1, b.data() + 5, n, n < 16);
    ReplyLinkShort(frame.Head(), piece == Piece::OutOfOrder ? kNak : kAck);
}

} // namespace sim

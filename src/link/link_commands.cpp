#include "link/device_link.h"

#include <algorithm>

namespace {

constexpr int kAckReads = 10;
constexpr uint32_t kAckReadMs = 150;
constexpr uint32_t kPollReadMs = 15;
constexpr int kSendTries = 10;
constexpr uint32_t kSendWindowMs = 1500;
constexpr uint32_t kSendSpacingMs = 150;

// The register handshake reply echoes function 0x03 at register 0x2C24.
bool IsRegisterHandshakeReply(const ReceivedFrame& frame)
{
    return frame[3] == 0x03 && frame[4] == 0x2C && frame[5] == 0x24;
}

} // namespace

uint8_t DeviceLink::ModeByte() const
{
    if (FFirstRead || FState.FChannelScan)
        return 255;
    const int index = hooks.StoredModeIndex ? hooks.StoredModeIndex() : -1;
    // Without a stored-mode list there is nothing to choose: ask for the
    // device's current mode, as the first read does.
    return index < 0 ? 255 : static_cast<uint8_t>(index);
}

bool DeviceLink::SendWithRetries(std::span<const uint8_t> frame)
{
    const Conversation conversation(*this);
    if (!FState.FConnected)
        return SendReport(frame);
    const uint32_t start = Now();
    for (int tries = 0;; ++tries) {
        FWaiter.Pump();
        if (tries >= kSendTries || Now() - start > kSendWindowMs)
            return false;
        if (SendReport(frame))
            return true;
        WaitSince(start, kSendSpacingMs);
    }
}

bool DeviceLink::SendCommand(uint8_t code)
{
    return FState.FLinkFraming ? SendLinkCommand(code) : SendRegisterCommand(code);
}

bool DeviceLink::SendLinkCommand(uint8_t code)
{
    if (!Listed())
        return false;
    const uint8_t head = FState.FFrameHead;
    const uint8_t tail = FState.FFrameTail;
    Bytes frame;
    switch (LinkFormFor(code, FState.FController)) {
    case LinkForm::Short: frame = LinkShortFrame(head, code, tail); break;
    case LinkForm::Mode: frame = LinkModeFrame(head, code, ModeByte(), tail); break;
    case LinkForm::General: {
        const uint8_t flag = FState.FChannelScan && Selected() == DeviceType::RelayBox4 ? 1 : 0;
        frame = LinkGeneralFrame(head, code, 0, flag, tail);
        break;
    }
    }
    return SendWithRetries(frame);
}

bool DeviceLink::SendRegisterCommand(uint8_t code)
{
    if (!Listed())
        return false;
    const int mode = hooks.StoredModeIndex ? std::max(hooks.StoredModeIndex(), 0) : 0;
    Bytes frame;
    if (const auto request = RegisterRequestFor(code, FRegisterOffset, mode)) {
        FReplyState = request->replyState;
        FLastRequestedRegister = request->address;
        frame = RegisterFrame(request->function, request->address, request->data);
    } else {
        frame = RegisterPlaceholderFrame();
    }
    return SendWithRetries(frame);
}

bool DeviceLink::SendRelayboxSelect(uint8_t code, uint8_t argument)
{
    if (!Listed())
        return false;
    // Box modes go to the interface box itself, whichever side is addressed.
    const bool boxMode = code == cmdBoxMode;
    const uint8_t head = boxMode ? kInterfaceBoxPair.head : FState.FFrameHead;
    const uint8_t tail = boxMode ? kInterfaceBoxPair.tail : FState.FFrameTail;
    uint8_t sub = 0;
    if (boxMode && argument == 2) {
        if (Selected() == DeviceType::RelayBox3)
            sub = 1;
        else if (Selected() == DeviceType::RelayBox4)
            sub = 2;
    }
    return SendWithRetries(LinkGeneralFrame(head, code, sub, argument, tail));
}

int DeviceLink::RegisterAckResult(const ReceivedFrame& frame, uint8_t code, uint32_t readStart)
{
    if (code == cmdHandshakeReply) {
        FState.FLinkFraming = false;
        return IsRegisterHandshakeReply(frame) ? 0 : 1;
    }
    if (code != cmdAck)
        return 2;
    switch (FReplyState) {
    case 1:
    case 8: return frame[3] == 0x06 ? 0 : 1;
    case 9: return frame[3] == 0x41 ? 0 : 1;
    case 11: return frame[3] == 0x10 ? 0 : 1;
    default: WaitSince(readStart, kAckReadMs); return 2;
    }
}

bool DeviceLink::AwaitReply(ReceivedFrame& frame, uint32_t readMs, uint32_t& readStart)
{
    for (int read = 0; read < kAckReads; ++read) {
        readStart = Now();
        if (ReceiveReport(frame, readMs))
            return true;
        WaitSince(readStart, kAckReadMs);
    }
    return false;
}

int DeviceLink::WaitAck(uint8_t code)
{
    const Conversation conversation(*this);
    ReceivedFrame frame;
    uint32_t start = 0;
    if (!Listed() || !AwaitReply(frame, kAckReadMs, start))
        return 2;
    if (IsShortReply(frame, FState.FFrameHead, code, FState.FFrameTail))
        return 0;
    if (!IsRegisterReply(frame))
        return 1;
    return RegisterAckResult(frame, code, start);
}

int DeviceLink::WaitBlockAck(uint8_t code, uint32_t timeoutMs)
{
    const Conversation conversation(*this);
    ReceivedFrame frame;
    uint32_t start = 0;
    if (!Listed() || !AwaitReply(frame, timeoutMs, start))
        return 2;
    if (IsShortReply(frame, FState.FFrameHead, code, FState.FFrameTail))
        return 0;
    if (!IsRegisterReply(frame))
        return 1;
    if (FReplyState == 6 && frame[3] == kRegisterWriteMulti)
        return 0;
    if (FReplyState == 10 && frame[3] == 0x41) {
        if (frame[9] == 10)
            return 0;
        if (frame[9] == 11 || frame[9] == 14)
            return 3; // the device asks for a restart
    }
    return 1;
}

int DeviceLink::PollReply(uint8_t code)
{
    const Conversation conversation(*this);
    if (!Listed())
        return 2;
    ReceivedFrame frame;
    const uint32_t start = Now();
    if (!ReceiveReport(frame, kPollReadMs))
        return 2;
    const uint8_t head = FState.FFrameHead;
    const uint8_t tail = FState.FFrameTail;
    if (IsShortReply(frame, head, code, tail))
        return 0;
    if (!IsRegisterReply(frame)) {
        if (IsPresenceFrame(frame, head, code, tail)) {
            FChannelPresent = PresenceChannels(frame);
            return 0;
        }
        return 1;
    }
    if (LcdSelected())
        return 1; // the LCD program box is reached in the LINK framing only
    if (code == cmdHandshakeReply) {
        FState.FLinkFraming = false;
        return IsRegisterHandshakeReply(frame) ? 0 : 1;
    }
    if (code == cmdBoxMode || code == cmdChannelPresence || code == cmdAck)
        WaitSince(start, kAckReadMs);
    return 2;
}

int DeviceLink::PollReplyTimeout(uint8_t code, uint32_t timeoutMs)
{
    const Conversation conversation(*this);
    if (!Listed())
        return 2;
    ReceivedFrame frame;
    if (!ReceiveReport(frame, timeoutMs))
        return 2;
    const uint8_t head = FState.FFrameHead;
    const uint8_t tail = FState.FFrameTail;
    if (IsShortReply(frame, head, code, tail))
        return 0;
    if (!IsRegisterReply(frame) && IsPresenceFrame(frame, head, code, tail)) {
        FChannelPresent = PresenceChannels(frame);
        return 0;
    }
    return 1;
}

int DeviceLink::WaitRegisterWriteAck(uint8_t function, uint8_t high, uint8_t low)
{
    const Conversation conversation(*this);
    ReceivedFrame frame;
    uint32_t start = 0;
    if (!Listed() || !AwaitReply(frame, kAckReadMs, start))
        return 2;
    if (!IsRegisterReply(frame) || function != kRegisterWriteMulti)
        return 1;
    FState.FLinkFraming = false;
    return frame[4] == high && frame[5] == low ? 0 : 1;
}

/*
 * Sends commands to the selected device and waits for its replies, in either the LINK framing or
 * the register framing chosen by FState.FLinkFraming. A send builds its frame from the command
 * code, records the expected reply state for register requests and goes through SendWithRetries.
 * The wait methods first accept a short LINK echo of the code, then judge register replies against
 * FReplyState. A register handshake reply or a multi-register write reply switches FLinkFraming
 * off, so later SendCommand calls use the register framing.
 */
#include "link/device_link.h"

#include <algorithm>

namespace {

constexpr int kAckReads = 10;
constexpr uint32_t kAckReadMs = 150;
constexpr uint32_t kPollReadMs = 15;
constexpr int kSendTries = 10;
constexpr uint32_t kSendWindowMs = 1500;
constexpr uint32_t kSendSpacingMs = 150;

AckResult HandshakeResult(const ReceivedFrame& frame)
{
    return IsRegisterHandshakeReply(frame) ? AckResult::Expected : AckResult::OtherReply;
}

} // namespace

uint8_t DeviceLink::ModeByte() const
{
    // 255 asks for the device's current mode; it goes out on the first read and during a channel
    // scan regardless of any stored mode.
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
    // Before a connection exists there is one attempt only, with no pumping and no retry window.
    if (!FState.FConnected)
        return SendReport(frame);
    const uint32_t start = Now();
    for (int tries = 0;; ++tries) {
        FWaiter.Pump();
        // Checked after pumping and before sending, so at most kSendTries sends happen: tries 0 to
        // 9 send and tries 10 gives up; the kSendWindowMs window can end the loop sooner.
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
        // The flag is 1 only while a channel scan runs on a RelayBox4; every other general command
        // sends 0.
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
    // Unlike ModeByte, a missing hook or a negative stored index becomes mode 0 here, not 255.
    const int mode = hooks.StoredModeIndex ? std::max(hooks.StoredModeIndex(), 0) : 0;
    Bytes frame;
    if (const auto request = RegisterRequestFor(code, FRegisterOffset, mode)) {
        // The reply state and register are remembered so that a later WaitAck or WaitBlockAck
        // judges the reply against this request.
        FReplyState = request->replyState;
        FLastRequestedRegister = request->address;
        frame = RegisterFrame(request->function, request->address, request->data);
    } else {
        // Codes without a register request still send a frame, ten zero bytes, and leave
        // FReplyState as the previous request set it.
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
    // Only a box-mode command with argument 2 carries a sub-code: 1 for RelayBox3, 2 for
    // RelayBox4, 0 for any other selection.
    if (boxMode && argument == 2) {
        if (Selected() == DeviceType::RelayBox3)
            sub = 1;
        else if (Selected() == DeviceType::RelayBox4)
            sub = 2;
    }
    return SendWithRetries(LinkGeneralFrame(head, code, sub, argument, tail));
}

AckResult DeviceLink::RegisterAckResult(const ReceivedFrame& frame, uint8_t code, uint32_t readStart)
{
    if (code == cmdHandshakeReply) {
        // A register reply to the handshake means the device uses the register framing, so later
        // commands go out in that form.
        FState.FLinkFraming = false;
        return HandshakeResult(frame);
    }
    if (code != cmdAck)
        return AckResult::NoReply;
    const AckResult result = RegisterAckFor(FReplyState, frame);
    // A reply nobody waits for in this state still costs the read its time.
    if (result == AckResult::NoReply)
        WaitSince(readStart, kAckReadMs);
    return result;
}

bool DeviceLink::AwaitReply(ReceivedFrame& frame, uint32_t readMs, uint32_t& readStart)
{
    for (int read = 0; read < kAckReads; ++read) {
        // readStart is reset for each read, so on success it holds the start of the read that
        // delivered the frame, which RegisterAckResult uses to time its wait.
        readStart = Now();
        if (ReceiveReport(frame, readMs))
            return true;
        WaitSince(readStart, kAckReadMs);
    }
    return false;
}

AckResult DeviceLink::WaitAck(uint8_t code)
{
    const Conversation conversation(*this);
    ReceivedFrame frame;
    uint32_t start = 0;
    if (!Listed() || !AwaitReply(frame, kAckReadMs, start))
        return AckResult::NoReply;
    // A LINK short echo of the code is tried first; only frames that are not register replies are
    // rejected outright, and register replies go on to the reply-state check.
    if (IsShortReply(frame, FState.FFrameHead, code, FState.FFrameTail))
        return AckResult::Expected;
    if (!IsRegisterReply(frame))
        return AckResult::OtherReply;
    return RegisterAckResult(frame, code, start);
}

void DeviceLink::DrainReply(uint8_t code)
{
    // Whatever came (or did not) belongs to an earlier request.
    (void)WaitAck(code);
}

AckResult DeviceLink::WaitBlockAck(uint8_t code, uint32_t timeoutMs)
{
    const Conversation conversation(*this);
    ReceivedFrame frame;
    uint32_t start = 0;
    if (!Listed() || !AwaitReply(frame, timeoutMs, start))
        return AckResult::NoReply;
    if (IsShortReply(frame, FState.FFrameHead, code, FState.FFrameTail))
        return AckResult::Expected;
    if (!IsRegisterReply(frame))
        return AckResult::OtherReply;
    return RegisterBlockAckFor(FReplyState, frame);
}

AckResult DeviceLink::PollReply(uint8_t code)
{
    const Conversation conversation(*this);
    if (!Listed())
        return AckResult::NoReply;
    ReceivedFrame frame;
    const uint32_t start = Now();
    if (!ReceiveReport(frame, kPollReadMs))
        return AckResult::NoReply;
    const uint8_t head = FState.FFrameHead;
    const uint8_t tail = FState.FFrameTail;
    if (IsShortReply(frame, head, code, tail))
        return AckResult::Expected;
    if (!IsRegisterReply(frame)) {
        // A LINK frame of at least 24 bytes with this head, code and tail carries the channel
        // presence flags, kept in FChannelPresent.
        if (IsPresenceFrame(frame, head, code, tail)) {
            FChannelPresent = PresenceChannels(frame);
            return AckResult::Expected;
        }
        return AckResult::OtherReply;
    }
    if (LcdSelected())
        return AckResult::OtherReply; // the LCD program box is reached in the LINK framing only
    if (code == cmdHandshakeReply) {
        FState.FLinkFraming = false;
        return HandshakeResult(frame);
    }
    // For these codes an unanswered register reply still costs the poll a full kAckReadMs from its
    // start, as in RegisterAckResult.
    if (code == cmdBoxMode || code == cmdChannelPresence || code == cmdAck)
        WaitSince(start, kAckReadMs);
    return AckResult::NoReply;
}

AckResult DeviceLink::PollReplyTimeout(uint8_t code, uint32_t timeoutMs)
{
    const Conversation conversation(*this);
    if (!Listed())
        return AckResult::NoReply;
    ReceivedFrame frame;
    if (!ReceiveReport(frame, timeoutMs))
        return AckResult::NoReply;
    const uint8_t head = FState.FFrameHead;
    const uint8_t tail = FState.FFrameTail;
    if (IsShortReply(frame, head, code, tail))
        return AckResult::Expected;
    // Unlike PollReply, register replies are never interpreted here: there is no LCD or handshake
    // case.
    if (!IsRegisterReply(frame) && IsPresenceFrame(frame, head, code, tail)) {
        FChannelPresent = PresenceChannels(frame);
        return AckResult::Expected;
    }
    return AckResult::OtherReply;
}

AckResult DeviceLink::WaitRegisterWriteAck(uint8_t function, uint8_t high, uint8_t low)
{
    const Conversation conversation(*this);
    ReceivedFrame frame;
    uint32_t start = 0;
    if (!Listed() || !AwaitReply(frame, kAckReadMs, start))
        return AckResult::NoReply;
    // Only multi-register writes are acknowledged by a register reply; any other function counts
    // as some other reply.
    if (!IsRegisterReply(frame) || function != kRegisterWriteMulti)
        return AckResult::OtherReply;
    FState.FLinkFraming = false;
    // An exception reply echoes the address too: the device refused the
    // chunk, and taking that for an acknowledge reported a lost write as
    // written.
    if (IsExceptionReply(frame))
        return AckResult::OtherReply;
    // The reply's bytes 4 and 5 must equal the high and low address bytes the caller passes; any
    // other address is OtherReply.
    return frame[4] == high && frame[5] == low ? AckResult::Expected : AckResult::OtherReply;
}

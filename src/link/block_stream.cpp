/*
 * Reads one block stream from the device into a fixed-size buffer, in one of two framings chosen
 * by FState.FLinkFraming. ReadBlockStream sends the request code, optionally waits for its
 * acknowledge, and runs StreamReceiveLoop. That loop polls reports and passes each to the
 * framing's handler, which updates the shared StreamRun, sends the reply and says whether to
 * leave. The outer loop requests again until the run completes or fails, or until 10 retries, 100
 * requests or 10 consecutive failed sends. Link framing collects blocks and copies them to the
 * destination only at the end; register framing writes replies straight into it.
 */
#include "link/device_link.h"
#include "link/link_log.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace {

constexpr int kStreamRetries = 10;
// Timeout of each wait for a report; every timeout costs one retry.
constexpr uint32_t kStreamReadMs = 150;
constexpr std::size_t kBlockSize = 16;
// The recorder stream is a ring of 12 blocks, handed on every 192 bytes.
constexpr std::size_t kRecorderRingBlocks = 12;
// 12 blocks of 16 bytes: the records are handed on exactly when the ring wraps.
constexpr int kRecorderRingBytes = 192;
// A request that cannot even be sent, or a device that keeps restarting its
// stream, must not hold the window forever.
constexpr int kMaxFailedRequestSends = 10;
constexpr int kMaxRequests = 100;

// A settings register R lands at byte 2*(R - 0x3138) of the destination, e.g. 0x3148 at byte 32;
// the info registers land at bytes 0 and 32.
constexpr uint16_t kInfoFirst = 0x2C25;
constexpr uint16_t kInfoSecond = 0x2C35;
constexpr uint16_t kSettingsFirst = 0x3138;
constexpr uint16_t kSettingsLast = 0x3937;
constexpr uint16_t kSettingsEnd = 0x3927;

} // namespace

struct DeviceLink::StreamRun {
    StreamRun(uint8_t requestCode, std::span<uint8_t, kStreamBufferSize> into) : code(requestCode), destination(into) {}

    uint8_t code = 0;
    std::span<uint8_t, kStreamBufferSize> destination;
    // Sized like the destination, so a block offset that fits the collection also fits the
    // destination.
    std::vector<uint8_t> collection = std::vector<uint8_t>(kStreamBufferSize, 0);
    int retries = 0;
    std::optional<uint8_t> lastReply; // none until the first block was answered
    uint32_t blockIndex = 0;          // j
    int byteCount = 0;                // LINK: data bytes since the request
    int registerBytes = 0;            // register framing: 32 a reply, never reset
    bool complete = false;
    bool failed = false;

    // Copies the first byteCount collected bytes. For non-ring streams, the offset check in
    // HandleLinkStreamFrame keeps byteCount within the buffer.
    void KeepCollected()
    {
        const auto count = static_cast<std::size_t>(byteCount);
        std::copy_n(collection.begin(), count, destination.begin());
    }
};

bool DeviceLink::ReadBlockStream(uint8_t code, std::span<uint8_t, kStreamBufferSize> destination, bool ackFirst)
{
    const Conversation conversation(*this);
    TransferStart();
    StreamRun run(code, destination);
    try {
        int failedSends = 0;
        int requests = 0;
        for (;;) {
            FWaiter.Pump();
            if (run.retries >= kStreamRetries || !Active() || requests >= kMaxRequests)
                break;
            // In link framing every request restarts at block 0, so earlier blocks are received
            // again. Register framing keeps its counters across requests.
            if (FState.FLinkFraming) {
                run.blockIndex = 0;
                run.byteCount = 0;
            }
            // failedSends counts consecutive failures only; a successful send resets it.
            if (!SendCommand(code)) {
                if (++failedSends >= kMaxFailedRequestSends)
                    break;
                continue;
            }
            failedSends = 0;
            ++requests;
            if (ackFirst && WaitAck(cmdAck) != AckResult::Expected) {
                ++run.retries;
                continue;
            }
            StreamReceiveLoop(run);
            if (run.complete || run.failed)
                break;
            // Otherwise request again: at once after a refusal, else while
            // the retry counter is below 10 (checked at the top).
        }
    } catch (const std::exception& e) {
        qCWarning(lcLink) << "Block stream stopped:" << e.what();
    }
    // Only a stop by retries is logged; other exits without completion return false silently.
    if (!run.complete && run.retries >= kStreamRetries)
        qCWarning(lcLink) << "Block stream of command" << code << "gave up after" << run.retries << "retries";
    TransferEnd();
    return run.complete && !run.failed;
}

void DeviceLink::StreamReceiveLoop(StreamRun& run)
{
    ReceivedFrame frame;
    for (;;) {
        FWaiter.Pump();
        if (hooks.ProgressSetValue)
            hooks.ProgressSetValue(FState.FLinkFraming ? run.byteCount : run.registerBytes);
        if (run.retries >= kStreamRetries || !Active())
            return;
        if (!ReceiveReport(frame, kStreamReadMs)) {
            ++run.retries;
            // Every third timeout (retries 3, 6 and 9) resends; at 10 the check above returns and
            // ReadBlockStream stops too.
            if (run.retries % 3 == 0) {
                // Repeat the last answer; before any, the request itself.
                const uint8_t again = run.lastReply.value_or(run.code);
                // A failed resend returns to ReadBlockStream, which sends the request again.
                if (!SendCommand(again))
                    return;
            }
            continue;
        }
        const bool leave = FState.FLinkFraming ? HandleLinkStreamFrame(run, frame) : HandleRegisterStreamFrame(run, frame);
        if (leave)
            return;
    }
}

void DeviceLink::HandRecords(const StreamRun& run)
{
    if (hooks.RecorderRecords)
        hooks.RecorderRecords(std::span<const uint8_t>(run.collection).first(static_cast<std::size_t>(run.byteCount)));
}

bool DeviceLink::HandleLinkStreamFrame(StreamRun& run, const ReceivedFrame& frame)
{
    const uint8_t head = FState.FFrameHead;
    const uint8_t tail = FState.FFrameTail;
    // A NAK or handshake reply counts as a retry and leaves, so ReadBlockStream sends a fresh
    // request.
    if (IsShortReply(frame, head, cmdNak, tail) || IsShortReply(frame, head, cmdHandshakeReply, tail)) {
        ++run.retries;
        return true;
    }

    const bool recorder = run.code == cmdRecorderStream;
    std::optional<std::size_t> accepted; // the data length of an accepted block
    // Compared as 16 bits, so block 65536 would expect index 0.
    const auto expected = static_cast<uint16_t>(run.blockIndex);
    if (const auto block = ParseLinkBlock(frame, head, run.code, tail); block && block->index == expected) {
        // In the ring, block 13 goes to slot 1, at offset 16.
        const std::size_t slot = recorder ? run.blockIndex % kRecorderRingBlocks : run.blockIndex;
        const std::size_t offset = slot * kBlockSize;
        if (offset + block->data.size() > run.collection.size()) {
            qCWarning(lcLink) << "Block stream longer than its buffer, stopped at block" << run.blockIndex;
            run.failed = true;
            return true;
        }
        std::copy(block->data.begin(), block->data.end(), run.collection.begin() + static_cast<std::ptrdiff_t>(offset));
        run.retries = 0;
        run.lastReply = cmdAck;
        run.byteCount += static_cast<int>(block->data.size());
        ++run.blockIndex;
        accepted = block->data.size();
    } else if (const auto end = ParseLinkBlock(frame, head, static_cast<uint8_t>(run.code + 1), tail);
               end && end->index == expected) {
        // The device ends the stream early: what came so far stands.
        if (recorder && run.byteCount > 0)
            HandRecords(run);
        run.KeepCollected();
        run.complete = true;
        return true;
    } else {
        ++run.retries;
        run.lastReply = cmdNak;
    }

    // Sends ACK after an accepted block and NAK otherwise; if that send fails, ReadBlockStream
    // sends the request again.
    if (!SendCommand(*run.lastReply))
        return true;
    if (!accepted)
        return false;
    // Full 16-byte blocks continue the stream; one of 5 or 0 bytes ends it.
    const bool shortBlock = *accepted < kBlockSize;
    // After 12 full blocks byteCount reaches 192 and is reset, in step with slot = index % 12.
    if (recorder && (run.byteCount == kRecorderRingBytes || shortBlock)) {
        HandRecords(run);
        run.byteCount = 0;
    }
    if (shortBlock) {
        run.KeepCollected();
        run.complete = true;
        return true;
    }
    return false;
}

bool DeviceLink::HandleRegisterStreamFrame(StreamRun& run, const ReceivedFrame& frame)
{
    // Frames that are not register replies are ignored without costing a retry.
    if (!IsRegisterReply(frame))
        return false;
    if (frame[3] == kRegisterException) {
        ++run.retries;
        return true;
    }
    const uint16_t R = RegisterReplyAddress(frame);
    const auto data = RegisterReadData(frame);
    // Only the registers just asked for count; a late or stray reply is ignored.
    if (!data || R != FLastRequestedRegister)
        return false;
    // Counted for progress before the address is checked.
    run.registerBytes += 32;

    const auto put = [&](std::size_t offset) { std::copy(data->begin(), data->end(), run.destination.begin() + static_cast<std::ptrdiff_t>(offset)); };
    if (R == kInfoFirst) {
        // After the first info reply the offset is 16, retries are reset, and the same code is
        // sent again; the reply to kInfoSecond completes the run.
        FRegisterOffset = 16;
        run.retries = 0;
        put(0);
        // The handler leaves only if the resend fails.
        return !SendCommand(run.code);
    }
    if (R == kInfoSecond) {
        put(32);
        run.complete = true;
        return true;
    }
    if (R >= kSettingsFirst && R <= kSettingsLast) {
        FRegisterOffset += 16;
        run.retries = 0;
        // Each settings reply also adds 16 to FRegisterOffset; the run completes once a reply at
        // or above kSettingsEnd arrives.
        put(2 * static_cast<std::size_t>(R - kSettingsFirst));
        if (R >= kSettingsEnd) {
            run.complete = true;
            return true;
        }
        return !SendCommand(run.code);
    }
    // Replies at any other address are ignored.
    return false;
}

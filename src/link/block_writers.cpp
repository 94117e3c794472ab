/*
 * Sends images to the device piece by piece, each piece acknowledged, with retries. WritePieces is
 * the shared loop: it cuts the image into fixed pieces, hands each to a per-piece function,
 * retries a failing piece up to 20 times spaced 150 ms from the previous try's start, and ends at
 * the first piece shorter than full size. WriteLinkBlocks and WriteRegisterBlocks supply that
 * function for the two framings. WriteFirmwareRegisters runs its own three stages: a start frame,
 * 1 KiB chunks each sent as header, 32-byte slices and trailer, then a final frame. TransferStart
 * and TransferEnd bracket every transfer, and TransferStart resets FRegisterOffset to 0.
 */
#include "link/device_link.h"
#include "link/link_log.h"

#include <algorithm>
#include <exception>

namespace {

constexpr int kPieceTries = 20;
constexpr uint32_t kTrySpacingMs = 150;
constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kChunkSize = 32;
constexpr std::size_t kFirmwareChunk = 1024;
constexpr std::size_t kFirmwareSlice = 32;
constexpr std::size_t kMaxLinkBlocks = 65535;
// Register addresses of settings chunks are this base plus FRegisterOffset.
constexpr uint16_t kSettingsRegister = 0x3538;

// A missing or wrong acknowledge costs one try of the piece; the transfer
// goes on, so this is a trace, not a warning.
void TraceRecvError() { qCDebug(lcLink) << "Recv Error"; }

} // namespace

void DeviceLink::TransferStart()
{
    FRegisterOffset = 0;
    if (hooks.BusyLampBlink)
        hooks.BusyLampBlink(true);
    FWaiter.Delay(50);
    // A handshake reply still on its way would be taken for the first
    // piece's acknowledge.
    DrainReply(cmdHandshakeReply);
}

void DeviceLink::TransferEnd()
{
    if (hooks.BusyLampBlink)
        hooks.BusyLampBlink(false);
}

void DeviceLink::Advance(int n)
{
    if (hooks.ProgressAdvance)
        hooks.ProgressAdvance(n);
}

// An image of 40 bytes in 16-byte pieces goes as 16, 16 and 8 bytes. One of 32 bytes goes as 16,
// 16 and an empty piece, which is still tried.
bool DeviceLink::WritePieces(std::span<const uint8_t> image, std::size_t pieceSize, uint32_t pauseMs,
                             const std::function<PieceResult(std::size_t index, std::span<const uint8_t> piece, bool firstTry)>& tryPiece)
{
    const Conversation conversation(*this);
    TransferStart();
    bool ok = false;
    try {
        std::size_t index = 0;
        int tries = 0;
        uint32_t tryStart = 0;
        for (;;) {
            FWaiter.Pump();
            if (tries >= kPieceTries || !FState.FConnected || !Active()) {
                if (tries >= kPieceTries)
                    qCWarning(lcLink) << "Block write gave up at piece" << index << "after" << tries << "tries";
                // The connection flag is cleared on every stop in this branch, not only when tries
                // run out.
                FState.FConnected = false;
                break;
            }
            if (tries > 0)
                WaitSince(tryStart, kTrySpacingMs);
            tryStart = Now();

            const std::size_t offset = index * pieceSize;
            const std::size_t n = std::min(pieceSize, image.size() - offset);
            // Progress advances on every try, so a retried piece is counted again.
            Advance(static_cast<int>(n));
            if (LcdSelected() && n < pieceSize && hooks.ProgressShow)
                hooks.ProgressShow();
            const PieceResult result = tryPiece(index, image.subspan(offset, n), tries == 0);
            if (result == PieceResult::Failed) {
                ++tries;
                continue;
            }
            if (result == PieceResult::Acknowledged)
                FRegisterOffset += static_cast<int32_t>(n / 2);
            // A short (or empty) piece ends the image.
            if (n < pieceSize) {
                if (pauseMs > 0)
                    FWaiter.Delay(pauseMs);
                ok = true;
                break;
            }
            ++index;
            tries = 0;
        }
    } catch (const std::exception& e) {
        qCWarning(lcLink) << "Block write stopped:" << e.what();
    }
    TransferEnd();
    return ok;
}

bool DeviceLink::WriteLinkBlocks(uint8_t code, std::span<const uint8_t> image, uint32_t pauseMs)
{
    // Block indexes are 16 bits; the last (short or empty) block counts too.
    if (image.size() / kBlockSize + 1 > kMaxLinkBlocks)
        return false;
    return WritePieces(image, kBlockSize, pauseMs, [&](std::size_t index, std::span<const uint8_t> piece, bool firstTry) {
        const auto block = static_cast<uint16_t>(index);
        if (!SendReport(LinkBlockFrame(FState.FFrameHead, code, block, piece, FState.FFrameTail)))
            return PieceResult::Failed;
        // The LCD program box does not acknowledge its last block.
        if (LcdSelected() && piece.size() < kBlockSize)
            return PieceResult::Unacknowledged;
        // The first block of a firmware image takes the device longer.
        const uint32_t ackMs = code == cmdFirmwarePart1 && block == 0 && firstTry ? 300 : 150;
        if (WaitBlockAck(cmdAck, ackMs) != AckResult::Expected) {
            TraceRecvError();
            return PieceResult::Failed;
        }
        return PieceResult::Acknowledged;
    });
}

bool DeviceLink::WriteRegisterBlocks(std::span<const uint8_t> image, uint32_t pauseMs)
{
    return WritePieces(image, kChunkSize, pauseMs, [&](std::size_t, std::span<const uint8_t> piece, bool) {
        FReplyState = ReplyState::SettingsChunk;
        // The address follows the acknowledged chunks: the third chunk goes to 0x3538 + 32 =
        // 0x3558.
        const auto address = static_cast<uint16_t>(kSettingsRegister + FRegisterOffset);
        if (!SendReport(RegisterSettingsChunk(address, piece)))
            return PieceResult::Failed;
        // The acknowledge must name the multi-register write and this chunk's address.
        if (WaitRegisterWriteAck(kRegisterWriteMulti, static_cast<uint8_t>(address >> 8),
                                 static_cast<uint8_t>(address & 0xFF)) != AckResult::Expected) {
            TraceRecvError();
            return PieceResult::Failed;
        }
        return PieceResult::Acknowledged;
    });
}

FirmwareWriteResult DeviceLink::WriteFirmwareRegisters(std::span<const uint8_t> image, uint32_t pauseMs)
{
    const Conversation conversation(*this);
    // The transfer ends when twice the register offset reaches the length,
    // and the final frame carries the last 16 bytes: refuse what can never
    // get there.
    if (image.size() % 2 != 0 || image.size() < 16 || image.size() / kFirmwareChunk >= 0xFFFF)
        return FirmwareWriteResult::Failed;
    TransferStart();
    auto result = FirmwareWriteResult::Failed;
    int tries = 0;
    uint32_t tryStart = 0;
    // Before every try: stop at 20 tries or without connection or busy flag;
    // retries keep 150 ms from the previous try's start.
    const auto beginTry = [&]() {
        FWaiter.Pump();
        if (tries >= kPieceTries || !FState.FConnected || !Active()) {
            if (tries >= kPieceTries && result != FirmwareWriteResult::RestartRequested)
                qCWarning(lcLink) << "Firmware write gave up after" << tries << "tries";
            FState.FConnected = false;
            return false;
        }
        if (tries > 0)
            WaitSince(tryStart, kTrySpacingMs);
        tryStart = Now();
        return true;
    };
    // One request that the device acknowledges with the reply state's function.
    const auto confirmed = [&](ReplyState replyState, const Bytes& frame) {
        FReplyState = replyState;
        if (!SendReport(frame))
            return false;
        if (WaitAck(cmdAck) != AckResult::Expected) {
            TraceRecvError();
            return false;
        }
        return true;
    };
    const auto run = [&]() {
        // Start: write 0x5500 to register 0x2AF8.
        bool started = false;
        while (!started) {
            if (!beginTry())
                return;
            started = confirmed(ReplyState::FirmwareStart, FirmwareStartFrame());
            if (!started)
                ++tries;
        }

        uint16_t k = 0;
        // The loop ends once the acknowledged halves sum to the image size: 2500 bytes go as 1024,
        // 1024 and 452, leaving the offset at 1250.
        while (2 * static_cast<std::size_t>(FRegisterOffset) != image.size()) {
            if (!beginTry())
                return;
            // k and the offset advance only after an acknowledged trailer, so a failed chunk is
            // resent from its header.
            const std::size_t offset = k * kFirmwareChunk;
            const std::size_t n = std::min(kFirmwareChunk, image.size() - offset);
            const auto chunk = image.subspan(offset, n);
            const auto n16 = static_cast<uint16_t>(n);
            Advance(static_cast<int>(n));

            if (!confirmed(ReplyState::FirmwareChunkHeader, FirmwareChunkHeader(k, n16))) {
                ++tries;
                continue;
            }

            FWaiter.Delay(10);
            FReplyState = ReplyState::FirmwareSlices;
            const Bytes data = FirmwareChunkData(k, chunk);
            for (std::size_t sent = 0; sent < data.size();) {
                const std::size_t slice = std::min(kFirmwareSlice, data.size() - sent);
                // A failed slice costs one try and repeats only that slice, after the usual
                // spacing; if beginTry refuses, the run ends.
                if (!SendReport(std::span<const uint8_t>(data).subspan(sent, slice))) {
                    ++tries;
                    if (!beginTry())
                        return;
                    continue; // the same slice again
                }
                sent += slice;
                if (sent < data.size())
                    FWaiter.Delay(20);
            }

            FWaiter.Delay(10);
            FReplyState = ReplyState::FirmwareChunkTrailer;
            if (!SendReport(FirmwareChunkTrailer(k, n16))) {
                ++tries;
                continue;
            }
            const AckResult ack = WaitBlockAck(cmdAck, kTrySpacingMs);
            if (ack == AckResult::RestartRequested) {
                // The device wants a restart: report it and stop at the next check.
                result = FirmwareWriteResult::RestartRequested;
                // Setting tries to the limit makes the next beginTry stop, without the give-up
                // warning, and the RestartRequested result is kept.
                tries = kPieceTries;
                continue;
            }
            if (ack != AckResult::Expected) {
                TraceRecvError();
                ++tries;
                continue;
            }
            FRegisterOffset += static_cast<int32_t>(n / 2);
            tries = 0;
            ++k;
        }
        if (pauseMs > 0)
            FWaiter.Delay(pauseMs);

        // Final: the last 16 bytes to the 8 registers from 0x2AF9.
        const auto last16 = image.last<16>();
        // The final frame shares the tries counter and spacing, and only its acknowledge makes the
        // result Written.
        while (beginTry()) {
            if (confirmed(ReplyState::FirmwareFinal, FirmwareFinalFrame(last16))) {
                result = FirmwareWriteResult::Written;
                return;
            }
            ++tries;
        }
    };
    try {
        run();
    } catch (const std::exception& e) {
        qCWarning(lcLink) << "Firmware write stopped:" << e.what();
    }
    TransferEnd();
    return result;
}

/*
 * Simulates a speed controller's side of a firmware update in both framings, checking every host
 * frame strictly and recording departures as violations. LINK blocks pass through HandleLink and
 * HandleOtherLink into OnLinkImageBlock, which assembles image 1, goes quiet for the reboot time,
 * then assembles image 2 and hands both to Flashed. Register frames pass through HandleRegister:
 * the start write resets the chunk state, then each chunk's header, its raw-report data slices
 * (HandleRawReport into TakeSlice) and its trailer grow FCollected, and OnFinal checks the last 16
 * bytes before calling Flashed. FaultFor is asked at each step for a configured fault, and
 * OnPowerUp drops any transfer in progress.
 */
#include "sim/sim_firmware_controller.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

// LINK codes for the handshake, the acknowledge, the refusal and the two image blocks; the two
// images are told apart by their code alone.
constexpr uint8_t kHandshake = 0;
constexpr uint8_t kAck = 2;
constexpr uint8_t kNak = 3;
constexpr uint8_t kImage2 = 4;
constexpr uint8_t kImage1 = 12;
// The register framing's handshake, start and final addresses, and the value a start write must
// carry.
constexpr uint16_t kHandshakeRegister = 0x2C24;
constexpr uint16_t kStartRegister = 0x2AF8;
constexpr uint16_t kFinalRegister = 0x2AF9;
constexpr uint16_t kUnlock = 0x5500;
// Largest chunk payload; a chunk shorter than this is taken as the image's last one.
constexpr int kChunk = 1024;
// Most data bytes one raw report may carry of a chunk's data frame.
constexpr size_t kSlice = 32;
// Status values the trailer reply carries in its last body byte.
constexpr uint8_t kChunkTaken = 10;
constexpr uint8_t kChunkRestart = 11;
constexpr uint8_t kChunkSpoilt = 12;

// Positions are counted from 1, so position 6 compares from index 5; a string too short for the
// text gives false.
bool HardwareAt(const std::string& hardware, size_t position, const char* text)
{
    const size_t n = std::strlen(text);
    return hardware.size() >= position - 1 + n && hardware.compare(position - 1, n, text) == 0;
}

} // namespace

// Faults are kept in the order given, and FaultFor takes the first one not yet used, so two faults
// on the same step and index act on successive tries.
void SimFirmwareController::FailAt(Step step, int index, Fault fault, std::function<void()> action)
{
    FFaults.push_back({step, index, fault, std::move(action)});
}

// A power cycle abandons any transfer: image 2 after it is refused until image 1 comes again, and
// FChunkLength -1 means no chunk header is open. Faults, counters and received images are kept.
void SimFirmwareController::OnPowerUp()
{
    SimSpeedController::OnPowerUp();
    FLinkPart = 0;
    FLastBlock = -1;
    FImage1Done = false;
    FStarted = false;
    FChunkLength = -1;
    FQuietUntil = 0;
}

// Index -1 matches whichever piece the caller flags as last, e.g. FailAt(Image1Block, -1, Nak)
// hits the block with fewer than 16 bytes. NakAlways is never marked done, so it matches every
// retry; the returned fault leaves the reply to the caller.
std::optional<SimFirmwareController::Fault> SimFirmwareController::FaultFor(Step step, int index, bool last)
{
    for (StepFault& f : FFaults) {
        if (f.done || f.step != step || !(f.index == index || (f.index == -1 && last)))
            continue;
        if (f.fault != Fault::NakAlways)
            f.done = true;
        ++FFaultsActed;
        if (f.fault == Fault::Silent) {
            Note("fault: falls silent");
            SetSilent(true);
        } else if (f.fault == Fault::Action) {
            Note("fault: step action");
            if (f.action)
                f.action();
        }
        return f.fault;
    }
    return std::nullopt;
}

// True for two listed controller names outright, and for the car and boat controllers only when
// their hardware string has the listed prefix and a listed marker at character 6 or 7, counted
// from 1.
bool SimFirmwareController::Masked() const
{
    const std::string& c = Identity().controller;
    const std::string& h = Identity().hardware;
    if (c == "Quorvane_V3" || c == "Quorvane_HV_V3")
        return true;
    if (c == "CAR_ESC" && HardwareAt(h, 1, "QX4"))
        return HardwareAt(h, 6, "SL") || HardwareAt(h, 7, "SL") || HardwareAt(h, 6, "SD") || HardwareAt(h, 7, "SD") ||
               HardwareAt(h, 6, "BSD") || HardwareAt(h, 7, "BSD");
    return c == "BOAT_ESC" && HardwareAt(h, 1, "QX80") && HardwareAt(h, 6, "_YT");
}

Bytes SimFirmwareController::Unmasked(const Bytes& image) const
{
    // An unmasked model gets its image back unchanged.
    if (!Masked())
        return image;
    // The block the device keys its images with: the second information
    // block for the car hardware whose first one feeds the displays.
    const std::string& h = Identity().hardware;
    // Car hardware without "SL" at character 6 or 7 uses block 2; every other masked model uses
    // block 1.
    const bool secondBlock = Identity().controller == "CAR_ESC" && !HardwareAt(h, 6, "SL") && !HardwareAt(h, 7, "SL");
    const std::array<uint8_t, 16>& b = secondBlock ? Identity().block2 : Identity().block1;
    // The first two key bytes are zero, so the first two bytes of every 16-byte block pass through
    // unchanged.
    const uint8_t key[16] = {0,     0,     b[12], b[13], b[14], b[15], b[6], b[7],
                             b[8],  b[9],  b[10], b[11], b[2],  b[3],  b[4], b[5]};
    Bytes plain = image;
    // Only whole blocks are XORed: a 40-byte image has bytes 0 to 31 unmasked and bytes 32 to 39
    // left as received. XOR is its own inverse, so the same call also masks a plain image.
    for (size_t at = 0; at + 16 <= plain.size(); at += 16)
        for (size_t i = 0; i < 16; ++i)
            plain[at + i] ^= key[i];
    return plain;
}

void SimFirmwareController::Flashed(const Bytes& image1, const Bytes& image2)
{
    // Every complete transfer counts, whether or not a version is found.
    ++FFlashes;
    // The invented firmware starts "QFW1", its version and a zero byte.
    const Bytes plain = Unmasked(image1);
    std::string version;
    // The version is the bytes after the four magic bytes up to the first zero or the image's end;
    // without the magic it stays empty.
    if (plain.size() > 4 && std::equal(plain.begin(), plain.begin() + 4, "QFW1")) {
        for (size_t i = 4; i < plain.size() && plain[i] != 0; ++i)
            version += static_cast<char>(plain[i]);
    }
    FFlashedVersion = version;
    // An empty version clears FlashedVersion but leaves the identity's firmware as it was.
    if (!version.empty()) {
        SimIdentity identity = Identity();
        identity.firmware = version;
        SetIdentity(identity);
    }
    Note("flashed " + std::to_string(image1.size()) + " + " + std::to_string(image2.size()) + " bytes, version \"" +
         version + "\"");
}

// ---- LINK ----------------------------------------------------------------

void SimFirmwareController::HandleLink(const HostFrame& frame)
{
    // During the reboot window after image 1 every LINK frame, handshakes included, goes
    // unanswered.
    if (Now() < FQuietUntil) {
        Note("restarting: not answered");
        return;
    }
    if (frame.Code() == kHandshake) {
        // Handshake index 0 is before image 1 is done, index 1 between the images. Any fault keeps
        // the base handler from answering; only Nak and NakAlways send a refusal.
        const std::optional<Fault> fault = FaultFor(Step::Handshake, FImage1Done ? 1 : 0, true);
        if (fault == Fault::Nak || fault == Fault::NakAlways)
            ReplyLinkShort(frame.Head(), kNak);
        if (fault)
            return;
    }
    SimSpeedController::HandleLink(frame);
}

void SimFirmwareController::HandleOtherLink(const HostFrame& frame)
{
    // Image codes are caught here; all other codes keep the base behaviour.
    if (frame.Code() == kImage1)
        OnLinkImageBlock(frame, 1);
    else if (frame.Code() == kImage2)
        OnLinkImageBlock(frame, 2);
    else
        SimSpeedController::HandleOtherLink(frame);
}

void SimFirmwareController::OnLinkImageBlock(const HostFrame& frame, int part)
{
    const Bytes& b = frame.bytes;
    const uint8_t head = frame.Head();
    // Byte 2 is the data length n, bytes 3 and 4 the block index, low byte first; data starts at
    // byte 5.
    const size_t n = b[2];
    const int index = b[3] | b[4] << 8;
    // An image ends only with a block shorter than 16 bytes, so a 32-byte image needs a third
    // block with n = 0.
    const bool last = n < 16;
    // A repeat skips the order check and appends nothing, yet is acknowledged again.
    const bool repeat = FLinkPart == part && index == FLastBlock;
    if (!repeat) {
        // Block 0 starts the image afresh, discarding anything collected for it before.
        if (index == 0) {
            if (part == 2 && !FImage1Done) {
                // If the last block goes unacknowledged the host cannot learn that image 1 failed,
                // so the refusal is then only noted, not blamed on the host.
                if (AcknowledgesLastBlock())
                    Violation("image 2 without image 1 before it");
                else
                    Note("image 2 without image 1 before it: refused");
                ReplyLinkShort(head, kNak);
                return;
            }
            FLinkPart = part;
            FLinkImage.clear();
            FLastBlock = -1;
        } else if (FLinkPart != part || index != FLastBlock + 1 || FLastBlock < 0) {
            // The expected index is printed as 0 when a different image is open.
            Violation("image " + std::to_string(part) + " block " + std::to_string(index) + " out of order (expected " +
                      std::to_string(FLinkPart == part ? FLastBlock + 1 : 0) + ")");
            ReplyLinkShort(head, kNak);
            return;
        }
    }
    // Faults are looked up only after the order check, so an out-of-order block never uses one up.
    const std::optional<Fault> fault = FaultFor(part == 1 ? Step::Image1Block : Step::Image2Block, index, last);
    // Silent and Action leave the block untaken and unanswered.
    if (fault == Fault::Silent || fault == Fault::Action)
        return;
    if (fault == Fault::Nak || fault == Fault::NakAlways) {
        ReplyLinkShort(head, kNak);
        return;
    }
    if (repeat) {
        Note("image block " + std::to_string(index) + " repeated");
    } else {
        FLinkImage.insert(FLinkImage.end(), b.begin() + 5, b.begin() + 5 + static_cast<long>(n));
        FLastBlock = index;
        ++FPieces;
    }
    // Drop takes the block but sends no acknowledge; the last block is acknowledged only if
    // AcknowledgesLastBlock.
    if (fault != Fault::Drop && (!last || AcknowledgesLastBlock()))
        ReplyLinkShort(head, kAck);
    // A repeated last block does not complete the image twice, so Flashed runs once per transfer.
    if (!last || repeat)
        return;
    if (part == 1) {
        FImage1 = FLinkImage;
        FImage1Done = true;
        // The device restarts into its loader for the second image.
        FQuietUntil = Now() + FRebootMs;
        Note("image 1 complete (" + std::to_string(FImage1.size()) + " bytes); restarting");
    } else {
        FImage2 = FLinkImage;
        // Clearing this makes the next image 2 wait for a new image 1.
        FImage1Done = false;
        Flashed(FImage1, FImage2);
    }
}

// ---- register framing -----------------------------------------------------

void SimFirmwareController::ReplyRegister(const HostFrame& frame, std::optional<Fault> fault, const Bytes& body)
{
    // Refusals answer with exception 0x04, Drop answers nothing, and every other case, Restart
    // included, echoes function and address with the body.
    if (fault == Fault::Nak || fault == Fault::NakAlways)
        ReplyException(frame, 0x04);
    else if (fault != Fault::Drop)
        Reply(RegisterReply(frame.Code(), frame.Address(), body));
}

void SimFirmwareController::HandleRegister(const HostFrame& frame)
{
    // The reboot window silences register frames too.
    if (Now() < FQuietUntil)
        return;
    const uint8_t function = frame.Code();
    // A read of the handshake register is the handshake step: index 0 before a start write is
    // taken, 1 after.
    if (function == 0x03 && frame.Address() == kHandshakeRegister) {
        const std::optional<Fault> fault = FaultFor(Step::Handshake, FStarted ? 1 : 0, true);
        if (fault == Fault::Nak || fault == Fault::NakAlways)
            ReplyException(frame, 0x04);
        if (fault)
            return;
    }
    if (function == 0x06 && frame.Address() == kStartRegister) {
        // A start write with any other value is a violation answered with exception 0x03.
        if (frame.Data() != kUnlock) {
            Violation("firmware start with " + Hex(frame.bytes.data() + 6, 2));
            ReplyException(frame, 0x03);
            return;
        }
        const std::optional<Fault> fault = FaultFor(Step::Start, 0, true);
        if (fault == Fault::Silent || fault == Fault::Action)
            return;
        // The state is reset only when the start is taken; a refused start leaves any earlier
        // transfer as it was.
        if (!fault || fault == Fault::Drop) {
            if (FStarted && FChunk > 0)
                Note("firmware start again: the transfer begins anew");
            FStarted = true;
            FChunk = 0;
            FChunkLength = -1;
            FCollected.clear();
        }
        ReplyRegister(frame, fault, {frame.bytes[6], frame.bytes[7]});
        return;
    }
    // Function 0x41 carries both chunk headers and trailers; byte 9 is 1 for a trailer.
    if (function == 0x41) {
        OnChunkHeader(frame, frame.bytes[9] == 0x01);
        return;
    }
    // Every 0x10 write is treated as the final write and checked there.
    if (function == 0x10) {
        OnFinal(frame);
        return;
    }
    SimSpeedController::HandleRegister(frame);
}

void SimFirmwareController::OnChunkHeader(const HostFrame& frame, bool trailer)
{
    const Bytes& b = frame.bytes;
    // Chunk index k and length n are big-endian in bytes 4 to 7.
    const int k = b[4] << 8 | b[5];
    const int n = b[6] << 8 | b[7];
    // Byte 8 must be zero, byte 9 zero or one, and a start must have been taken.
    if (b[8] != 0x00 || b[9] > 0x01 || !FStarted) {
        Violation(std::string(FStarted ? "malformed chunk frame: " : "chunk frame before the start: ") + Hex(b));
        ReplyException(frame, 0x03);
        return;
    }
    // A 2048-byte image has two full chunks, so neither counts as last and a fault at index -1
    // never matches it.
    const bool lastChunk = n < kChunk;
    if (!trailer) {
        // A chunk is sent again from its header after a failed try, also
        // when its trailer was taken but the answer got lost.
        if (k == FChunk - 1 && FChunkLength < 0 && static_cast<int>(FCollected.size()) == FChunk * kChunk) {
            Note("chunk " + std::to_string(k) + " sent again after it was taken");
            FChunk = k;
            FCollected.resize(static_cast<size_t>(k) * kChunk);
        }
        // n must be 1 to 1024.
        if (k != FChunk || n < 1 || n > kChunk) {
            Violation("chunk " + std::to_string(k) + " of " + std::to_string(n) + " bytes; expected chunk " +
                      std::to_string(FChunk) + " of at most 1024");
            ReplyException(frame, 0x02);
            return;
        }
        const std::optional<Fault> fault = FaultFor(Step::ChunkHeader, k, lastChunk);
        if (fault == Fault::Silent || fault == Fault::Action)
            return;
        // Only a taken header opens the chunk; after a refused one FChunkLength stays -1 and
        // HandleRawReport ignores its slices.
        if (!fault || fault == Fault::Drop) {
            FChunkLength = n;
            FChunkFrame.clear();
            FFrameLength = 0;
            FChunkComplete = false;
        }
        ReplyRegister(frame, fault, {b[6], b[7], 0x00, 0x00});
        return;
    }
    // The trailer must match the open chunk; with no header open FChunkLength is -1 and this
    // fails.
    if (k != FChunk || n != FChunkLength) {
        Violation("trailer of chunk " + std::to_string(k) + " (" + std::to_string(n) + " bytes) while chunk " +
                  std::to_string(FChunk) + " is open with " + std::to_string(FChunkLength));
        ReplyException(frame, 0x02);
        return;
    }
    const std::optional<Fault> fault = FaultFor(Step::ChunkTrailer, k, lastChunk);
    if (fault == Fault::Silent || fault == Fault::Action)
        return;
    // Taken when the whole data frame arrived with a good checksum, spoilt otherwise; a Restart
    // fault overrides both.
    uint8_t status = FChunkComplete ? kChunkTaken : kChunkSpoilt;
    if (fault == Fault::Restart)
        status = kChunkRestart;
    // The payload sits after the data frame's 8 header bytes; Drop still commits the chunk, only
    // its reply is lost.
    if (status == kChunkTaken && fault != Fault::Nak && fault != Fault::NakAlways) {
        FCollected.insert(FCollected.end(), FChunkFrame.begin() + 8, FChunkFrame.begin() + 8 + n);
        ++FChunk;
        ++FPieces;
        FChunkLength = -1;
    }
    ReplyRegister(frame, fault, {b[6], b[7], 0x00, status});
}

bool SimFirmwareController::HandleRawReport(const uint8_t* report, size_t length)
{
    // Raw reports are claimed only in register framing while a chunk header is open and its data
    // frame is unfinished; false leaves the report to normal handling.
    if (GetFraming() != Framing::Register || FChunkLength < 0 || FChunkComplete || length < 2)
        return false;
    const uint8_t* p = report + 1;
    // Byte 0 is the report id; at most 64 bytes after it are looked at.
    const size_t avail = std::min<size_t>(length - 1, 64);
    if (FFrameLength == 0) {
        // Only the data frame's first slice opens the collection.
        if (avail < 8 || p[0] != 0x70 || p[1] != 0x71 || p[2] != 0x04 || p[3] != 0x42)
            return false;
    } else if (avail >= 10 && p[0] == 0x70 && p[1] == 0x71 && p[2] == 0x04 && p[3] != 0x42) {
        // A whole request in the middle of a data frame: the program gave the
        // chunk up. A slice that happens to look like one would need its
        // checksum to fit, too.
        const int n = RegisterFrameLength(p);
        if (n > 0 && static_cast<size_t>(n) <= avail) {
            const uint16_t crc = CrcModbus(p, static_cast<size_t>(n) - 2);
            if (p[n - 2] == (crc & 0xFF) && p[n - 1] == (crc >> 8)) {
                Note("data frame of chunk " + std::to_string(FChunk) + " left unfinished");
                FFrameLength = 0;
                FChunkFrame.clear();
                return false;
            }
        }
    }
    // A silent device swallows the slice without taking it.
    if (Silent())
        return true;
    // The data frame is n + 10 bytes; for n = 1024 that is 1034, sent as 32 slices of 32 bytes and
    // one of 10.
    const size_t expected = FFrameLength == 0 ? static_cast<size_t>(FChunkLength) + 10 : FFrameLength;
    const size_t slice = std::min(kSlice, expected - FChunkFrame.size());
    // A 32-byte slice must come under id 23 and a 10-byte one under id 10, with zero padding; a
    // mismatch is recorded but the slice is still taken.
    if (static_cast<int32_t>(length) != Usb().outputReportLength || report[0] != HostReportIdFor(slice) ||
        !std::all_of(p + slice, p + avail, [](uint8_t v) { return v == 0; }))
        Violation("data slice of " + std::to_string(slice) + " bytes under report id " + std::to_string(report[0]) +
                  " in a report of " + std::to_string(length));
    TakeSlice(p, slice);
    return true;
}

void SimFirmwareController::TakeSlice(const uint8_t* slice, size_t n)
{
    // The first slice fixes the frame length and checks the chunk index and length it repeats
    // against the header.
    if (FFrameLength == 0) {
        FFrameLength = static_cast<size_t>(FChunkLength) + 10;
        const int k = slice[4] << 8 | slice[5];
        const int length = slice[6] << 8 | slice[7];
        if (k != FChunk || length != FChunkLength)
            Violation("data frame for chunk " + std::to_string(k) + " of " + std::to_string(length) +
                      " bytes; the header announced chunk " + std::to_string(FChunk) + " of " +
                      std::to_string(FChunkLength));
    }
    FChunkFrame.insert(FChunkFrame.end(), slice, slice + n);
    Note("data slice of " + std::to_string(n) + " bytes");
    // The checksum waits until the whole frame has arrived.
    if (FChunkFrame.size() < FFrameLength)
        return;
    // The CRC covers all but the last two bytes, which hold it low byte first.
    const uint16_t crc = CrcModbus(FChunkFrame.data(), FChunkFrame.size() - 2);
    const bool crcOk = FChunkFrame[FFrameLength - 2] == (crc & 0xFF) && FChunkFrame[FFrameLength - 1] == (crc >> 8);
    if (!crcOk)
        Violation("data frame of chunk " + std::to_string(FChunk) + " with a bad checksum");
    const std::optional<Fault> fault = FaultFor(Step::ChunkData, FChunk, FChunkLength < kChunk);
    // A lost or refused data frame leaves the chunk incomplete; its trailer says so.
    FChunkComplete = crcOk && !fault;
    if (!FChunkComplete)
        FChunkFrame.clear();
    FFrameLength = FChunkComplete ? FFrameLength : 0;
}

void SimFirmwareController::OnFinal(const HostFrame& frame)
{
    const Bytes& b = frame.bytes;
    // The final write must go to the final address with bytes 6 to 8 as shown and bytes 9 to 24
    // equal to the image's last 16 bytes.
    const bool shape = frame.Address() == kFinalRegister && b[6] == 0x00 && b[7] == 0x08 && b[8] == 0x10;
    // With no transfer under way the check runs against the last flashed image, so a repeated
    // final write after success still fits.
    const Bytes& image = FStarted ? FCollected : FRegisterImage;
    const bool fits = image.size() >= 16 && std::equal(b.begin() + 9, b.begin() + 25, image.end() - 16);
    // A final write while a chunk header is still open is refused too.
    if (!shape || !fits || (FStarted && FChunkLength >= 0)) {
        Violation("final write that does not close the image: " + Hex(b));
        ReplyException(frame, 0x03);
        return;
    }
    const std::optional<Fault> fault = FaultFor(Step::Final, 0, true);
    if (fault == Fault::Silent || fault == Fault::Action)
        return;
    // The reply goes out before the state changes; Drop still completes the flash.
    ReplyRegister(frame, fault, {0x00, 0x08});
    if (fault == Fault::Nak || fault == Fault::NakAlways)
        return;
    // A repeat is answered but does not flash again.
    if (!FStarted) {
        Note("final write repeated");
        return;
    }
    // Clearing FStarted turns any later final write into a repeat.
    FStarted = false;
    FRegisterImage = FCollected;
    Flashed(FRegisterImage, {});
}

} // namespace sim

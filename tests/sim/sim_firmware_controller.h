#pragma once

#include "sim/sim_speed_controller.h"

#include <functional>
#include <optional>
#include <vector>

// A speed controller that also takes firmware, strictly, in both framings.
//
// LINK: image 1 as 16-byte blocks with code 12, then (after a restart of
// `rebootMs` during which it answers nothing) image 2 with code 4; blocks
// come in order from index 0, a repeat of the last block is acknowledged
// again, a block shorter than 16 bytes ends an image.
//
// Register framing: the start write (0x5500 to 0x2AF8), then per chunk k of
// 1,024 bytes (the last one shorter) its header, its data frame in slices of
// at most 32 bytes and its trailer, chunks in order from 0 (a chunk may be
// sent again from its header), then the final write of the image's last 16
// bytes to 0x2AF9.
//
// After a complete transfer the device runs the new firmware: it unmasks
// the images when its identity is a masked model, reads the version the
// invented firmware names and reports it from then on.

namespace sim {

class SimFirmwareController : public SimSpeedController {
public:
    using SimSpeedController::SimSpeedController;

    // The steps of a transfer, for the fault knobs.
    enum class Step {
        Handshake,   // any handshake while a transfer is under way or about to start
        Image1Block, // LINK block of image 1 with this index (-1: the last one)
        Image2Block, // LINK block of image 2 (-1: the last one)
        Start,       // register start write
        ChunkHeader, // register chunk header of chunk index (-1: the last one)
        ChunkData,   // register data frame of chunk index
        ChunkTrailer,
        Final,
    };
    enum class Fault {
        Drop,     // the piece is taken, its reply is lost (once)
        Nak,      // the piece is refused (once)
        NakAlways,// every try of the piece is refused
        Silent,   // from this piece on the device answers nothing
        Restart,  // register trailer: the device asks for a restart
        Action,   // runs the action (for instance an unplug) before the piece is looked at
    };
    void FailAt(Step step, int index, Fault fault, std::function<void()> action = {});

    // How long the device answers nothing after image 1 (LINK; default 400 ms).
    void SetRebootTime(uint32_t ms) { FRebootMs = ms; }

    // What it was flashed with, as received (before unmasking): LINK image 1
    // and image 2, or the one register image.
    const Bytes& ReceivedImage1() const { return FImage1; }
    const Bytes& ReceivedImage2() const { return FImage2; }
    const Bytes& ReceivedRegisterImage() const { return FRegisterImage; }
    // The image as the device keeps it: XORed back with its own mask when
    // it is a masked model (whole 16-byte blocks from the image's start).
    Bytes Unmasked(const Bytes& image) const;
    bool Masked() const;

    // Complete transfers, and the firmware version the last one named.
    int Flashes() const { return FFlashes; }
    const std::string& FlashedVersion() const { return FFlashedVersion; }
    // Pieces taken (blocks, chunks), repeats not counted.
    int PiecesReceived() const { return FPieces; }
    // How often a fault of FailAt acted.
    int FaultsActed() const { return FFaultsActed; }

protected:
    void HandleLink(const HostFrame& frame) override;
    void HandleOtherLink(const HostFrame& frame) override;
    void HandleRegister(const HostFrame& frame) override;
    bool HandleRawReport(const uint8_t* report, size_t length) override;
    void OnPowerUp() override;
    // Whether the block that ends a LINK image is acknowledged like the
    // others. A device that does not acknowledge it cannot tell the program
    // that it refused it either, so image 2 arriving without image 1 before
    // it is then the device's loss, not the program's fault.
    virtual bool AcknowledgesLastBlock() const { return true; }

private:
    struct StepFault {
        Step step;
        int index;
        Fault fault;
        std::function<void()> action;
        bool done = false;
    };
    // The fault due for this piece, if any; Silent and Action act at once.
    std::optional<Fault> FaultFor(Step step, int index, bool last);
    void OnLinkImageBlock(const HostFrame& frame, int part);
    void OnChunkHeader(const HostFrame& frame, bool trailer);
    void OnFinal(const HostFrame& frame);
    void TakeSlice(const uint8_t* slice, size_t n);
    void Flashed(const Bytes& image1, const Bytes& image2);
    void ReplyRegister(const HostFrame& frame, std::optional<Fault> fault, const Bytes& body);

    std::vector<StepFault> FFaults;
    uint32_t FRebootMs = 400;
    uint64_t FQuietUntil = 0;

    // LINK transfer: which image (0 none, 1 or 2) and the next block.
    int FLinkPart = 0;
    int FNextBlock = 0;
    int FLastBlock = -1;
    bool FImage1Done = false;
    Bytes FLinkImage;

    // Register transfer.
    bool FStarted = false;
    int FChunk = 0;          // the chunk expected or under way
    int FChunkLength = 0;    // n of the chunk whose header was taken; -1 none
    bool FPreviousShort = false;
    Bytes FChunkFrame;       // the data frame being collected
    size_t FFrameLength = 0; // its full length once its first slice came
    bool FChunkComplete = false;
    Bytes FCollected;

    Bytes FImage1, FImage2, FRegisterImage;
    int FFlashes = 0;
    int FPieces = 0;
    int FFaultsActed = 0;
    std::string FFlashedVersion;
};

} // namespace sim

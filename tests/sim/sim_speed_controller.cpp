/*
 * Holds the simulated speed controller's stored settings images and the write state both framings
 * share. The constructor derives the layout from the framing and identity and starts with one
 * blank mode. SetStoredModes copies the images into the factory set too, so a later FactoryReset
 * restores them unless SetFactoryModes replaced that set. The LINK and register handlers pass each
 * piece of a settings write to TakeWritePiece, which collects the pieces in FWrite and, on the
 * last one, hands the whole part to CommitWrite to copy into one stored image.
 */
#include "sim/sim_speed_controller.h"

#include <algorithm>

namespace sim {

SimSpeedController::SimSpeedController(Framing framing, SimIdentity identity, HidDeviceRecord usb)
    : SimDevice(std::move(usb)), FFraming(framing), FIdentity(std::move(identity)),
      FLayout(LayoutFor(framing, FIdentity))
{
    // FLayout is initialised before this body runs, and BlankImage and the padding in
    // SetStoredModes both read it; LayoutFor sees the identity already moved into FIdentity
    // because FIdentity is declared before FLayout.
    SetBlankModes(1);
}

HidDeviceRecord DefaultEscUsb(const std::string& path)
{
    HidDeviceRecord usb;
    usb.path = path;
    usb.vendorId = 0x10C4;
    usb.productId = 0x82CD;
    usb.product = QStringLiteral("USB HID ESC");
    usb.outputReportLength = 65;
    usb.inputReportLength = 64;
    return usb;
}

bool SimSpeedController::AcceptsHead(uint8_t head) const
{
    return std::find(FHeads.begin(), FHeads.end(), head) != FHeads.end();
}

void SimSpeedController::SetStoredModes(std::vector<Bytes> images)
{
    for (auto& image : images) {
        // Only short images are padded, with zeros; longer ones keep their extra bytes. E.g. a
        // 100-byte image with imageSize 4096 becomes 4096 bytes, the last 3996 of them zero.
        if (image.size() < static_cast<size_t>(FLayout.imageSize))
            image.resize(static_cast<size_t>(FLayout.imageSize), 0);
    }
    FModes = std::move(images);
    // The factory set becomes a copy of the new modes, replacing any images given earlier to
    // SetFactoryModes.
    FFactory = FModes;
    // Keeps the active index inside the new list; with fewer modes than before it falls back to
    // mode 0.
    if (FActive >= ModeCount())
        FActive = 0;
}

void SimSpeedController::SetBlankModes(int count)
{
    std::vector<Bytes> images;
    for (int m = 0; m < count; ++m)
        images.push_back(BlankImage(FLayout, m, count));
    SetStoredModes(std::move(images));
}

void SimSpeedController::SetFactoryModes(std::vector<Bytes> images)
{
    for (auto& image : images) {
        if (image.size() < static_cast<size_t>(FLayout.imageSize))
            image.resize(static_cast<size_t>(FLayout.imageSize), 0);
    }
    // Stored modes and FActive stay as they are, so the factory count may differ from ModeCount; a
    // full FactoryReset then replaces the stored list with this one, mode count included.
    FFactory = std::move(images);
}

void SimSpeedController::EditImages(const std::function<void(Bytes& image, int mode)>& edit, bool factoryToo)
{
    for (size_t m = 0; m < FModes.size(); ++m)
        edit(FModes[m], static_cast<int>(m));
    if (!factoryToo)
        return;
    for (size_t m = 0; m < FFactory.size(); ++m)
        edit(FFactory[m], static_cast<int>(m));
}

void SimSpeedController::OnPowerUp()
{
    // Drops an unfinished stream and write as a restart would; stored images, the active mode and
    // the counters stay.
    FStream = Stream{};
    FWrite = Write{};
    FReleased = false;
}

const Bytes& SimSpeedController::ImageForRead(int mode)
{
    FLastReadMode = mode;
    ++FSettingsReads;
    return FModes.at(static_cast<size_t>(mode));
}

SimSpeedController::Piece SimSpeedController::TakeWritePiece(int position, int next, const uint8_t* data,
                                                             size_t n, bool last)
{
    // Position 0 always starts a fresh write and drops any partial one. Otherwise a piece at the
    // position acknowledged last, or at the last piece of the write that just finished, is a
    // repeat: it is not appended again, and the caller acknowledges it once more.
    if (position == 0) {
        if (FWrite.active)
            Note("settings write started again");
        FWrite = Write{};
        FWrite.active = true;
    } else if ((!FWrite.active && position == FWrite.finished) || (FWrite.active && position == FWrite.previous)) {
        // The program missed our acknowledge and sends the piece again.
        Note("piece at " + std::to_string(position) + " repeated");
        return Piece::Repeated;
    }
    // Any other piece must come at the expected next position of an active write. E.g. LINK blocks
    // 0, 1, 3: block 3 arrives while next is 2 and is refused.
    if (!FWrite.active || position != FWrite.next) {
        Violation("settings piece at " + std::to_string(position) + " out of order (expected " +
                  std::to_string(FWrite.active ? FWrite.next : 0) + ")");
        return Piece::OutOfOrder;
    }
    FWrite.part.insert(FWrite.part.end(), data, data + n);
    FWrite.previous = position;
    FWrite.next = next;
    // The write state is cleared before CommitWrite, keeping only finished, so a resend of this
    // last piece is still recognised as a repeat.
    if (last) {
        const Bytes part = std::move(FWrite.part);
        FWrite = Write{};
        FWrite.finished = position;
        CommitWrite(part);
    }
    return Piece::Taken;
}

void SimSpeedController::CommitWrite(const Bytes& part)
{
    ++FSettingsWrites;
    // A wrong length is only recorded as a violation; the part is still written.
    if (static_cast<int>(part.size()) != FLayout.writeLength)
        Violation("settings write of " + std::to_string(part.size()) + " bytes; this device takes " +
                  std::to_string(FLayout.writeLength));
    // The first written byte names the stored mode the part belongs to; a
    // device without stored modes keeps the one image it has.
    int target = FActive;
    // The mode byte counts only when the layout has a mode count and it names an existing mode.
    // E.g. with 3 modes, a part starting 02 goes into mode 2, one starting 05 into the active
    // mode.
    if (FLayout.modeCountOffset >= 0 && !part.empty() && part[0] < FModes.size())
        target = part[0];
    Bytes& image = FModes.at(static_cast<size_t>(target));
    const size_t at = static_cast<size_t>(FLayout.writeOffset);
    // Copies from writeOffset up to the image's end at most; an offset at or past the end copies
    // nothing.
    const size_t n = std::min(part.size(), image.size() > at ? image.size() - at : 0);
    std::copy_n(part.begin(), n, image.begin() + static_cast<long>(at));
    FActive = target;
    Note("settings written into stored mode " + std::to_string(target));
}

void SimSpeedController::FactoryReset(int mode)
{
    ++FFactoryResets;
    // A negative mode replaces the whole stored list with the factory list, which may change
    // ModeCount; a named mode outside the factory list is left as it is but still counted and
    // noted.
    if (mode < 0) {
        FModes = FFactory;
        if (FActive >= ModeCount())
            FActive = 0;
        Note("factory defaults restored in every stored mode");
        return;
    }
    if (static_cast<size_t>(mode) < FFactory.size())
        FModes.at(static_cast<size_t>(mode)) = FFactory[static_cast<size_t>(mode)];
    Note("factory defaults restored in stored mode " + std::to_string(mode));
}

void SimSpeedController::HandleOtherLink(const HostFrame& frame)
{
    Violation("LINK command " + std::to_string(frame.Code()) + " is not spoken by this device: " + Hex(frame.bytes));
    // Short LINK reply with code 3, the code the LINK handler also sends as its negative
    // acknowledge.
    ReplyLinkShort(frame.Head(), 3);
}

void SimSpeedController::HandleOtherRegister(const HostFrame& frame)
{
    Violation("register request not spoken by this device: " + Hex(frame.bytes));
    // Exception code 1 for an unknown request; the register handlers send 2 for a bad address or
    // an out-of-order piece and 3 for a bad value.
    ReplyException(frame, 0x01);
}

void SimSpeedController::ReplyException(const HostFrame& frame, uint8_t code)
{
    Reply(RegisterReply(static_cast<uint8_t>(frame.Code() | 0x80), frame.Address(), {code, 0x00}));
}

void SimSpeedController::ReplyEcho(const HostFrame& frame)
{
    // Bytes 6 and 7 of the request are its data word, sent back unchanged.
    Reply(RegisterReply(frame.Code(), frame.Address(), {frame.bytes[6], frame.bytes[7]}));
}

} // namespace sim

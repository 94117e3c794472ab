#pragma once

#include "sim/sim_device.h"
#include "sim/sim_identity.h"

#include <functional>
#include <vector>

// A speed controller in either framing.
//
// LINK (addresses D1/1D and D3/3D unless set otherwise): handshake, device
// information as an 80-byte block stream, the settings image of a stored
// mode as a block stream (mode 255: the active one), settings write in
// acknowledged 16-byte blocks, factory reset, release, set-mode.
//
// Register framing: handshake at 0x2C24, device information at 0x2C25 and
// 0x2C35, the 4,096-byte image of the active mode from 0x3138, settings
// writes at 0x3538 in chunks of up to 32 bytes, factory reset (0x2B01),
// release (0x2B02), set-mode (0x2B03).
//
// Firmware transfer is not spoken yet: those requests are refused (NAK or
// exception reply) and noted as violations; a firmware-capable kind
// derives from this one and overrides HandleOtherLink/HandleOtherRegister.

namespace sim {

// 10C4:82CD, "USB HID ESC", 65-byte output and 64-byte input reports.
HidDeviceRecord DefaultEscUsb(const std::string& path = "/dev/hidraw0");

class SimSpeedController : public SimDevice {
public:
    SimSpeedController(Framing framing, SimIdentity identity, HidDeviceRecord usb = DefaultEscUsb());

    Framing GetFraming() const { return FFraming; }

    // --- identity; may change at any time (the next information read shows it)
    const SimIdentity& Identity() const { return FIdentity; }
    void SetIdentity(const SimIdentity& identity) { FIdentity = identity; }
    // LINK heads the device answers to (default D1 and D3); replies use the
    // head of the request.
    void SetHeads(std::vector<uint8_t> heads) { FHeads = std::move(heads); }

    // --- settings ---
    // Layout from the identity at construction; a test may set its own.
    const SimSettingsLayout& Layout() const { return FLayout; }
    void SetLayout(const SimSettingsLayout& layout) { FLayout = layout; }
    // The stored modes, one image each; they also become the factory
    // defaults. Images shorter than the layout's size are zero-padded.
    void SetStoredModes(std::vector<Bytes> images);
    // Blank images (see BlankImage) for count modes.
    void SetBlankModes(int count);
    void SetFactoryModes(std::vector<Bytes> images);
    // Edits every stored image (and, unless told otherwise, the factory
    // images too), e.g. with PutItem: esc.EditImages([&](Bytes& im, int) {
    // PutItem(im, esc.Layout(), 3, 2, 1, 4); });
    void EditImages(const std::function<void(Bytes& image, int mode)>& edit, bool factoryToo = true);
    const Bytes& FactoryMode(int mode) const { return FFactory.at(static_cast<size_t>(mode)); }
    const Bytes& StoredMode(int mode) const { return FModes.at(static_cast<size_t>(mode)); }
    Bytes& MutableStoredMode(int mode) { return FModes.at(static_cast<size_t>(mode)); }
    int ModeCount() const { return static_cast<int>(FModes.size()); }
    int ActiveMode() const { return FActive; }
    void SetActiveMode(int mode) { FActive = mode; }

    // --- knobs ---
    // End LINK streams with a code+1 frame instead of an empty block.
    void SetEndFrame(bool endFrame) { FEndFrame = endFrame; }

    // --- what happened ---
    int Handshakes() const { return FHandshakes; }
    int Releases() const { return FReleases; }
    bool Released() const { return FReleased; }
    int InfoReads() const { return FInfoReads; }
    int SettingsReads() const { return FSettingsReads; }
    int SettingsWrites() const { return FSettingsWrites; }
    int FactoryResets() const { return FFactoryResets; }
    int ModeSets() const { return FModeSets; }
    // The mode the last settings read streamed.
    int LastReadMode() const { return FLastReadMode; }

protected:
    bool SpeaksLink() const override { return FFraming == Framing::Link; }
    bool SpeaksRegister() const override { return FFraming == Framing::Register; }
    bool AcceptsHead(uint8_t head) const override;
    bool UsesModeForm() const override { return !TakesGeneralFormForMode(FIdentity.controller); }
    void HandleLink(const HostFrame& frame) override;
    void HandleRegister(const HostFrame& frame) override;
    void OnPowerUp() override;

    // Requests this kind does not know; the base refuses them.
    virtual void HandleOtherLink(const HostFrame& frame);
    virtual void HandleOtherRegister(const HostFrame& frame);

    // Exception reply: 71 70 04, function | 0x80, address, code, 00, CRC.
    void ReplyException(const HostFrame& frame, uint8_t code);
    // Echo of a register request's function, address and data word.
    void ReplyEcho(const HostFrame& frame);

private:
    // LINK side (sim_speed_controller_link.cpp)
    void StartStream(uint8_t head, uint8_t code, Bytes data);
    void SendStreamBlock(int index);
    void OnLinkAck();
    void OnLinkNak();
    bool ModeFromRequest(const HostFrame& frame, int& mode);
    void OnLinkBlockWrite(const HostFrame& frame);
    // Register side (sim_speed_controller_register.cpp)
    void OnRegisterRead(const HostFrame& frame);
    void OnRegisterWrite(const HostFrame& frame);
    void OnRegisterChunk(const HostFrame& frame);
    // Both: one piece of a settings write at a position (LINK block index,
    // register offset); the next piece must come at next. A piece shorter
    // than a full one ends the write.
    enum class Piece { Taken, Repeated, OutOfOrder };
    Piece TakeWritePiece(int position, int next, const uint8_t* data, size_t n, bool last);
    void CommitWrite(const Bytes& part);
    void FactoryReset(int mode); // -1: every mode
    const Bytes& ImageForRead(int mode);

    Framing FFraming;
    SimIdentity FIdentity;
    SimSettingsLayout FLayout;
    std::vector<uint8_t> FHeads{0xD1, 0xD3};
    std::vector<Bytes> FModes;
    std::vector<Bytes> FFactory;
    int FActive = 0;
    bool FEndFrame = false;

    struct Stream {
        bool active = false;
        uint8_t head = 0;
        uint8_t code = 0;
        Bytes data;
        int last = -1;      // index of the block sent last
        bool finalSent = false;
    } FStream;
    struct Write {
        bool active = false;
        int next = 0;       // LINK: block index expected; register: register offset expected
        int previous = -1;  // the piece acknowledged last (a repeat is acknowledged again)
        int finished = -1;  // the last piece of the last completed write
        Bytes part;
    } FWrite;

    int FHandshakes = 0;
    int FReleases = 0;
    bool FReleased = false;
    int FInfoReads = 0;
    int FSettingsReads = 0;
    int FSettingsWrites = 0;
    int FFactoryResets = 0;
    int FModeSets = 0;
    int FLastReadMode = -1;
};

} // namespace sim

#pragma once

#include "sim/sim_firmware_controller.h"

#include <functional>

// The LCD program box: a LINK device at D0/0D with no settings of its own.
// It answers the handshake and its device information (an 80-byte block
// stream naming "PROGRAMECARD"), takes firmware as the speed controller
// does (image 1 with code 12, a restart, image 2 with code 4, blocks in
// order with their checksums and lengths checked), except that it never
// acknowledges the short (or empty) block that ends an image: the program
// must go on without waiting for it, and must not send it again.
//
// Everything a speed controller's settings or the interface box would need
// (settings read and write, factory reset, stored modes, recorder, channel
// commands) is refused with a NAK and noted as a violation: the program has
// no business sending them to the box. Frames for other addresses are
// ignored. The register framing is not spoken unless SetAnswersRegisterPoll
// makes the box answer register handshakes, which the program must refuse
// while the box is the chosen device type.
//
// The firmware knobs (FailAt) and the reply and request knobs of SimDevice
// act as on the other devices; ReceivedImage1/2 keep what it was flashed
// with, and after a complete flash it reports the version the image names.

namespace sim {

// 10C4:82CD, "USB HID LCD BOX", 65-byte output and 64-byte input reports.
HidDeviceRecord DefaultLcdBoxUsb(const std::string& path = "/dev/hidraw2");
// "PROGRAMECARD", hardware "QXRHarLINKV1.0", firmware "V1.00".
SimIdentity DefaultLcdBoxIdentity();

class SimLcdBox : public SimFirmwareController {
public:
    explicit SimLcdBox(SimIdentity identity = DefaultLcdBoxIdentity(), HidDeviceRecord usb = DefaultLcdBoxUsb());

    // Answers register-framed handshakes as a register device would.
    void SetAnswersRegisterPoll(bool answers) { FAnswersRegister = answers; }
    int RegisterPollsAnswered() const { return FRegisterPolls; }
    // Runs when the block that ends an image arrives (part 1 or 2), before
    // the box acts on it: a test looks at the window at that moment.
    void OnImageEnd(std::function<void(int part)> action) { FOnImageEnd = std::move(action); }
    // Blocks that end an image and were refused (RefuseRequest): the program
    // waits for no answer to them, so it cannot hear of the refusal.
    int EndBlocksRefused() const { return FEndBlocksRefused; }

protected:
    bool SpeaksRegister() const override { return FAnswersRegister; }
    void HandleLink(const HostFrame& frame) override;
    void HandleRegister(const HostFrame& frame) override;
    bool AcknowledgesLastBlock() const override { return false; }
    void Refuse(const uint8_t* report, size_t length) override;

private:
    bool FAnswersRegister = false;
    int FRegisterPolls = 0;
    int FEndBlocksRefused = 0;
    std::function<void(int)> FOnImageEnd;
    // The block that ended the last image (code, index), -1 when none: it is
    // never acknowledged, so it may never come again.
    int FEndCode = -1;
    int FEndIndex = -1;
};

} // namespace sim

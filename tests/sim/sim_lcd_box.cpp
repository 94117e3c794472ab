/*
 * Simulates the LCD program box as a firmware controller at head D0. It accepts only a fixed set
 * of LINK codes and answers any other with a NAK and a violation. For the two firmware image
 * codes, it remembers which block ended the last image and notes a violation if that block comes
 * again. The base class then handles each accepted frame. A register handshake at 0x2C24 is
 * answered and counted; any other register frame is a violation. Refuse counts refused end blocks
 * before the base class refuses them.
 */
#include "sim/sim_lcd_box.h"

namespace sim {

namespace {

constexpr uint8_t kHead = 0xD0;
constexpr uint8_t kNak = 3;
constexpr uint8_t kImage2 = 4;
constexpr uint8_t kImage1 = 12;
constexpr uint16_t kHandshakeRegister = 0x2C24;

// What the box knows: the handshake, acknowledges, release, its device
// information and the two firmware images.
bool BoxCommand(uint8_t code)
{
    switch (code) {
    case 0: case 1: case 2: case 3: case 5: case 7: case kImage2: case kImage1:
        return true;
    default:
        return false;
    }
}

} // namespace

HidDeviceRecord DefaultLcdBoxUsb(const std::string& path)
{
    HidDeviceRecord usb = DefaultEscUsb(path);
    usb.product = QStringLiteral("USB HID LCD BOX");
    return usb;
}

SimIdentity DefaultLcdBoxIdentity()
{
    return {"V1.00", "QXRHarLINKV1.0", "PROGRAMECARD"};
}

SimLcdBox::SimLcdBox(SimIdentity identity, HidDeviceRecord usb)
    : SimFirmwareController(Framing::Link, std::move(identity), std::move(usb))
{
    SetHeads({kHead});
}

void SimLcdBox::HandleLink(const HostFrame& frame)
{
    const uint8_t code = frame.Code();
    if (!BoxCommand(code)) {
        Violation("LINK command " + std::to_string(code) + " sent to the LCD program box, which has no such command: " +
                  Hex(frame.bytes));
        ReplyLinkShort(frame.Head(), kNak);
        return;
    }
    if (code == kImage1 || code == kImage2) {
        const Bytes& b = frame.bytes;
        // Byte 2 is the block length, and bytes 3 and 4 hold the block index, low byte first.
        const int index = b[3] | b[4] << 8;
        // For example, code 12 index 37 with length 10 is remembered; a second code 12 block with
        // index 37 is then a violation.
        if (code == FEndCode && index == FEndIndex)
            Violation("the block that ended image " + std::to_string(code == kImage1 ? 1 : 2) +
                      " came again; the box never acknowledges it");
        // Index 0 or a switch of image code starts afresh, so the same index may end a later
        // image.
        if (index == 0 || code != FEndCode)
            FEndCode = FEndIndex = -1;
        // A block shorter than 16 bytes ends the image; the callback runs before the base class
        // acts on the block.
        if (b[2] < 16) {
            FEndCode = code;
            FEndIndex = index;
            if (FOnImageEnd)
                FOnImageEnd(code == kImage1 ? 1 : 2);
        }
    }
    SimFirmwareController::HandleLink(frame);
}

void SimLcdBox::HandleRegister(const HostFrame& frame)
{
    // Only a read of the handshake register with count 1 is answered, with the value 0x0001.
    if (frame.Code() == 0x03 && frame.Address() == kHandshakeRegister && frame.Data() == 0x0001) {
        ++FRegisterPolls;
        Reply(RegisterReply(0x03, kHandshakeRegister, {0x00, 0x01}));
        return;
    }
    Violation("register request sent to the LCD program box, which is reached in the LINK framing: " +
              Hex(frame.bytes));
}

void SimLcdBox::Refuse(const uint8_t* report, size_t length)
{
    const uint8_t* p = report + 1;
    // The same end-block test as in HandleLink, applied to the raw report; these refusals are
    // counted because the program never hears of them.
    if (length >= 4 && p[0] == kHead && (p[1] == kImage1 || p[1] == kImage2) && p[2] < 16)
        ++FEndBlocksRefused;
    SimFirmwareController::Refuse(report, length);
}

} // namespace sim

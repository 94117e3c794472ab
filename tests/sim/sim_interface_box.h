#pragma once

#include "sim/sim_device.h"
#include "sim/sim_identity.h"
#include "sim/sim_speed_controller.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The interface box: one USB device with up to eight speed controllers
// behind it, one a channel, reached over UART or CAN.
//
// The box itself answers at D2/2D: the handshake and its device
// information (as a LINK speed controller would), and its commands: box mode
// (21), channel presence (17) and channel select (18). The modes:
//   1 plain box;
//   2 UART to ESC: scan and select at D2, the selected controller at D1;
//   3 CAN: scan and select at D3, the selected controller at D3 as well
//     (codes 17 and 18 there stay the box's);
//   4 CAN to ESC: scan and select at D3 (presence requests carry the scan
//     marker 1), the selected controller at D1;
//   5 ESC parameters: select at D2, then a Modbus RTU request in a report of
//     id 0x0A goes to the selected channel's controller, slave 1 with four
//     holding registers, and its reply comes back in a 49-byte report.
// Frames for the selected controller are handed to the device on that
// channel as the program wrote them, and its replies come back through the
// box, so that device checks them as strictly as if it were plugged in. A
// channel without a device, or no channel selected, is silent.
//
// The base class's fault knobs act on every reply leaving the box, the
// forwarded ones included; the box adds its own below.

namespace sim {

// 0483:5720, "RELAYBOX HID FS", 65-byte output and 64-byte input reports.
HidDeviceRecord DefaultBoxUsb(const std::string& path = "/dev/hidraw1");
// "QX_RELAYBOX" with its extra identity text.
SimIdentity DefaultBoxIdentity();

class SimInterfaceBox : public SimDevice {
public:
    enum class Mode { PowerUp = 0, Plain = 1, UartToEsc = 2, Can = 3, CanToEsc = 4, EscParams = 5 };

    explicit SimInterfaceBox(const SimIdentity& identity = DefaultBoxIdentity(), HidDeviceRecord usb = DefaultBoxUsb());

    // --- channels (1 to 8) ---
    // A speed controller of this identity on the channel, with the box's
    // report lengths; returned for setting it up. Device may be any kind of
    // speed controller, such as one that takes firmware.
    template <class Device = SimSpeedController>
    Device& AddController(int channel, Framing framing, const SimIdentity& identity)
    {
        auto device = std::make_shared<Device>(framing, identity, ChannelUsb(channel));
        PlugIn(channel, device);
        return *device;
    }
    SimSpeedController* Controller(int channel) const;
    void RemoveController(int channel);
    // The four holding registers of the channel's controller (Modbus side).
    std::array<uint16_t, 4>& Registers(int channel);
    const std::array<uint16_t, 4>& Registers(int channel) const;

    // --- what happened ---
    Mode GetMode() const { return FMode; }
    int SelectedChannel() const { return FSelected; }
    // Every acknowledged channel selection, in order.
    const std::vector<int>& Selections() const { return FSelections; }
    int PresenceRequests() const { return FPresenceRequests; }
    // The Modbus requests of the pass-through, as they came.
    const std::vector<Bytes>& PassThroughRequests() const { return FModbusRequests; }
    // The box's own handshakes and information reads.
    const SimSpeedController& Core() const { return *FCore; }

    // --- faults ---
    // The next n channel selections are answered with a NAK.
    void RefuseSelects(int n) { FRefuseSelects = n; }
    // Presence requests get the short acknowledge [head, 17, EE, tail]
    // instead of the presence frame.
    void SetShortPresence(bool shortAck) { FShortPresence = shortAck; }
    // What goes wrong with the reply to the nth pass-through from now.
    enum class PassThroughFault {
        Silent,        // no reply at all
        WholeReport,   // the reply in a full input report instead of 49 bytes
        OtherSlave,    // from slave 2
        BadCrc,        // the Modbus CRC does not fit
        Exception,     // the controller refuses: function | 0x80, code 4
        WrongCount,    // a read reply claiming 6 data bytes, a write reply echoing 3 registers
    };
    void FailPassThrough(PassThroughFault kind, int nth = 1);

    void Attach(VirtualClock* clock, Transcript* transcript) override;

protected:
    bool SpeaksLink() const override { return true; }
    bool SpeaksRegister() const override { return false; }
    bool AcceptsHead(uint8_t head) const override;
    void HandleLink(const HostFrame& frame) override;
    void HandleRegister(const HostFrame&) override {}
    bool HandleRawReport(const uint8_t* report, size_t length) override;
    void OnPowerUp() override;
    void Refuse(const uint8_t* report, size_t length) override;

private:
    struct Channel {
        std::shared_ptr<SimSpeedController> device;
        std::array<uint16_t, 4> registers{};
    };
    HidDeviceRecord ChannelUsb(int channel) const;
    void PlugIn(int channel, std::shared_ptr<SimSpeedController> device);
    static bool IsRegisterRequest(const uint8_t* report);
    static bool IsPassThrough(const uint8_t* report, size_t length);
    bool ChannelSideMode() const { return FMode == Mode::Can || FMode == Mode::CanToEsc; }
    uint8_t ScanHead() const;
    bool IsBoxCommand(uint8_t head, uint8_t code) const;
    // Who takes a LINK frame with this head, other than the box's commands.
    SimDevice* ForwardTarget(uint8_t head) const;
    void Forward(SimDevice& target, const uint8_t* report, size_t length);
    void OnBoxMode(const HostFrame& frame);
    void OnPresence(const HostFrame& frame);
    void OnSelect(const HostFrame& frame);
    void OnPassThrough(const uint8_t* report, size_t length);
    Bytes ModbusAnswer(Channel& channel, const Bytes& request);
    void SendPassThroughReply(Bytes reply);
    Channel& At(int channel);
    const Channel& At(int channel) const;

    std::shared_ptr<SimSpeedController> FCore; // the box's own identity at D2
    std::array<Channel, 8> FChannels;
    VirtualClock* FClockRef = nullptr;
    Transcript* FTranscriptRef = nullptr;
    Mode FMode = Mode::PowerUp;
    int FSelected = 0;
    std::vector<int> FSelections;
    int FPresenceRequests = 0;
    std::vector<Bytes> FModbusRequests;
    int FRefuseSelects = 0;
    bool FShortPresence = false;
    std::vector<std::pair<PassThroughFault, int>> FPassFaults;
};

} // namespace sim

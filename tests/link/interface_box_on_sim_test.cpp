// The link through the simulated interface box: box modes, channel presence
// and selection, and then the controller on the selected channel, which the
// link reads and writes exactly as if it were plugged in itself.

#include "link/device_info.h"
#include "link/device_link.h"
#include "link_printers.h"
#include "sim/sim_rig.h"

#include <gtest/gtest.h>

namespace {

using namespace sim;

// One parameter set for each box type: the argument of the box-mode command, the pair the box
// scans at, the pair of the controller on a selected channel, and the two golden frames expected
// first on the wire.
struct BoxMode {
    DeviceType type;
    uint8_t argument; // of the box-mode command
    AddressPair scan;
    AddressPair channel;
    const char* modeFrame; // golden, CRC-16/XMODEM from Python
    const char* presenceFrame;
};

// Prints RELAYBOX followed by the type's offset from RelayBox1 plus one, the same text that the
// suite's name generator builds.
std::ostream& operator<<(std::ostream& out, const BoxMode& m)
{
    return out << "RELAYBOX" << static_cast<int>(m.type) - static_cast<int>(DeviceType::RelayBox1) + 1;
}

class BoxOnSim : public ::testing::TestWithParam<BoxMode> {
protected:
    // Sets the start values, routes the selected-device hook to the field, and puts controllers on
    // channels 3 and 5. It then expects the box to be the only enumerated device, opens it and
    // marks the state connected and busy.
    BoxOnSim()
    {
        state->ApplyStartValues();
        link.hooks.SelectedDevice = [this] { return selected; };
        box.AddController(3, Framing::Link, {"V4.10", "HW-S4", "Quorvane_V4"}).SetBlankModes(3);
        box.AddController(5, Framing::Link, {"V1.20", "KES-80HV", "Velmor ESC"}).SetBlankModes(2);
        const auto records = backend.Enumerate();
        EXPECT_EQ(records.size(), 1u);
        link.SelectDevice(records.front());
        EXPECT_TRUE(link.OpenSelectedPort());
        state->FConnected = true;
        state->FBusy = true;
    }

    // The box in the mode of the test, addressed where it scans.
    void EnterMode(const BoxMode& m)
    {
        // Set before sending, because the selected type decides byte 3 of the mode frame: 00, 01
        // or 02 in the golden frames.
        selected = m.type;
        state->SetAddress(kInterfaceBoxPair);
        ASSERT_TRUE(link.SendRelayboxSelect(cmdBoxMode, m.argument));
        EXPECT_EQ(link.PollReply(cmdBoxMode), AckResult::Expected);
        // After the mode is taken, later requests go to the pair the box scans at.
        state->SetAddress(m.scan);
    }
    void Select(int channel)
    {
        ASSERT_TRUE(link.SendRelayboxSelect(cmdChannelSelect, static_cast<uint8_t>(channel)));
        ASSERT_EQ(link.PollReply(cmdAck), AckResult::Expected);
    }
    // The first 80 bytes of the buffer, compared as the device-information block.
    Bytes Info() const { return Bytes(buffer->begin(), buffer->begin() + 80); }
    std::span<uint8_t, DeviceLink::kStreamBufferSize> Buffer() { return *buffer; }

    // Members are initialised in declaration order, so the clock must come before the waiter and
    // backend, and the state before the link that takes *state. Reordering them would hand out
    // objects not yet built.
    VirtualClock clock;
    VirtualWaiter waiter{clock};
    SimBackend backend{clock};
    SimInterfaceBox& box = backend.Add(std::make_shared<SimInterfaceBox>());
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    DeviceLink link{*state, backend, waiter};
    DeviceType selected = DeviceType::RelayBox2;
    std::unique_ptr<std::array<uint8_t, DeviceLink::kStreamBufferSize>> buffer =
        std::make_unique<std::array<uint8_t, DeviceLink::kStreamBufferSize>>();
};

TEST_P(BoxOnSim, ModeFramePresenceAndTheBoxsOwnIdentity)
{
    const BoxMode& m = GetParam();
    EnterMode(m);
    // Set only around the presence request and cleared right after, so later frames carry no scan
    // marker.
    state->FChannelScan = true; // the CAN-to-ESC marker rides on a scan's requests only
    ASSERT_TRUE(link.SendCommand(cmdChannelPresence));
    EXPECT_EQ(link.PollReply(cmdChannelPresence), AckResult::Expected);
    state->FChannelScan = false;
    // The controllers on channels 3 and 5 appear at indices 2 and 4.
    const std::array<bool, 8> present{false, false, true, false, true, false, false, false};
    EXPECT_EQ(link.ChannelPresent(), present);

    // The first frame sent is the mode command and the second is the presence request, compared as
    // hex with the golden frames.
    const auto sent = backend.GetTranscript().Frames(Direction::ToDevice);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(Hex(sent[0]), m.modeFrame);
    EXPECT_EQ(Hex(sent[1]), m.presenceFrame);

    // The box itself still answers at its own pair with its own identity.
    state->SetAddress(kInterfaceBoxPair);
    ASSERT_TRUE(link.ReadBlockStream(cmdDeviceInfo, Buffer(), false));
    EXPECT_EQ(Info(), DefaultBoxIdentity().InfoBytes());
    EXPECT_EQ(ApplyDeviceInfo(*state, std::span<const uint8_t, kDeviceInfoLength>(buffer->data(), kDeviceInfoLength), 1), "");
    EXPECT_EQ(state->FExtraInfo, "8 channels");
    EXPECT_TRUE(backend.Clean()) << backend.Problems();
}

TEST_P(BoxOnSim, TheSelectedChannelsControllerIsReadAndWrittenAsIfPluggedIn)
{
    const BoxMode& m = GetParam();
    EnterMode(m);
    state->SetAddress(m.channel);
    // Nobody answers the controller's pair before a channel is chosen
    // (in CAN mode the box's own CAN side does).
    ASSERT_TRUE(link.SendCommand(cmdHandshake));
    // Only in the mode whose channel pair is the speed controller's is there silence to check. In
    // the other modes the reply is drained without checking it.
    if (m.channel == kSpeedControllerPair)
        EXPECT_EQ(link.PollReply(cmdHandshakeReply), AckResult::NoReply);
    else
        link.DrainReply(cmdHandshakeReply);

    state->SetAddress(m.scan);
    // The channel is selected at the scan pair, then traffic moves to the channel pair.
    Select(5);
    state->SetAddress(m.channel);
    SimSpeedController& esc = *box.Controller(5);
    ASSERT_TRUE(link.SendCommand(cmdHandshake));
    EXPECT_EQ(link.PollReply(cmdHandshakeReply), AckResult::Expected);
    ASSERT_TRUE(link.ReadBlockStream(cmdDeviceInfo, Buffer(), false));
    EXPECT_EQ(Info(), esc.Identity().InfoBytes());
    ASSERT_EQ(ApplyDeviceInfo(*state, std::span<const uint8_t, kDeviceInfoLength>(buffer->data(), kDeviceInfoLength), 1), "");
    EXPECT_EQ(state->FController, "Velmor ESC");

    // The scope ends at the closing brace, so the first-read flag is off again before the settings
    // write.
    esc.SetActiveMode(1);
    {
        const DeviceLink::FirstReadScope firstRead(link);
        ASSERT_TRUE(link.ReadBlockStream(cmdReadSettings, Buffer(), false));
    }
    // Only the first imageSize bytes are compared with the stored mode.
    const auto size = static_cast<std::size_t>(esc.Layout().imageSize);
    EXPECT_EQ(Bytes(buffer->begin(), buffer->begin() + static_cast<std::ptrdiff_t>(size)), esc.StoredMode(1));

    // Offset and length are taken from the state after the info and settings reads, so the write
    // covers exactly the settings slice.
    const auto offset = static_cast<std::size_t>(state->FSettingsOffset);
    const auto length = static_cast<std::size_t>(state->FSettingsLength);
    // Starting at offset + 1 keeps the first settings byte as it was read. The rest get i*11
    // truncated to 8 bits; for example i = 30 gives 330, stored as 74.
    for (std::size_t i = offset + 1; i < offset + length; ++i)
        (*buffer)[i] = static_cast<uint8_t>(i * 11);
    const Bytes written(buffer->begin() + static_cast<std::ptrdiff_t>(offset),
                        buffer->begin() + static_cast<std::ptrdiff_t>(offset + length));
    ASSERT_TRUE(link.WriteLinkBlocks(cmdWriteSettings, std::span<const uint8_t>(*buffer).subspan(offset, length), 500));
    EXPECT_EQ(Bytes(esc.StoredMode(1).begin() + static_cast<std::ptrdiff_t>(offset),
                    esc.StoredMode(1).begin() + static_cast<std::ptrdiff_t>(offset + length)),
              written);
    // The other channel's controller heard nothing of it.
    EXPECT_EQ(box.Controller(3)->Handshakes(), 0);
    EXPECT_EQ(box.Controller(3)->SettingsWrites(), 0);
    // The box saw exactly one channel selection, channel 5.
    EXPECT_EQ(box.Selections(), std::vector<int>{5});
    EXPECT_TRUE(backend.Clean()) << backend.Problems();
}

// Three modes. The mode frame always goes out at D2/2D. The presence frame goes to the scan pair:
// D2/2D for RELAYBOX2, D3/3D for the other two.
INSTANTIATE_TEST_SUITE_P(
    Modes, BoxOnSim,
    ::testing::Values(BoxMode{DeviceType::RelayBox2, 2, kInterfaceBoxPair, kSpeedControllerPair,
                              "D2 15 00 00 02 C1 F4 2D", "D2 11 00 00 00 72 1E 2D"},
                      BoxMode{DeviceType::RelayBox3, 2, kChannelSidePair, kChannelSidePair,
                              "D2 15 00 01 02 F0 C7 2D", "D3 11 00 00 00 23 B4 3D"},
                      BoxMode{DeviceType::RelayBox4, 2, kChannelSidePair, kSpeedControllerPair,
                              "D2 15 00 02 02 A3 92 2D", "D3 11 00 00 01 02 A4 3D"}),
    [](const ::testing::TestParamInfo<BoxMode>& info) {
        return "RELAYBOX" + std::to_string(static_cast<int>(info.param.type) - static_cast<int>(DeviceType::RelayBox1) + 1);
    });

} // namespace

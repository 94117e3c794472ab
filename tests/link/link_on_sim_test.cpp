// The link against the simulated speed controller, end to end in virtual
// time: the simulated device was written separately and checks every frame
// the link sends (report ids, checksums, block order).

#include "link/device_info.h"
#include "link/device_link.h"
#include "sim/sim_rig.h"

#include <gtest/gtest.h>

namespace {

using namespace sim;

// Fixture that connects a link to a simulated backend driven by a virtual clock, so waits and
// time-outs advance only that clock. Tests check results through a heap buffer and the app state.
class LinkOnSim : public ::testing::Test {
protected:
    LinkOnSim() { state->ApplyStartValues(); }

    // Adds one simulated controller, sets the state's framing flag to match, and opens it through
    // the link's usual select-and-open path. The one-record check fails if another device was
    // already present.
    SimSpeedController& Connect(Framing framing, SimIdentity id)
    {
        auto& esc = backend.Add(std::make_shared<SimSpeedController>(framing, id, DefaultEscUsb("/dev/hidraw3")));
        esc.SetBlankModes(3);
        state->FLinkFraming = framing == Framing::Link;
        const auto records = backend.Enumerate();
        EXPECT_EQ(records.size(), 1u);
        link.SelectDevice(records.front());
        EXPECT_TRUE(link.OpenSelectedPort());
        state->FConnected = true;
        // Busy must be set for link operations to carry on: clearing it during a write makes the
        // write fail and drops the connection, as a later test shows.
        state->FBusy = true;
        return esc;
    }

    // Fixed-extent view of the whole stream buffer, the form ReadBlockStream takes.
    std::span<uint8_t, DeviceLink::kStreamBufferSize> Buffer() { return *buffer; }
    // Copy of n buffered bytes from offset; offset plus n must stay within the buffer.
    Bytes Buffered(std::size_t offset, std::size_t n) const
    {
        return Bytes(buffer->begin() + static_cast<std::ptrdiff_t>(offset),
                     buffer->begin() + static_cast<std::ptrdiff_t>(offset + n));
    }
    // Frames the link wrote that match.
    int Sent(const std::function<bool(const Bytes&)>& match) const
    {
        return backend.GetTranscript().Count(Direction::ToDevice, match);
    }
    // Short frames carry the code and then its complement: NAK is code 3 with 0xFC, ACK is code 2
    // with 0xFD.
    static bool IsLinkNak(const Bytes& f) { return f.size() == 4 && f[1] == 3 && f[2] == 0xFC; }
    static bool IsLinkAck(const Bytes& f) { return f.size() == 4 && f[1] == 2 && f[2] == 0xFD; }
    // Identity, blocks and layout, as the supervisor takes them.
    void TakeInfo()
    {
        std::span<const uint8_t, kDeviceInfoLength> info(buffer->data(), kDeviceInfoLength);
        // An empty message means the info was taken. It fills the controller name and the settings
        // offset and length that later steps use.
        EXPECT_EQ(ApplyDeviceInfo(*state, info, 1), "");
    }

    // Members are built in declaration order: the clock comes before the waiter and backend that
    // hold it, and state, backend and waiter come before the link that receives them.
    VirtualClock clock;
    VirtualWaiter waiter{clock};
    SimBackend backend{clock};
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    DeviceLink link{*state, backend, waiter};
    std::unique_ptr<std::array<uint8_t, DeviceLink::kStreamBufferSize>> buffer =
        std::make_unique<std::array<uint8_t, DeviceLink::kStreamBufferSize>>();
};

SimIdentity Airplane() { return {"V1.02", "HW-A1", "AIRPLANE_ESC", {}, {}}; }
SimIdentity Series() { return {"V4.10", "HW-S4", "Quorvane_V4", {}, {}}; }

TEST_F(LinkOnSim, LinkIdentifyReadWriteAndReadBack)
{
    auto& esc = Connect(Framing::Link, Series());
    ASSERT_TRUE(link.SendCommand(cmdHandshake));
    // In LINK framing the reply is polled for; the register test below waits for an acknowledge
    // instead.
    EXPECT_EQ(link.PollReply(cmdHandshakeReply), AckResult::Expected);

    ASSERT_TRUE(link.ReadBlockStream(cmdDeviceInfo, Buffer(), false));
    EXPECT_EQ(Buffered(0, 80), esc.Identity().InfoBytes());
    TakeInfo();
    EXPECT_EQ(state->FController, "Quorvane_V4");

    esc.SetActiveMode(1);
    {
        const DeviceLink::FirstReadScope firstRead(link); // mode 255: the active mode
        ASSERT_TRUE(link.ReadBlockStream(cmdReadSettings, Buffer(), false));
    }
    const auto size = static_cast<std::size_t>(esc.Layout().imageSize);
    // The stored image of mode 1 together with LastReadMode of 1 shows the read asked for the
    // active mode.
    EXPECT_EQ(Buffered(0, size), esc.StoredMode(1));
    EXPECT_EQ(esc.LastReadMode(), 1);

    // The written part as the program's layout has it.
    const auto offset = static_cast<std::size_t>(state->FSettingsOffset);
    const auto length = static_cast<std::size_t>(state->FSettingsLength);
    EXPECT_EQ(static_cast<int>(offset), esc.Layout().writeOffset);
    EXPECT_EQ(static_cast<int>(length), esc.Layout().writeLength);
    // Every byte after the first in the written range changes (i times 7, cut to eight bits), so a
    // block left out of the write would show up in the read-back.
    for (std::size_t i = offset + 1; i < offset + length; ++i)
        (*buffer)[i] = static_cast<uint8_t>(i * 7);
    const Bytes written = Buffered(offset, length);
    ASSERT_TRUE(link.WriteLinkBlocks(cmdWriteSettings, std::span<const uint8_t>(*buffer).subspan(offset, length), 500));
    // One completed settings write stores the whole range.
    EXPECT_EQ(esc.SettingsWrites(), 1);
    EXPECT_EQ(Bytes(esc.StoredMode(1).begin() + static_cast<std::ptrdiff_t>(offset),
                    esc.StoredMode(1).begin() + static_cast<std::ptrdiff_t>(offset + length)),
              written);
    EXPECT_TRUE(state->FConnected);
    EXPECT_TRUE(backend.Clean()) << backend.Problems();
}

TEST_F(LinkOnSim, RegisterIdentifyReadWriteAndReadBack)
{
    auto& esc = Connect(Framing::Register, Airplane());
    ASSERT_TRUE(link.SendCommand(cmdHandshake));
    EXPECT_EQ(link.WaitAck(cmdHandshakeReply), AckResult::Expected);

    ASSERT_TRUE(link.ReadBlockStream(cmdDeviceInfo, Buffer(), false));
    Bytes info = esc.Identity().InfoBytes();
    info.resize(64); // the register framing has no second model block
    EXPECT_EQ(Buffered(0, 64), info);
    TakeInfo();
    // The offset and length come from the simulated layout through ApplyDeviceInfo.
    EXPECT_EQ(state->FSettingsOffset, 2048);
    EXPECT_EQ(state->FSettingsLength, 688);

    ASSERT_TRUE(link.ReadBlockStream(cmdReadSettings, Buffer(), false));
    EXPECT_EQ(Buffered(0, 4096), Bytes(esc.StoredMode(0).begin(), esc.StoredMode(0).begin() + 4096));
    // RegisterOffset matches the bytes moved, halved: 4096 read gives 2048 here, and the 688
    // written gives 344 below.
    EXPECT_EQ(link.RegisterOffset(), 2048);

    for (std::size_t i = 2049; i < 2048 + 688; ++i)
        (*buffer)[i] = static_cast<uint8_t>(i * 5);
    const Bytes written = Buffered(2048, 688);
    ASSERT_TRUE(link.WriteRegisterBlocks(std::span<const uint8_t>(*buffer).subspan(2048, 688), 300));
    EXPECT_EQ(link.RegisterOffset(), 344);
    EXPECT_EQ(Bytes(esc.StoredMode(0).begin() + 2048, esc.StoredMode(0).begin() + 2048 + 688), written);
    EXPECT_TRUE(backend.Clean()) << backend.Problems();
}

TEST_F(LinkOnSim, ADamagedBlockIsRefusedAndSentAgain)
{
    auto& esc = Connect(Framing::Link, Airplane());
    esc.FailReply(ReplyFault::Corrupt, 3);
    ASSERT_TRUE(link.ReadBlockStream(cmdDeviceInfo, Buffer(), false));
    EXPECT_EQ(Buffered(0, 80), esc.Identity().InfoBytes());
    // A single NAK shows the corrupted block was refused once and the resent copy accepted.
    EXPECT_EQ(Sent(IsLinkNak), 1);
    EXPECT_TRUE(backend.Clean()) << backend.Problems();
}

TEST_F(LinkOnSim, AStreamEndedByTheNextCodeKeepsItsData)
{
    auto& esc = Connect(Framing::Link, Airplane());
    esc.SetEndFrame(true);
    ASSERT_TRUE(link.ReadBlockStream(cmdDeviceInfo, Buffer(), false));
    EXPECT_EQ(Buffered(0, 80), esc.Identity().InfoBytes());
    // 80 info bytes are five 16-byte blocks, so there are five acks.
    EXPECT_EQ(Sent(IsLinkAck), 5) << "the end frame is not answered";
    EXPECT_TRUE(backend.Clean()) << backend.Problems();
}

TEST_F(LinkOnSim, ARefusedBlockOfAWriteIsRepeated)
{
    auto& esc = Connect(Framing::Link, Series());
    ASSERT_TRUE(link.ReadBlockStream(cmdDeviceInfo, Buffer(), false));
    TakeInfo();
    ASSERT_TRUE(link.ReadBlockStream(cmdReadSettings, Buffer(), false));
    // The third reply to the write is a NAK; the stored byte at offset plus 40 shows the refused
    // block was sent again.
    esc.FailReply(ReplyFault::Nak, 3);
    const auto offset = static_cast<std::size_t>(state->FSettingsOffset);
    const auto length = static_cast<std::size_t>(state->FSettingsLength);
    (*buffer)[offset + 40] = 0x5A;
    ASSERT_TRUE(link.WriteLinkBlocks(cmdWriteSettings, std::span<const uint8_t>(*buffer).subspan(offset, length), 500));
    EXPECT_EQ(esc.StoredMode(0)[offset + 40], 0x5A);
    EXPECT_TRUE(backend.Clean()) << backend.Problems();
}

TEST_F(LinkOnSim, RegisterReplyWithBadChecksumIsReadPast)
{
    auto& esc = Connect(Framing::Register, Airplane());
    // The fortieth reply has a broken checksum, yet all 4096 bytes still arrive.
    esc.FailReply(ReplyFault::BadCrc, 40);
    ASSERT_TRUE(link.ReadBlockStream(cmdReadSettings, Buffer(), false));
    EXPECT_EQ(Buffered(0, 4096), Bytes(esc.StoredMode(0).begin(), esc.StoredMode(0).begin() + 4096));
}

TEST_F(LinkOnSim, ClearingBusyStopsAWriteAndDropsTheConnection)
{
    auto& esc = Connect(Framing::Link, Series());
    ASSERT_TRUE(link.ReadBlockStream(cmdDeviceInfo, Buffer(), false));
    TakeInfo();
    esc.AtRequest(3, [this] { state->FBusy = false; }); // while block 2 goes out
    // The 96-byte range is six blocks, but only three write frames go out before the cleared busy
    // flag stops the write.
    EXPECT_FALSE(link.WriteLinkBlocks(cmdWriteSettings, std::span<const uint8_t>(*buffer).subspan(48, 96), 500));
    EXPECT_FALSE(state->FConnected);
    EXPECT_EQ(esc.SettingsWrites(), 0) << "the write never completed";
    EXPECT_EQ(backend.GetTranscript().Count(Direction::ToDevice, [](const Bytes& f) { return f[1] == cmdWriteSettings; }), 3);
}

TEST_F(LinkOnSim, ADeviceRemovedMidStreamIsDroppedAndRediscoveryQueued)
{
    auto& esc = Connect(Framing::Link, Series());
    int lost = 0;
    link.hooks.DeviceLost = [&] { ++lost; };
    state->FController = "Quorvane_V4";
    // Ten reads drain a pending reply; the third read of the stream fails.
    esc.FailRead(13, true);
    // A failed read counts as the device gone: the hook fires once, the port closes, the backend
    // is reinitialised, and the controller name, connected flag and busy flag are cleared.
    EXPECT_FALSE(link.ReadBlockStream(cmdReadSettings, Buffer(), false));
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(link.HasOpenDevice());
    EXPECT_EQ(backend.ReinitCount(), 1);
    EXPECT_EQ(backend.OpenPorts(), 0);
    EXPECT_TRUE(state->FController.empty());
    EXPECT_FALSE(state->FConnected);
    EXPECT_FALSE(state->FBusy);
}

TEST_F(LinkOnSim, ASilentDeviceCostsVirtualTimeOnly)
{
    auto& esc = Connect(Framing::Link, Airplane());
    esc.SetSilent(true);
    const uint64_t start = clock.Now();
    EXPECT_FALSE(link.ReadBlockStream(cmdDeviceInfo, Buffer(), false));
    // Silence spends over 1500 ms of virtual time in time-outs but, unlike a failed read, leaves
    // the connection standing.
    EXPECT_GT(clock.Now() - start, 1500u);
    EXPECT_TRUE(state->FConnected);
}

} // namespace

/*
 * Tests the command layer of DeviceLink: how link and register frames are built, when the mode
 * byte is 255, the box-select form, send retries, and the reply waits. The fixture routes three
 * link hooks to fields that tests change between calls, because the hooks are read at each send or
 * wait. rig.Sent(i, n) gives the first n frame bytes of write i without its report id, which is
 * checked separately through device.writes.
 */
#include "scripted_port.h"

#include <gtest/gtest.h>

namespace {

using namespace linktest;

class Commands : public ::testing::Test {
protected:
    // The lambdas capture this, so they return the fields' current values at each call, not the
    // values at construction.
    Commands()
    {
        rig.link.hooks.DeviceListed = [this] { return listed; };
        rig.link.hooks.SelectedDevice = [this] { return selected; };
        rig.link.hooks.StoredModeIndex = [this] { return modeIndex; };
    }
    uint32_t Now() const { return rig.clock.TickCount(); }

    LinkRig rig;
    bool listed = true;
    DeviceType selected = DeviceType::SpeedController;
    int modeIndex = 2;
};

TEST_F(Commands, LinkFramesOfTheSelectedAddressAndMode)
{
    // The handshake is a 4-byte link frame at the default D1/1D pair, sent under report id 1.
    ASSERT_TRUE(rig.link.SendCommand(cmdHandshake));
    EXPECT_EQ(rig.Sent(0, 4), (Bytes{0xD1, 0x00, 0xFF, 0x1D}));
    EXPECT_EQ(rig.device.writes[0][0], 1);

    // A 9-byte frame under id 3. Byte 5 carries the stored mode index, 2 here.
    ASSERT_TRUE(rig.link.SendCommand(cmdReadSettings));
    EXPECT_EQ(rig.Sent(1, 9), (Bytes{0xD1, 0x09, 0x01, 0x00, 0x00, 0x02, 0x9E, 0x1F, 0x1D}));
    EXPECT_EQ(rig.device.writes[1][0], 3);

    // With this controller name the frame is 8 bytes, has no mode byte, and byte 2 changes from 01
    // to 00.
    rig.state->FController = "AIRPLANE";
    ASSERT_TRUE(rig.link.SendCommand(cmdReadSettings));
    EXPECT_EQ(rig.Sent(2, 8), (Bytes{0xD1, 0x09, 0x00, 0x00, 0x00, 0xC4, 0x6E, 0x1D}));
}

// The mode byte is 255 inside a first-read scope, during a channel scan, and when the stored index
// is -1. Only a real index, 0 here, is sent as itself.
TEST_F(Commands, ModeByteIs255OnTheFirstReadAndWithoutAList)
{
    {
        const DeviceLink::FirstReadScope firstRead(rig.link);
        rig.link.SendCommand(cmdFactoryDefaults);
        EXPECT_EQ(rig.Sent(0, 9)[5], 255);
    }
    EXPECT_FALSE(rig.link.IsFirstRead()) << "the scope ends the first read";
    rig.state->FChannelScan = true;
    rig.link.SendCommand(cmdFactoryDefaults);
    EXPECT_EQ(rig.Sent(1, 9)[5], 255);
    rig.state->FChannelScan = false;
    modeIndex = -1;
    rig.link.SendCommand(cmdFactoryDefaults);
    EXPECT_EQ(rig.Sent(2, 9)[5], 255);
    modeIndex = 0;
    rig.link.SendCommand(cmdFactoryDefaults);
    EXPECT_EQ(rig.Sent(3, 9)[5], 0);
}

// Byte 4 of the presence request is 1 only when RelayBox4 is selected and a scan is running.
// RelayBox3 gets 0.
TEST_F(Commands, ScanFlagOnlyForTheFourthBoxWhileScanning)
{
    rig.state->FChannelScan = true;
    selected = DeviceType::RelayBox4;
    rig.link.SendCommand(cmdChannelPresence);
    EXPECT_EQ(rig.Sent(0, 8)[4], 1);
    selected = DeviceType::RelayBox3;
    rig.link.SendCommand(cmdChannelPresence);
    EXPECT_EQ(rig.Sent(1, 8)[4], 0);
}

// The box-mode frame goes to D2/2D even though the current pair is D3/3D. Byte 3 follows the
// selected type and the argument: 1 for RelayBox3, 2 for RelayBox4 with argument 2, 0 for
// RelayBox4 with argument 3.
TEST_F(Commands, BoxSelectForm)
{
    rig.state->FFrameHead = 0xD3;
    rig.state->FFrameTail = 0x3D;
    selected = DeviceType::RelayBox3;
    ASSERT_TRUE(rig.link.SendRelayboxSelect(cmdBoxMode, 2));
    EXPECT_EQ(rig.Sent(0, 8), (Bytes{0xD2, 0x15, 0x00, 0x01, 0x02, 0xF0, 0xC7, 0x2D}));
    selected = DeviceType::RelayBox4;
    rig.link.SendRelayboxSelect(cmdBoxMode, 2);
    EXPECT_EQ(rig.Sent(1, 8)[3], 2);
    rig.link.SendRelayboxSelect(cmdBoxMode, 3);
    EXPECT_EQ(rig.Sent(2, 8)[3], 0);
    // The channel select goes to the current pair.
    rig.link.SendRelayboxSelect(cmdChannelSelect, 5);
    const Bytes select = rig.Sent(3, 8);
    EXPECT_EQ(select[0], 0xD3);
    EXPECT_EQ(select[4], 5);
    EXPECT_EQ(select[7], 0x3D);
}

// In register framing each request is a 10-byte frame under id 10 and sets the reply state that
// later waits check.
TEST_F(Commands, RegisterFramingSetsTheReplyState)
{
    rig.state->FLinkFraming = false;
    ASSERT_TRUE(rig.link.SendCommand(cmdHandshake));
    EXPECT_EQ(rig.Sent(0, 10), (Bytes{0x70, 0x71, 0x04, 0x03, 0x2C, 0x24, 0x00, 0x01, 0xEA, 0xF7}));
    EXPECT_EQ(rig.device.writes[0][0], 10);
    EXPECT_EQ(rig.link.CurrentReplyState(), ReplyState::Handshake);
    rig.link.SendCommand(cmdDeviceInfo);
    EXPECT_EQ(rig.Sent(1, 8), (Bytes{0x70, 0x71, 0x04, 0x03, 0x2C, 0x25, 0x00, 0x10}));
    EXPECT_EQ(rig.link.CurrentReplyState(), ReplyState::DeviceInfoRead);
    // Commands without a request of their own: ten zero bytes, state kept.
    rig.link.SendCommand(cmdAck);
    EXPECT_EQ(rig.Sent(2, 10), Bytes(10, 0));
    EXPECT_EQ(rig.link.CurrentReplyState(), ReplyState::DeviceInfoRead);
    modeIndex = 3;
    rig.link.SendCommand(cmdSetMode);
    // Byte 6 carries the stored mode index, 3 here.
    EXPECT_EQ(rig.Sent(3, 10), (Bytes{0x70, 0x71, 0x04, 0x06, 0x2B, 0x03, 0x03, 0x00, 0x56, 0xB8}));
}

// With no device listed, every send and wait returns at once without I/O, even though a reply is
// queued.
TEST_F(Commands, NothingIsSentOrAwaitedWhileNoDeviceIsListed)
{
    listed = false;
    rig.device.Queue(ShortReply(0xD1, 1, 0x1D));
    EXPECT_FALSE(rig.link.SendCommand(cmdHandshake));
    EXPECT_FALSE(rig.link.SendRelayboxSelect(cmdBoxMode, 1));
    EXPECT_EQ(rig.link.WaitAck(1), AckResult::NoReply);
    EXPECT_EQ(rig.link.WaitBlockAck(2, 150), AckResult::NoReply);
    EXPECT_EQ(rig.link.PollReply(1), AckResult::NoReply);
    EXPECT_EQ(rig.link.PollReplyTimeout(1, 50), AckResult::NoReply);
    EXPECT_EQ(rig.link.WaitRegisterWriteAck(0x17, 0x35, 0x38), AckResult::NoReply);
    EXPECT_TRUE(rig.device.writes.empty());
    EXPECT_TRUE(rig.device.readTimeouts.empty());
}

// Not connected, so the first failure ends the send.
TEST_F(Commands, WithoutConnectionAFailedSendIsNotRepeated)
{
    rig.device.failWrite = [](std::size_t) { return true; };
    EXPECT_FALSE(rig.link.SendCommand(cmdHandshake));
    EXPECT_EQ(rig.device.writes.size(), 1u);
}

// Writes 0 and 1 fail and write 2 succeeds. The first retry waits until 150 ms after the start,
// and the next follows with no delay.
TEST_F(Commands, ConnectedSendsRetryWithinTheWindow)
{
    rig.state->FConnected = true;
    rig.device.failWrite = [](std::size_t n) { return n < 2; };
    const uint32_t start = Now();
    EXPECT_TRUE(rig.link.SendCommand(cmdHandshake));
    ASSERT_EQ(rig.device.writes.size(), 3u);
    // The second try no earlier than 150 ms after the start; the rest back to back.
    EXPECT_EQ(rig.device.writeTimes[0], start);
    EXPECT_EQ(rig.device.writeTimes[1], start + 150);
    EXPECT_EQ(rig.device.writeTimes[2], start + 150);
}

// When every write fails and writes take no time, the send stops at ten tries.
TEST_F(Commands, ConnectedSendsGiveUpAfterTenTriesOr1500Ms)
{
    rig.state->FConnected = true;
    rig.device.failWrite = [](std::size_t) { return true; };
    EXPECT_FALSE(rig.link.SendCommand(cmdHandshake));
    EXPECT_EQ(rig.device.writes.size(), 10u);

    // Slow writes: the window closes before ten tries.
    rig.device.writes.clear();
    // Each failing write moves the clock 300 ms, so the 1500 ms window ends the tries first.
    rig.device.failWrite = [this](std::size_t) {
        rig.clock.Advance(300); // a write that runs into its time-out
        return true;
    };
    const uint32_t start = Now();
    EXPECT_FALSE(rig.link.SendCommand(cmdHandshake));
    EXPECT_EQ(rig.device.writes.size(), 6u); // 0, 300, ..., 1500 ms
    EXPECT_LE(Now() - start, 1800u);
}

// A short reply of the awaited command gives Expected, and one of another command gives
// OtherReply.
TEST_F(Commands, WaitAckResults)
{
    rig.device.Queue(ShortReply(0xD1, 2, 0x1D));
    EXPECT_EQ(rig.link.WaitAck(2), AckResult::Expected);
    rig.device.Queue(ShortReply(0xD1, 3, 0x1D));
    EXPECT_EQ(rig.link.WaitAck(2), AckResult::OtherReply);

    const uint32_t start = Now();
    EXPECT_EQ(rig.link.WaitAck(2), AckResult::NoReply);
    // Twelve read time-outs in all: one from each of the first two waits, and ten from the empty
    // wait.
    EXPECT_EQ(rig.device.readTimeouts.size(), 12u);
    EXPECT_EQ(Now() - start, 1500u) << "ten reads of 150 ms";
}

// A register handshake reply turns link framing off.
TEST_F(Commands, RegisterHandshakeReplySwitchesTheFraming)
{
    const Bytes good{0x71, 0x00, 0x00, 0x03, 0x2C, 0x24, 0x02, 0x00, 0x01};
    rig.device.Queue(RegisterReply(15, 10, good));
    EXPECT_EQ(rig.link.WaitAck(cmdHandshakeReply), AckResult::Expected);
    EXPECT_FALSE(rig.state->FLinkFraming);

    // Even a wrong one switches it.
    rig.state->FLinkFraming = true;
    // Function 0x25 instead of 0x24 still switches the framing, but the result is OtherReply.
    rig.device.Queue(RegisterReply(15, 10, {0x71, 0x00, 0x00, 0x03, 0x2C, 0x25}));
    EXPECT_EQ(rig.link.PollReply(cmdHandshakeReply), AckResult::OtherReply);
    EXPECT_FALSE(rig.state->FLinkFraming);
}

TEST_F(Commands, RegisterAcknowledgeFollowsTheLastRequest)
{
    // Which reply counts is decided by the request sent before the wait
    // (the full table is in the frame tests).
    rig.state->FLinkFraming = false;
    // Sends the request, queues a register reply with the given function byte, and waits for the
    // acknowledge. After factory defaults, 0x06 counts and 0x10 does not. After a settings read,
    // no register acknowledge is accepted.
    const auto ackAfter = [&](uint8_t request, uint8_t function) {
        EXPECT_TRUE(rig.link.SendCommand(request));
        rig.device.Queue(RegisterReply(15, 10, {0x71, 0x00, 0x00, function, 0x2B, 0x01}));
        return rig.link.WaitAck(cmdAck);
    };
    EXPECT_EQ(ackAfter(cmdFactoryDefaults, 0x06), AckResult::Expected);
    EXPECT_EQ(ackAfter(cmdFactoryDefaults, 0x10), AckResult::OtherReply);
    const uint32_t start = Now();
    EXPECT_EQ(ackAfter(cmdReadSettings, 0x06), AckResult::NoReply);
    EXPECT_EQ(Now() - start, 150u) << "the rest of the read's 150 ms";
    // A register reply to another code: no result.
    rig.device.Queue(RegisterReply(15, 10, {0x71, 0x00, 0x00, 0x06}));
    EXPECT_EQ(rig.link.WaitAck(cmdSetMode), AckResult::NoReply);
}

// The block wait passes its own time-out, 300, to the read.
TEST_F(Commands, BlockAcknowledges)
{
    rig.device.Queue(ShortReply(0xD1, 2, 0x1D));
    EXPECT_EQ(rig.link.WaitBlockAck(2, 300), AckResult::Expected);
    EXPECT_EQ(rig.device.readTimeouts.back(), 300);

    // After a handshake request no register reply acknowledges a block.
    rig.state->FLinkFraming = false;
    ASSERT_TRUE(rig.link.SendCommand(cmdHandshake));
    rig.device.Queue(RegisterReply(15, 10, {0x71, 0x00, 0x00, 0x17, 0x35, 0x38}));
    EXPECT_EQ(rig.link.WaitBlockAck(2, 150), AckResult::OtherReply);
}

// A 24-byte presence report under id 4. Byte 6 set marks channel 2 (index 1). PollReply reads with
// a 15 ms time-out.
TEST_F(Commands, PollReplyTakesChannelPresence)
{
    rig.state->FFrameHead = 0xD2;
    rig.state->FFrameTail = 0x2D;
    Bytes presence(24, 0);
    presence[0] = 0xD2;
    presence[1] = cmdAck;
    presence[6] = 1; // channel 2
    presence[23] = 0x2D;
    rig.device.Queue(Report(4, presence));
    EXPECT_EQ(rig.link.PollReply(cmdAck), AckResult::Expected);
    EXPECT_EQ(rig.link.ChannelPresent(), (std::array<bool, 8>{false, true, false, false, false, false, false, false}));
    EXPECT_EQ(rig.device.readTimeouts.back(), 15);

    // The short acknowledge of the presence request leaves it as it was.
    rig.device.Queue(ShortReply(0xD2, cmdChannelPresence, 0x2D));
    EXPECT_EQ(rig.link.PollReply(cmdChannelPresence), AckResult::Expected);
    EXPECT_TRUE(rig.link.ChannelPresent()[1]);

    // A NAK gives OtherReply. The next poll finds nothing queued and returns NoReply.
    rig.device.Queue(ShortReply(0xD2, cmdNak, 0x2D));
    EXPECT_EQ(rig.link.PollReply(cmdChannelPresence), AckResult::OtherReply);
    EXPECT_EQ(rig.link.PollReply(cmdChannelPresence), AckResult::NoReply);
}

// With the LCD box selected, a register reply is refused and the framing stays as it was.
TEST_F(Commands, PollReplyRefusesRegisterRepliesForTheLcdBox)
{
    selected = DeviceType::LcdProgramBox;
    rig.device.Queue(RegisterReply(15, 10, {0x71, 0x00, 0x00, 0x03, 0x2C, 0x24}));
    EXPECT_EQ(rig.link.PollReply(cmdHandshakeReply), AckResult::OtherReply);
    EXPECT_TRUE(rig.state->FLinkFraming);
}

// Unlike PollReply, PollReplyTimeout does not switch the framing on a register reply, and it
// passes its own time-out to the read.
TEST_F(Commands, PollReplyTimeoutCountsNoRegisterReply)
{
    rig.device.Queue(RegisterReply(15, 10, {0x71, 0x00, 0x00, 0x03, 0x2C, 0x24}));
    EXPECT_EQ(rig.link.PollReplyTimeout(cmdHandshakeReply, 40), AckResult::OtherReply);
    EXPECT_TRUE(rig.state->FLinkFraming);
    EXPECT_EQ(rig.device.readTimeouts.back(), 40);
    rig.device.Queue(ShortReply(0xD1, 1, 0x1D));
    EXPECT_EQ(rig.link.PollReplyTimeout(cmdHandshakeReply, 40), AckResult::Expected);
}

// Expected needs function 0x17 and the matching address bytes. A different low address byte, a
// different function (0x06) or a link-framed reply each give OtherReply. The match also turns link
// framing off.
TEST_F(Commands, RegisterWriteAckComparesTheAddress)
{
    const auto reply = [&](uint8_t hi, uint8_t lo) {
        rig.device.Queue(RegisterReply(15, 10, {0x71, 0x00, 0x00, 0x10, hi, lo}));
    };
    reply(0x35, 0x38);
    EXPECT_EQ(rig.link.WaitRegisterWriteAck(0x17, 0x35, 0x38), AckResult::Expected);
    EXPECT_FALSE(rig.state->FLinkFraming);
    reply(0x35, 0x48);
    EXPECT_EQ(rig.link.WaitRegisterWriteAck(0x17, 0x35, 0x38), AckResult::OtherReply);
    reply(0x35, 0x38);
    EXPECT_EQ(rig.link.WaitRegisterWriteAck(0x06, 0x35, 0x38), AckResult::OtherReply);
    rig.device.Queue(ShortReply(0xD1, 2, 0x1D));
    EXPECT_EQ(rig.link.WaitRegisterWriteAck(0x17, 0x35, 0x38), AckResult::OtherReply);
}

} // namespace

namespace {

using namespace linktest;

// The handler is due at tick 0 and runs while the wait is reading. InConversation is true there,
// and false before and after the wait.
TEST(Conversation, HandlersInsideAWaitSeeTheConversation)
{
    LinkRig rig;
    std::vector<bool> seen;
    rig.clock.ScheduleAt(0, [&] { seen.push_back(rig.link.InConversation()); });
    EXPECT_FALSE(rig.link.InConversation());
    EXPECT_EQ(rig.link.WaitAck(cmdAck), AckResult::NoReply);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.front());
    EXPECT_FALSE(rig.link.InConversation());
}

} // namespace

/*
 * Tests the report layer of DeviceLink: how SendReport pads a payload behind a report id, and
 * which incoming reports ReceiveReport accepts, skips or refuses. Each test drives a LinkRig whose
 * scripted device records every write, write time and read time-out, and replays queued replies.
 * Time runs on a virtual clock, so time-outs are checked as tick differences. The rig's AppState
 * holds the address pair and connection fields that the link reads on each call and resets when a
 * read throws.
 */
#include "scripted_port.h"

#include <gtest/gtest.h>

namespace {

using namespace linktest;

// gtest builds a new fixture for each test, so the rig, its queued replies and the frame start
// empty every time.
class Reports : public ::testing::Test {
protected:
    LinkRig rig;
    ReceivedFrame frame;
};

TEST_F(Reports, SendPutsThePayloadBehindItsReportId)
{
    // Pairs of payload length and the report id the link must choose for that length. The lengths
    // are out of order, so each id has to come from its own length and not from the previous send.
    const struct {
        std::size_t n;
        uint8_t id;
    } cases[] = {{4, 1}, {8, 2}, {47, 13}, {15, 4}};
    for (const auto& c : cases) {
        // A non-zero fill, so that the zero padding after the payload can be told apart from it.
        Bytes payload(c.n, 0xA5);
        ASSERT_TRUE(rig.link.SendReport(payload));
        const Bytes& report = rig.device.writes.back();
        // One id byte plus 64 frame bytes. For n = 47 that leaves 17 padding bytes.
        ASSERT_EQ(report.size(), 65u) << "the output report length of the device";
        EXPECT_EQ(report[0], c.id);
        EXPECT_EQ(Bytes(report.begin() + 1, report.begin() + 1 + c.n), payload);
        // Everything after the payload is zero. For n = 4, the 60 bytes from index 5 to the end.
        EXPECT_EQ(Bytes(report.begin() + 1 + c.n, report.end()), Bytes(64 - c.n, 0)) << "zero after the frame";
    }
}

TEST_F(Reports, SendReportsAFailedWrite)
{
    // The index argument is ignored, so every write fails.
    rig.device.failWrite = [](std::size_t) { return true; };
    EXPECT_FALSE(rig.link.SendReport(Bytes{1, 2, 3, 4}));
    // The failed write is still recorded once. SendReport itself does not loop.
    EXPECT_EQ(rig.device.writes.size(), 1u) << "no retry at this level";
}

TEST_F(Reports, NoDeviceMeansNoLibraryCall)
{
    // Once the port is closed, both calls fail before reaching the device. No write and no read
    // time-out is recorded, although a reply is queued.
    rig.link.ClosePort();
    rig.device.Queue(ShortReply(0xD1, 1, 0x1D));
    EXPECT_FALSE(rig.link.SendReport(Bytes{1, 2, 3, 4}));
    EXPECT_FALSE(rig.link.ReceiveReport(frame, 150));
    EXPECT_TRUE(rig.device.writes.empty());
    EXPECT_TRUE(rig.device.readTimeouts.empty());
}

TEST_F(Reports, AcceptsALinkFrameOfTheAddressPair)
{
    // A link frame at the default D1/1D pair. The third byte is the complement of the command
    // byte, FE for 01.
    rig.device.Queue(ShortReply(0xD1, 1, 0x1D));
    ASSERT_TRUE(rig.link.ReceiveReport(frame, 150));
    EXPECT_EQ(frame.length, 4);
    EXPECT_EQ(Bytes(frame.View().begin(), frame.View().end()), (Bytes{0xD1, 0x01, 0xFE, 0x1D}));
    // The caller's time-out reaches the device unchanged, in exactly one read.
    EXPECT_EQ(rig.device.readTimeouts, std::vector<int>{150});
}

TEST_F(Reports, ReadsTheFrameLengthFromTheReportId)
{
    // Id 9 means 48 bytes: the tail is not at the end, so the frame is refused
    // and no further read is made.
    rig.device.Queue(Report(9, {0xD1, 0x01, 0xFE, 0x1D}));
    // This valid reply stays unread; the count of one read time-out below proves it.
    rig.device.Queue(ShortReply(0xD1, 1, 0x1D));
    EXPECT_FALSE(rig.link.ReceiveReport(frame, 150));
    EXPECT_EQ(rig.device.readTimeouts.size(), 1u);
}

TEST_F(Reports, FramesOfAnotherAddressAreRefused)
{
    // The pair is compared with the state's current head and tail on each receive. D0/0D is
    // refused at first and accepted once the state holds it.
    rig.device.Queue(ShortReply(0xD0, 1, 0x0D));
    EXPECT_FALSE(rig.link.ReceiveReport(frame, 150));
    rig.state->FFrameHead = 0xD0;
    rig.state->FFrameTail = 0x0D;
    rig.device.Queue(ShortReply(0xD0, 1, 0x0D));
    EXPECT_TRUE(rig.link.ReceiveReport(frame, 150));
}

TEST_F(Reports, RegisterFrameWithBadChecksumIsSkippedWithinTheTimeOut)
{
    // Register-framed reply content; RegisterReply wraps it in a 10-byte frame under report id 15.
    const Bytes reply{0x71, 0x00, 0x00, 0x03, 0x2C, 0x24, 0x02, 0x00, 0x01};
    // The trailing true spoils the checksum. The link reads past this frame and takes the next one
    // within the same call.
    rig.device.Queue(RegisterReply(15, 10, reply, true));
    rig.device.Queue(RegisterReply(15, 10, reply));
    ASSERT_TRUE(rig.link.ReceiveReport(frame, 150));
    EXPECT_EQ(rig.device.readTimeouts.size(), 2u);
    ASSERT_EQ(frame.length, 10);
    EXPECT_EQ(frame[3], 0x03);
    // Returned whole, checksum included.
    const Bytes whole = RegisterReply(15, 10, reply);
    // The frame is the whole report minus its leading id byte, so the checksum bytes are kept.
    EXPECT_EQ(Bytes(frame.View().begin(), frame.View().end()), Bytes(whole.begin() + 1, whole.end()));
}

TEST_F(Reports, BadRegisterFramesAloneEndWithTheTimeOut)
{
    const Bytes reply{0x71, 0x00, 0x00, 0x03, 0x2C, 0x24};
    // Only spoiled frames are queued, so no read can succeed.
    for (int i = 0; i < 3; ++i)
        rig.device.Queue(RegisterReply(15, 10, reply, true));
    const uint32_t start = rig.clock.TickCount();
    EXPECT_FALSE(rig.link.ReceiveReport(frame, 150));
    // However many bad frames are skipped, the receive must end within twice its time-out plus 10
    // ticks, 310 here.
    EXPECT_LE(rig.clock.TickCount() - start, 2u * 150 + 10);
}

TEST_F(Reports, OddCountsEndTheReceiveAtOnce)
{
    // Each raw count overrides what the port's read returns. 0, 1, 65 and -1 all end the receive
    // after one read, even with a valid frame queued.
    for (int raw : {0, 1, 65, -1}) {
        rig.device.rawResults.push_back(raw);
        rig.device.Queue(ShortReply(0xD1, 1, 0x1D));
        const auto reads = rig.device.readTimeouts.size();
        EXPECT_FALSE(rig.link.ReceiveReport(frame, 150)) << raw;
        EXPECT_EQ(rig.device.readTimeouts.size(), reads + 1) << raw;
        // The unread frame is removed so it cannot satisfy the next iteration.
        rig.device.inbox.clear();
    }
}

TEST_F(Reports, AnythingElseIsRefused)
{
    // A head byte of 0x55 matches neither the address pair nor a register frame.
    rig.device.Queue(Report(1, {0x55, 0x01, 0xFE, 0x1D}));
    EXPECT_FALSE(rig.link.ReceiveReport(frame, 150));
}

TEST_F(Reports, ReportLengthsAreClampedWhenADeviceIsChosen)
{
    // The record claims 513 input and 1024 output bytes. Both are clamped to one 65-byte report
    // when the device is selected.
    rig.link.SelectDevice(HidDeviceRecord{"/dev/hidraw1", 0x0483, 0x5720, "Box", 513, 1024});
    EXPECT_EQ(rig.link.InputReportLength(), 65);
    EXPECT_EQ(rig.link.OutputReportLength(), 65);
    // A refused open resets both lengths to 0 and leaves no open device.
    rig.backend.refuseOpen = true;
    EXPECT_FALSE(rig.link.OpenSelectedPort());
    EXPECT_EQ(rig.link.InputReportLength(), 0);
    EXPECT_EQ(rig.link.OutputReportLength(), 0);
    EXPECT_FALSE(rig.link.HasOpenDevice());
}

TEST_F(Reports, ABrokenReadDropsTheDeviceAndQueuesTheRest)
{
    int lostCalls = 0;
    // Counts the calls, and checks from inside the hook that the port is already closed by then.
    rig.link.hooks.DeviceLost = [&] {
        ++lostCalls;
        // The port is already closed when the window hears of it.
        EXPECT_FALSE(rig.link.HasOpenDevice());
    };
    // Non-default values, so that the reset after the broken read can be seen field by field.
    rig.state->FController = "CAR_ESC";
    rig.state->FHardware = "QX4-SD";
    rig.state->FFirmware = "1.0";
    rig.state->FExtraInfo = "x";
    rig.state->FConnected = true;
    rig.state->FBusy = true;
    rig.state->FFrameHead = 0xD3;
    rig.state->FFrameTail = 0x3D;
    rig.device.throwOnRead = true;

    // The throwing read drops the device: the hook runs once, the path is cleared, the backend is
    // reinitialised once, identity strings and flags are cleared, and the pair returns to D2/2D.
    EXPECT_FALSE(rig.link.ReceiveReport(frame, 150));
    EXPECT_EQ(lostCalls, 1);
    EXPECT_FALSE(rig.link.HasOpenDevice());
    EXPECT_TRUE(rig.link.DevicePath().empty());
    EXPECT_EQ(rig.backend.reinits, 1);
    EXPECT_TRUE(rig.state->FController.empty());
    EXPECT_TRUE(rig.state->FHardware.empty());
    EXPECT_TRUE(rig.state->FFirmware.empty());
    EXPECT_TRUE(rig.state->FExtraInfo.empty());
    EXPECT_FALSE(rig.state->FConnected);
    EXPECT_FALSE(rig.state->FBusy);
    EXPECT_EQ(rig.state->FFrameHead, 0xD2);
    EXPECT_EQ(rig.state->FFrameTail, 0x2D);
    // Further traffic fails at once instead of touching a dead port.
    EXPECT_FALSE(rig.link.SendReport(Bytes{1, 2, 3, 4}));
}

TEST_F(Reports, ABrokenReadDuringAnUpgradeKeepsTheConnectionState)
{
    // While FUpgrading is set, the port is still closed, but FConnected and FBusy keep their
    // values.
    rig.state->FUpgrading = true;
    rig.state->FConnected = true;
    rig.state->FBusy = true;
    rig.device.throwOnRead = true;
    EXPECT_FALSE(rig.link.ReceiveReport(frame, 150));
    EXPECT_FALSE(rig.link.HasOpenDevice());
    EXPECT_TRUE(rig.state->FConnected);
    EXPECT_TRUE(rig.state->FBusy);
}

} // namespace

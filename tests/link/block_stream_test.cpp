/*
 * Checks DeviceLink::ReadBlockStream against scripted devices. A LINK-framed streamer sends
 * numbered blocks, one per acknowledge, and a register-framed responder answers register reads.
 * The fixture counts the short commands the link writes and collects the records passed to the
 * recorder hook. The cases cover how a stream ends, repeated requests after a refusal or silence,
 * stopping when busy clears or the buffer would overflow, recorder records, and matching register
 * replies by address.
 */
#include "scripted_port.h"

#include <gtest/gtest.h>

namespace {

using namespace linktest;

// Reads byte k + 1 of a written report, skipping its leading byte.
uint8_t At(const Bytes& report, std::size_t k) { return report[k + 1]; }

// Byte i is seed + 3·i modulo 256, so Data(16, 1) is 1, 4, 7, …, and different seeds give
// different blocks.
Bytes Data(std::size_t n, uint8_t seed)
{
    Bytes data(n);
    for (std::size_t i = 0; i < n; ++i)
        data[i] = static_cast<uint8_t>(seed + i * 3);
    return data;
}

class Streams : public ::testing::Test {
protected:
    // Reading needs a link that is connected and busy, so both are set before each read. The hook
    // copies every recorder record so the cases can compare them afterwards.
    Streams()
    {
        rig.state->FConnected = true;
        rig.state->FBusy = true;
        rig.link.hooks.RecorderRecords = [this](std::span<const uint8_t> r) { records.emplace_back(r.begin(), r.end()); };
    }

    bool Read(uint8_t code, bool ackFirst = false) { return rig.link.ReadBlockStream(code, *destination, ackFirst); }
    Bytes Destination(std::size_t n) const { return Bytes(destination->begin(), destination->begin() + n); }

    // The number of writes that were this short LINK command.
    int Count(uint8_t code) const
    {
        // A short LINK command is 0xD1, the code, and the code's complement. For cmdAck the
        // streamer checks the complement 0xFD.
        int count = 0;
        for (const Bytes& w : rig.device.writes)
            count += At(w, 0) == 0xD1 && At(w, 1) == code && At(w, 2) == static_cast<uint8_t>(code ^ 0xFF);
        return count;
    }

    LinkRig rig;
    // make_unique value-initialises the array, so bytes the stream never writes stay zero.
    std::unique_ptr<std::array<uint8_t, DeviceLink::kStreamBufferSize>> destination =
        std::make_unique<std::array<uint8_t, DeviceLink::kStreamBufferSize>>();
    std::vector<Bytes> records;
};

// A LINK device that streams `blocks` (data of each) after the request with
// `code`, one block per acknowledge, and repeats a block on a negative one.
// The simulated speed controller covers the ordinary streams; this one makes
// the odd ones (recorder ring, overlong streams, refusals, silent starts).
class LinkStreamer {
public:
    // The constructor replaces device.respond. A wrapper that captures respond must therefore be
    // installed after the streamer, as the refusal case does.
    LinkStreamer(ScriptedDevice& device, uint8_t code, std::vector<Bytes> blocks)
        : FDevice(device), FCode(code), FBlocks(std::move(blocks))
    {
        FDevice.respond = [this](const Bytes& w) { OnWrite(w); };
    }

    // Called with the running request number; returning true drops that request without any reply.
    std::function<bool(int request)> ignoreRequest;
    bool ackRequest = false;
    int requests = 0;

private:
    void Send()
    {
        // Past the last block nothing is queued, so further acknowledges get no answer.
        if (FNext >= FBlocks.size())
            return;
        FDevice.Queue(BlockReport(0xD1, FCode, static_cast<uint16_t>(FNext), FBlocks[FNext], 0x1D));
    }
    void OnWrite(const Bytes& w)
    {
        if (At(w, 0) != 0xD1)
            return;
        // A request restarts the stream at block 0. An acknowledge moves on to the next block, and
        // a negative acknowledge sends the same block again.
        if (At(w, 1) == FCode) { // the request
            if (ignoreRequest && ignoreRequest(requests++))
                return;
            FNext = 0;
            if (ackRequest)
                FDevice.Queue(ShortReply(0xD1, 2, 0x1D));
            Send();
        } else if (At(w, 1) == cmdAck && At(w, 2) == 0xFD) {
            ++FNext;
            Send();
        } else if (At(w, 1) == cmdNak && At(w, 2) == 0xFC) {
            Send();
        }
    }

    ScriptedDevice& FDevice;
    uint8_t FCode;
    std::vector<Bytes> FBlocks;
    std::size_t FNext = 0;
};

TEST_F(Streams, SettingsArriveAsSixBlocksAndAnEmptyOne)
{
    std::vector<Bytes> blocks;
    for (int i = 0; i < 6; ++i)
        blocks.push_back(Data(16, static_cast<uint8_t>(i * 16)));
    // An empty block marks the end of the stream: 6 × 16 = 96 bytes of data.
    blocks.push_back({});
    LinkStreamer device(rig.device, cmdReadSettings, blocks);
    ASSERT_TRUE(Read(cmdReadSettings));
    Bytes expected;
    for (int i = 0; i < 6; ++i)
        expected.insert(expected.end(), blocks[i].begin(), blocks[i].end());
    EXPECT_EQ(Destination(96), expected);
    // Bytes 96 to 111 stay zero because the empty block writes nothing.
    EXPECT_EQ(Destination(112), [&] { Bytes e = expected; e.resize(112, 0); return e; }());
    EXPECT_EQ(Count(cmdAck), 7) << "the last, empty block is acknowledged too";
    EXPECT_EQ(Count(cmdNak), 0);
}

TEST_F(Streams, ADeviceRefusalRequestsAgain)
{
    int refusals = 0;
    LinkStreamer device(rig.device, cmdReadSettings, {Data(16, 9), {}});
    // Refuses only the first request with a NAK. The counter also counts the second request, which
    // gets through, so it ends at 2.
    rig.device.respond = [&, inner = rig.device.respond](const Bytes& w) {
        if (At(w, 1) == cmdReadSettings && refusals++ == 0) {
            rig.device.Queue(ShortReply(0xD1, cmdNak, 0x1D));
            return;
        }
        inner(w);
    };
    ASSERT_TRUE(Read(cmdReadSettings));
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(Destination(16), Data(16, 9));
}

TEST_F(Streams, ASilentStartRepeatsTheRequest)
{
    LinkStreamer device(rig.device, cmdReadSettings, {Data(16, 5), {}});
    // The first request gets no reply, so the reader must repeat it after waiting.
    device.ignoreRequest = [](int request) { return request == 0; };
    ASSERT_TRUE(Read(cmdReadSettings));
    EXPECT_EQ(device.requests, 2);
    EXPECT_EQ(Destination(16), Data(16, 5));
}

TEST_F(Streams, ClearingBusyEndsTheStream)
{
    std::vector<Bytes> blocks(40, Data(16, 1));
    LinkStreamer device(rig.device, cmdReadSettings, blocks);
    // At 1560 clock ticks, before the 40 blocks have all been acknowledged, busy is cleared, and
    // the read must then fail.
    rig.clock.ScheduleAfter(1560, [this] { rig.state->FBusy = false; });
    EXPECT_FALSE(Read(cmdReadSettings));
    EXPECT_LT(Count(cmdAck), 40);
}

TEST_F(Streams, AStreamLongerThanTheBufferIsRefused)
{
    // The stream has one block more than 2048. The reader acknowledges 2048 blocks and then gives
    // up on the stream.
    std::vector<Bytes> blocks(2049, Data(16, 7));
    LinkStreamer device(rig.device, cmdReadSettings, blocks);
    EXPECT_FALSE(Read(cmdReadSettings));
    EXPECT_EQ(Count(cmdAck), 2048);
}

TEST_F(Streams, RecorderBlocksGoToTheRecorderEvery192Bytes)
{
    std::vector<Bytes> blocks;
    // Records are cut every 192 bytes. The first 12 blocks of 16 bytes fill one record, and the
    // thirteenth block plus the final 4 bytes make a second record of 20.
    for (int i = 0; i < 13; ++i)
        blocks.push_back(Data(16, static_cast<uint8_t>(i)));
    blocks.push_back(Data(4, 99)); // a 12-byte frame: report id 17
    LinkStreamer device(rig.device, cmdRecorderStream, blocks);
    // With ackFirst, the reader waits for a short reply to the request before taking blocks. Here
    // the streamer sends one.
    device.ackRequest = true;
    ASSERT_TRUE(Read(cmdRecorderStream, true));
    ASSERT_EQ(records.size(), 2u);
    Bytes first;
    for (int i = 0; i < 12; ++i)
        first.insert(first.end(), blocks[i].begin(), blocks[i].end());
    EXPECT_EQ(records[0], first);
    Bytes second = blocks[12];
    second.insert(second.end(), blocks[13].begin(), blocks[13].end());
    EXPECT_EQ(records[1], second) << "the ring starts again at its beginning";
}

TEST_F(Streams, TheRecorderNeedsItsAcknowledgeFirst)
{
    LinkStreamer device(rig.device, cmdRecorderStream, {Data(4, 1)});
    // No acknowledge follows the request, so the read fails before any block reaches the recorder.
    device.ackRequest = false;
    EXPECT_FALSE(Read(cmdRecorderStream, true));
    EXPECT_TRUE(records.empty());
}

// ---- register framing ------------------------------------------------

class RegisterStreams : public Streams {
protected:
    RegisterStreams()
    {
        // With LINK framing off, only reads with 0x70 and function 0x03 get an answer. Each answer
        // is 32 bytes whose seed is the low address byte, so 0x2C25 gives Data(32, 0x25).
        rig.state->FLinkFraming = false;
        rig.device.respond = [this](const Bytes& w) {
            if (At(w, 0) != 0x70 || At(w, 3) != 0x03)
                return;
            const uint16_t address = static_cast<uint16_t>(At(w, 4) << 8 | At(w, 5));
            requested.push_back(address);
            if (before)
                before(address);
            rig.device.Queue(RegisterReadReply(address, Data(32, static_cast<uint8_t>(address))));
        };
    }
    std::vector<uint16_t> requested;
    std::function<void(uint16_t)> before; // may queue something ahead of the reply
};

TEST_F(RegisterStreams, OnlyTheRequestedRegistersCount)
{
    // A reply for 0x3138 arrives just before the one for 0x2C25. The first 32 bytes still carry
    // the 0x25 pattern, so only replies for the requested address are stored.
    before = [this](uint16_t address) {
        if (address == 0x2C25) // a late reply of another read comes first
            rig.device.Queue(RegisterReadReply(0x3138, Data(32, 0xEE)));
    };
    ASSERT_TRUE(Read(cmdDeviceInfo));
    EXPECT_EQ(Destination(32), Data(32, 0x25));
}

TEST_F(RegisterStreams, AnExceptionReplyRequestsAgain)
{
    bool refused = false;
    // The function 0x83 exception for 0x2C35 is queued once, ahead of the normal reply. Three
    // requests in all are expected, the third being 0x2C35 again.
    before = [&](uint16_t address) {
        if (address == 0x2C35 && !refused) {
            refused = true;
            rig.device.Queue(RegisterReply(19, 41, {0x71, 0x00, 0x00, 0x83, 0x2C, 0x35}));
        }
    };
    // The exception reply comes first; the repeated request gets its answer
    // (the reply queued behind the exception is taken for it).
    ASSERT_TRUE(Read(cmdDeviceInfo));
    EXPECT_TRUE(refused);
    EXPECT_EQ(requested.size(), 3u);
    EXPECT_EQ(requested[2], 0x2C35);
}

} // namespace

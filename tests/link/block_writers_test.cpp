/*
 * Drives the link writer's block-writing methods against a scripted device and checks the bytes,
 * read timeouts and timestamps it records. The BlockWriters fixture marks the link connected and
 * busy, routes the writer's hooks into plain fields, and installs device responders that queue an
 * acknowledge as each write arrives, so an answer is waiting before the writer reads.
 * RegisterWriters repeats the settings write with link framing switched off, and FirmwareWriter
 * adds a scripted bootloader for the firmware path. Results come from the rig's write log, write
 * times and read timeouts and from the scripted clock, so delays are checked without real waiting.
 */
#include "scripted_port.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

using namespace linktest;

// Byte i is i % 64, so a 96-byte image runs 0..63 and then 0..31, and any block or slice can be
// matched against the same range of the image.
Bytes Pattern(std::size_t n)
{
    Bytes data(n);
    for (std::size_t i = 0; i < n; ++i)
        data[i] = static_cast<uint8_t>(i % 64); // never 0x70: slices cannot look like a request
    return data;
}

// Payload byte k of a written report.
uint8_t At(const Bytes& report, std::size_t k) { return report[k + 1]; }

// A write counts as a link block of the given code when payload byte 0 is 0xD1, byte 1 is the code
// and byte 2, the block's data length, is at most 16; the tests see 16 for a full block, 8 for a
// short last block and 0 for the empty closing block.
bool IsLinkBlock(const Bytes& report, uint8_t code) { return At(report, 0) == 0xD1 && At(report, 1) == code && At(report, 2) <= 16; }

class BlockWriters : public ::testing::Test {
protected:
    // Each test starts connected and busy; the hooks report `selected` as the chosen device, add
    // every progress step into progress and log each lamp change in order, so a test can change
    // selected or read these fields around a write.
    BlockWriters()
    {
        rig.state->FConnected = true;
        rig.state->FBusy = true;
        rig.link.hooks.SelectedDevice = [this] { return selected; };
        rig.link.hooks.ProgressAdvance = [this](int n) { progress += n; };
        rig.link.hooks.BusyLampBlink = [this](bool on) { lamp.push_back(on); };
    }
    // Milliseconds on the rig's scripted clock, compared with the logged write times to measure
    // pauses.
    uint32_t Now() const { return rig.clock.TickCount(); }

    // The block writes among all writes.
    std::vector<Bytes> Blocks(uint8_t code) const
    {
        // The write log keeps its order, so blocks[i] is the i-th block sent, resends included.
        std::vector<Bytes> blocks;
        for (const Bytes& w : rig.device.writes)
            if (IsLinkBlock(w, code))
                blocks.push_back(w);
        return blocks;
    }

    // A LINK device acknowledging every block of code (refuse(i) NAKs a try).
    void AckLinkBlocks(uint8_t code, std::function<bool(int index, int attempt)> refuse = {})
    {
        // The responder sees every write; anything that is not a block of this code gets no reply.
        // The block index is little-endian in payload bytes 3 and 4, and attempts counts tries per
        // index from 0, so a refuse that is true for (1, 0) and (1, 1) makes block 1 refused twice
        // and accepted on its third send. A refused try is answered with 3 where an accepted one
        // gets 2.
        rig.device.respond = [this, code, refuse](const Bytes& w) {
            if (!IsLinkBlock(w, code))
                return;
            const int index = At(w, 3) | At(w, 4) << 8;
            const int attempt = attempts[index]++;
            const bool nak = refuse && refuse(index, attempt);
            rig.device.Queue(ShortReply(0xD1, nak ? 3 : 2, 0x1D));
        };
    }

    LinkRig rig;
    // Returned by the SelectedDevice hook; the LCD box test switches it before writing.
    DeviceType selected = DeviceType::SpeedController;
    int progress = 0;
    std::vector<bool> lamp;
    // Tries per block index, filled by the responder and read back by assertions such as
    // attempts[2] == 20.
    std::map<int, int> attempts;
};

TEST_F(BlockWriters, SettingsGoAsFullBlocksAndAnEmptyOne)
{
    AckLinkBlocks(cmdWriteSettings);
    const Bytes image = Pattern(96);
    ASSERT_TRUE(rig.link.WriteLinkBlocks(cmdWriteSettings, image, 500));
    // 96 bytes make six full blocks, indexes 0 to 5, with data in payload bytes 5 to 20; since the
    // last data block is full, a seventh block of length 0 and index 6 closes the image.
    const auto blocks = Blocks(cmdWriteSettings);
    ASSERT_EQ(blocks.size(), 7u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(blocks[i][0], 4) << "a full block is a 24-byte report";
        EXPECT_EQ(At(blocks[i], 2), 16);
        EXPECT_EQ(At(blocks[i], 3), i);
        EXPECT_EQ(Bytes(blocks[i].begin() + 6, blocks[i].begin() + 22), Bytes(image.begin() + 16 * i, image.begin() + 16 * (i + 1)));
    }
    EXPECT_EQ(blocks[6][0], 2) << "the empty block is an 8-byte report";
    EXPECT_EQ(Bytes(blocks[6].begin() + 1, blocks[6].begin() + 9), (Bytes{0xD1, 0x08, 0x00, 0x06, 0x00, 0xD6, 0xB2, 0x1D}));
    // Progress totals the 96 image bytes while the register offset ends at 48, half the image
    // length.
    EXPECT_EQ(progress, 96);
    EXPECT_EQ(rig.link.RegisterOffset(), 48);
    EXPECT_GE(Now() - rig.device.writeTimes.back(), 500u) << "the pause after the last block";
    EXPECT_EQ(lamp, (std::vector<bool>{true, false}));
}

TEST_F(BlockWriters, AShortLastBlockEndsTheImage)
{
    AckLinkBlocks(cmdWriteSettings);
    ASSERT_TRUE(rig.link.WriteLinkBlocks(cmdWriteSettings, Pattern(40), 0));
    const auto blocks = Blocks(cmdWriteSettings);
    // 40 bytes split into 16 + 16 + 8; the short third block ends the image, so no empty block
    // follows.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(At(blocks[2], 2), 8);
}

TEST_F(BlockWriters, ARefusedBlockIsSentAgainAfter150Ms)
{
    // Block 1 is refused on attempts 0 and 1 and accepted on attempt 2; the 48-byte image has
    // blocks 0, 1, 2 and the empty block 3, so 4 blocks plus 2 resends make 6 writes.
    AckLinkBlocks(cmdWriteSettings, [](int index, int attempt) { return index == 1 && attempt < 2; });
    ASSERT_TRUE(rig.link.WriteLinkBlocks(cmdWriteSettings, Pattern(48), 0));
    const auto& w = rig.device.writes;
    std::vector<uint32_t> block1Times;
    for (std::size_t i = 0; i < w.size(); ++i)
        if (IsLinkBlock(w[i], cmdWriteSettings) && At(w[i], 3) == 1)
            block1Times.push_back(rig.device.writeTimes[i]);
    ASSERT_EQ(block1Times.size(), 3u);
    EXPECT_GE(block1Times[1] - block1Times[0], 150u);
    EXPECT_GE(block1Times[2] - block1Times[1], 150u);
    EXPECT_EQ(Blocks(cmdWriteSettings).size(), 6u);
}

TEST_F(BlockWriters, TwentyFailedTriesLoseTheConnection)
{
    // Block 2 is refused on every attempt; after its twentieth try the writer returns false and
    // drops the connection, and the lamp still ends off.
    AckLinkBlocks(cmdWriteSettings, [](int index, int) { return index == 2; });
    EXPECT_FALSE(rig.link.WriteLinkBlocks(cmdWriteSettings, Pattern(96), 500));
    EXPECT_EQ(attempts[2], 20);
    EXPECT_FALSE(rig.state->FConnected);
    EXPECT_EQ(lamp, (std::vector<bool>{true, false}));
}

TEST_F(BlockWriters, TheFirstFirmwareBlockGetsALongerAcknowledge)
{
    // A silent device: every try of block 0 waits for its acknowledge.
    rig.device.respond = nullptr;
    rig.state->FConnected = true;
    EXPECT_FALSE(rig.link.WriteLinkBlocks(cmdFirmwarePart1, Pattern(64), 300));
    // Drain: ten reads of 150 ms; then block 0: first try 300 ms reads, the tries after it 150 ms.
    const auto& t = rig.device.readTimeouts;
    ASSERT_GT(t.size(), 30u);
    // Index 10 is the first read after the ten drain reads, so it belongs to block 0's first try;
    // index 20 is expected to carry the 150 ms of a later try.
    EXPECT_EQ(t[10], 300);
    EXPECT_EQ(t[20], 150);
}

TEST_F(BlockWriters, TheLcdBoxDoesNotAcknowledgeItsLastBlock)
{
    // Only full 16-byte blocks are acknowledged: a 32-byte image sends two of them and then the
    // empty closing block, and the write must still succeed.
    selected = DeviceType::LcdProgramBox;
    bool shown = false;
    rig.link.hooks.ProgressShow = [&] { shown = true; };
    rig.device.respond = [this](const Bytes& w) {
        if (IsLinkBlock(w, cmdWriteSettings) && At(w, 2) == 16)
            rig.device.Queue(ShortReply(0xD1, 2, 0x1D));
    };
    const auto reads = [&] { return rig.device.readTimeouts.size(); };
    ASSERT_TRUE(rig.link.WriteLinkBlocks(cmdWriteSettings, Pattern(32), 0));
    EXPECT_EQ(Blocks(cmdWriteSettings).size(), 3u);
    // Ten drain reads before the first block, plus one acknowledge read per full block.
    EXPECT_EQ(reads(), 10u + 2u) << "no acknowledge awaited after the last block";
    EXPECT_TRUE(shown);
}

TEST_F(BlockWriters, ClearingBusyStopsTheWriteAndTheConnection)
{
    AckLinkBlocks(cmdWriteSettings);
    // Busy is cleared 1560 ms into writing a 640-byte image of 40 full blocks, so the writer stops
    // part-way, returns false and disconnects.
    rig.clock.ScheduleAfter(1500 + 60, [this] { rig.state->FBusy = false; });
    EXPECT_FALSE(rig.link.WriteLinkBlocks(cmdWriteSettings, Pattern(16 * 40), 500));
    EXPECT_LT(Blocks(cmdWriteSettings).size(), 40u);
    EXPECT_FALSE(rig.state->FConnected);
}

TEST_F(BlockWriters, AClosingWindowStopsTheWrite)
{
    bool closing = false;
    rig.link.hooks.WindowClosing = [&] { return closing; };
    AckLinkBlocks(cmdWriteSettings);
    // Same timing as above, but the stop comes through the WindowClosing hook; the connection
    // state is not checked here.
    rig.clock.ScheduleAfter(1500 + 60, [&] { closing = true; });
    EXPECT_FALSE(rig.link.WriteLinkBlocks(cmdWriteSettings, Pattern(16 * 40), 500));
    EXPECT_LT(Blocks(cmdWriteSettings).size(), 40u);
}

TEST_F(BlockWriters, ImagesBeyondSixteenBitBlockIndexesAreRefused)
{
    AckLinkBlocks(cmdFirmwarePart2);
    // 65535 full blocks: the write is refused before any report goes out and the connection is
    // left up.
    const Bytes image(65535 * 16, 0);
    EXPECT_FALSE(rig.link.WriteLinkBlocks(cmdFirmwarePart2, image, 300));
    EXPECT_TRUE(rig.device.writes.empty());
    EXPECT_TRUE(rig.state->FConnected);
}

// ---- register framing ------------------------------------------------

class RegisterWriters : public BlockWriters {
protected:
    // Link framing is off for every register test, the firmware ones derived from this fixture
    // included.
    RegisterWriters() { rig.state->FLinkFraming = false; }

    static bool IsRequest(const Bytes& w, uint8_t function)
    {
        return At(w, 0) == 0x70 && At(w, 1) == 0x71 && At(w, 2) == 0x04 && At(w, 3) == function;
    }
    static Bytes Reply(Bytes bytes) { return RegisterReply(15, 10, std::move(bytes)); }
};

TEST_F(RegisterWriters, SettingsGoAs32ByteChunksFrom0x3538)
{
    // The device acknowledges each chunk by echoing function 0x17 and the two address bytes.
    rig.device.respond = [this](const Bytes& w) {
        if (IsRequest(w, 0x17))
            rig.device.Queue(Reply({0x71, 0x00, 0x00, 0x17, At(w, 4), At(w, 5)}));
    };
    const Bytes image = Pattern(688);
    ASSERT_TRUE(rig.link.WriteRegisterBlocks(image, 300));
    const auto& w = rig.device.writes;
    // 688 bytes are 21 chunks of 32 and a last chunk of 16; a short last chunk ends the image, so
    // no empty chunk is written and there are 22 writes.
    ASSERT_EQ(w.size(), 22u);
    for (std::size_t i = 0; i < 22; ++i) {
        const std::size_t n = i < 21 ? 32 : 16;
        // The address counts 16-bit registers: it starts at 0x3538 and grows by 16 per 32-byte
        // chunk, so chunk 2 is at 0x3558.
        const uint16_t address = static_cast<uint16_t>(0x3538 + 16 * i);
        EXPECT_EQ(w[i][0], n == 32 ? 13 : 14); // 47 or 31 bytes
        // Header: the four request bytes, then the address and a register count of n / 2 written
        // twice, then the byte count n; a full chunk at 0x3538 gives 35 38 00 10 35 38 00 10 20.
        Bytes head{0x70, 0x71, 0x04, 0x17};
        for (int twice = 0; twice < 2; ++twice)
            head.insert(head.end(), {static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF), 0x00,
                                     static_cast<uint8_t>(n / 2)});
        head.push_back(static_cast<uint8_t>(n));
        EXPECT_EQ(rig.Sent(i, 13), head) << "chunk " << i;
        Bytes withData = head;
        withData.insert(withData.end(), image.begin() + 32 * i, image.begin() + 32 * i + n);
        // The Modbus CRC covers header and data and follows them low byte first.
        const uint16_t crc = Modbus(withData);
        EXPECT_EQ(At(w[i], 13 + n), crc & 0xFF);
        EXPECT_EQ(At(w[i], 14 + n), crc >> 8);
    }
    // The offset ends at 344, half of 688, and the reply state is left at SettingsChunk.
    EXPECT_EQ(rig.link.RegisterOffset(), 344);
    EXPECT_EQ(rig.link.CurrentReplyState(), ReplyState::SettingsChunk);
}

// The first answer to chunk 0 is no acknowledge; the chunk goes again.
TEST_F(RegisterWriters, ABadAcknowledgeIsATry)
{
    struct Case {
        const char* what;
        uint8_t function; // echoed
        uint8_t low;      // of the echoed address
    };
    const Case cases[] = {
        {"another address", 0x17, 0x48},
        {"an exception reply echoing the address", 0x97, 0x38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is cleared so the write count covers only this case.
        rig.device.writes.clear();
        int chunk0 = 0;
        rig.device.respond = [&](const Bytes& w) {
            if (!IsRequest(w, 0x17))
                return;
            // Only the first reply to chunk 0, address low byte 0x38, is bad; every other reply
            // echoes the request properly.
            const bool first = At(w, 5) == 0x38 && chunk0++ == 0;
            rig.device.Queue(Reply({0x71, 0x00, 0x00, first ? c.function : uint8_t{0x17}, At(w, 4), first ? c.low : At(w, 5)}));
        };
        ASSERT_TRUE(rig.link.WriteRegisterBlocks(Pattern(64), 0));
        // A bad acknowledge costs one try: chunk 0 goes twice, and the 64-byte image, a whole
        // number of chunks, closes with an empty chunk.
        EXPECT_EQ(chunk0, 2);
        EXPECT_EQ(rig.device.writes.size(), 4u) << "chunk 0 twice, chunk 1, the empty chunk";
    }
}

// A register bootloader: acknowledges start, headers, trailers and the final
// write; status is what the trailers report.
class FirmwareWriter : public RegisterWriters {
protected:
    FirmwareWriter()
    {
        // Start (0x06) and final (0x10) writes get fixed echoes; a 0x41 request is a chunk header
        // when payload byte 9 is 0, answered with the address echo, and a trailer when it is 1,
        // answered with a longer reply ending in status.
        rig.device.respond = [this](const Bytes& w) {
            if (IsRequest(w, 0x06))
                rig.device.Queue(Reply({0x71, 0x00, 0x00, 0x06, 0x2A, 0xF8}));
            else if (IsRequest(w, 0x41) && At(w, 9) == 0x00)
                rig.device.Queue(Reply({0x71, 0x00, 0x00, 0x41, At(w, 4), At(w, 5)}));
            else if (IsRequest(w, 0x41) && At(w, 9) == 0x01)
                rig.device.Queue(RegisterReply(17, 12, {0x71, 0x00, 0x00, 0x41, At(w, 4), At(w, 5), At(w, 6), At(w, 7), 0x00, status}));
            else if (IsRequest(w, 0x10))
                rig.device.Queue(Reply({0x71, 0x00, 0x00, 0x10, 0x2A, 0xF9}));
        };
    }
    // Trailer status: 10 lets the write finish, while 11 and 14 are shown to end it with
    // RestartRequested.
    uint8_t status = 10;
};

TEST_F(FirmwareWriter, ChunksOf1024InSlicesOf32)
{
    const Bytes image = Pattern(2064);
    ASSERT_EQ(rig.link.WriteFirmwareRegisters(image, 300), FirmwareWriteResult::Written);
    const auto& w = rig.device.writes;
    // start, then per chunk: header, slices, trailer; then final.
    std::size_t i = 0;
    EXPECT_EQ(rig.Sent(i++, 10), (Bytes{0x70, 0x71, 0x04, 0x06, 0x2A, 0xF8, 0x55, 0x00, 0x19, 0x15}));
    // 2064 bytes split into two 1024-byte chunks and a 16-byte one.
    const std::size_t lengths[] = {1024, 1024, 16};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t n = lengths[k];
        // The header carries the chunk index in bytes 4 and 5 and the chunk length in bytes 6 and
        // 7.
        const Bytes header = rig.Sent(i++, 12);
        EXPECT_EQ(header[3], 0x41);
        EXPECT_EQ((header[4] << 8) | header[5], static_cast<int>(k));
        EXPECT_EQ((header[6] << 8) | header[7], static_cast<int>(n));
        EXPECT_EQ(header[9], 0x00);
        // The data frame, put back together from its slices.
        Bytes data;
        // The data frame is 8 header bytes, the chunk and a 2-byte CRC, so n + 10; a 1024-byte
        // chunk goes out as 32 slices of 32 and one of 10.
        const std::size_t total = n + 10;
        for (std::size_t sent = 0; sent < total; sent += 32) {
            const std::size_t slice = std::min<std::size_t>(32, total - sent);
            const Bytes part = rig.Sent(i++, slice);
            data.insert(data.end(), part.begin(), part.end());
        }
        Bytes expected{0x70, 0x71, 0x04, 0x42, 0x00, static_cast<uint8_t>(k), static_cast<uint8_t>(n >> 8),
                       static_cast<uint8_t>(n & 0xFF)};
        expected.insert(expected.end(), image.begin() + 1024 * k, image.begin() + 1024 * k + n);
        const uint16_t crc = Modbus(expected);
        expected.push_back(crc & 0xFF);
        expected.push_back(crc >> 8);
        EXPECT_EQ(data, expected) << "chunk " << k;
        const Bytes trailer = rig.Sent(i++, 12);
        EXPECT_EQ(trailer[9], 0x01);
    }
    // The final write repeats the last 16 image bytes after its own header, with a CRC, for 9 + 16
    // + 2 = 27 bytes.
    Bytes final{0x70, 0x71, 0x04, 0x10, 0x2A, 0xF9, 0x00, 0x08, 0x10};
    final.insert(final.end(), image.end() - 16, image.end());
    const uint16_t crc = Modbus(final);
    final.push_back(crc & 0xFF);
    final.push_back(crc >> 8);
    EXPECT_EQ(rig.Sent(i++, 27), final);
    EXPECT_EQ(w.size(), i);
    // The offset ends at 1032, half of 2064, and the connection is kept.
    EXPECT_EQ(rig.link.RegisterOffset(), 1032);
    EXPECT_TRUE(rig.state->FConnected);
}

TEST_F(FirmwareWriter, SlicesAre20MsApart)
{
    ASSERT_EQ(rig.link.WriteFirmwareRegisters(Pattern(100), 0), FirmwareWriteResult::Written);
    // start, header, then 4 slices of the 110-byte data frame.
    const auto& t = rig.device.writeTimes;
    EXPECT_EQ(t[3] - t[2], 20u);
    EXPECT_EQ(t[4] - t[3], 20u);
    EXPECT_EQ(t[5] - t[4], 20u);
}

TEST_F(FirmwareWriter, ARestartRequestEndsWithOne)
{
    // Status 11 ends the write with RestartRequested and drops the connection; after reconnecting,
    // status 14 gives the same result.
    status = 11;
    EXPECT_EQ(rig.link.WriteFirmwareRegisters(Pattern(2048), 300), FirmwareWriteResult::RestartRequested);
    EXPECT_FALSE(rig.state->FConnected);
    status = 14;
    rig.state->FConnected = true;
    EXPECT_EQ(rig.link.WriteFirmwareRegisters(Pattern(2048), 300), FirmwareWriteResult::RestartRequested);
}

TEST_F(FirmwareWriter, AFailedSliceIsSentAgain)
{
    // Write 3 fails once. The failed slice is still logged, and the retry, write 4, repeats that
    // slice alone rather than the header, no earlier than 150 ms after the header, write 1.
    rig.device.failWrite = [](std::size_t n) { return n == 3; }; // the second slice, once
    ASSERT_EQ(rig.link.WriteFirmwareRegisters(Pattern(100), 0), FirmwareWriteResult::Written);
    EXPECT_EQ(rig.device.writes[3], rig.device.writes[4]);
    EXPECT_GE(rig.device.writeTimes[4] - rig.device.writeTimes[1], 150u) << "150 ms after the try began";
}

TEST_F(FirmwareWriter, OddOrTinyImagesAreRefused)
{
    // An odd length and a 14-byte image are both refused with no write and no change to the
    // connection.
    EXPECT_EQ(rig.link.WriteFirmwareRegisters(Pattern(101), 300), FirmwareWriteResult::Failed);
    EXPECT_EQ(rig.link.WriteFirmwareRegisters(Pattern(14), 300), FirmwareWriteResult::Failed);
    EXPECT_TRUE(rig.device.writes.empty());
    EXPECT_TRUE(rig.state->FConnected);
}

TEST_F(FirmwareWriter, ASilentDeviceFailsAfterTwentyTries)
{
    rig.device.respond = nullptr;
    // With no replies, twenty writes go out before the writer reports Failed and drops the
    // connection.
    EXPECT_EQ(rig.link.WriteFirmwareRegisters(Pattern(64), 0), FirmwareWriteResult::Failed);
    EXPECT_EQ(rig.device.writes.size(), 20u);
    EXPECT_FALSE(rig.state->FConnected);
}

} // namespace

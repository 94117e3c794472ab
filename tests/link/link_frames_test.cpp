/*
 * Checks the frame builders, the choice of framing per command and controller, the mapping of
 * commands to register requests, and the parsers and acknowledgement rules for device replies, all
 * against fixed byte sequences. Each builder's output is compared whole with an expected frame, so
 * any change to a header byte, field order or checksum fails here. Parsers are fed through
 * Received, which places a byte vector in a ReceivedFrame as if it had come from the port.
 */
#include "link/link_frames.h"
#include "link_printers.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

// Golden frames computed with an independent Python implementation of both CRCs.
TEST(LinkFrames, CommandFramesOfBothFramings)
{
    // A short frame is head, code, the code's complement and tail: cmdHandshake gives 0x00 and its
    // complement 0xFF.
    EXPECT_EQ(LinkShortFrame(0xD1, cmdHandshake, 0x1D), (Bytes{0xD1, 0x00, 0xFF, 0x1D}));
    // The mode frame has the block layout with one data byte: length 1, index bytes 0x00 0x00,
    // then the mode 2, two checksum bytes and the tail.
    EXPECT_EQ(LinkModeFrame(0xD1, cmdReadSettings, 2, 0x1D), (Bytes{0xD1, 0x09, 0x01, 0x00, 0x00, 0x02, 0x9E, 0x1F, 0x1D}));
    // A general frame has a zero length byte followed by its two arguments in order: (1, 2) on the
    // next line gives 0x00, 0x01, 0x02.
    EXPECT_EQ(LinkGeneralFrame(0xD1, cmdReadSettings, 0, 0, 0x1D), (Bytes{0xD1, 0x09, 0x00, 0x00, 0x00, 0xC4, 0x6E, 0x1D}));
    EXPECT_EQ(LinkGeneralFrame(0xD2, cmdBoxMode, 1, 2, 0x2D), (Bytes{0xD2, 0x15, 0x00, 0x01, 0x02, 0xF0, 0xC7, 0x2D}));
    EXPECT_EQ(LinkGeneralFrame(0xD3, cmdChannelPresence, 0, 1, 0x3D), (Bytes{0xD3, 0x11, 0x00, 0x00, 0x01, 0x02, 0xA4, 0x3D}));
    // Register frames are ten bytes long: three lead bytes, the function, the address high byte
    // first (0x2C24 gives 0x2C, 0x24), the data in the same order, then two checksum bytes.
    EXPECT_EQ(RegisterFrame(0x03, 0x2C24, 0x0001), (Bytes{0x70, 0x71, 0x04, 0x03, 0x2C, 0x24, 0x00, 0x01, 0xEA, 0xF7}));
    // The placeholder is as long as a register frame and all zeros.
    EXPECT_EQ(RegisterPlaceholderFrame(), Bytes(10, 0));
}

TEST(LinkFrames, FormOfEachCommand)
{
    struct Case {
        uint8_t code;
        const char* controller;
        LinkForm form;
    };
    // For reading settings and factory defaults, the controller name decides the form:
    // AIRPLANE_ESC, CAR_ESC and AIRPLANE_V2 take the mode form, while AIRPLANE and AIRPLANE_PID
    // take the general one. The four short commands ignore the name.
    const Case cases[] = {
        {cmdHandshake, "", LinkForm::Short},         {cmdAck, "", LinkForm::Short},
        {cmdNak, "", LinkForm::Short},               {cmdRelease, "", LinkForm::Short},
        {cmdReadSettings, "AIRPLANE_ESC", LinkForm::Mode}, {cmdFactoryDefaults, "CAR_ESC", LinkForm::Mode},
        {cmdReadSettings, "AIRPLANE", LinkForm::General},  {cmdFactoryDefaults, "AIRPLANE_PID", LinkForm::General},
        {cmdReadSettings, "AIRPLANE_V2", LinkForm::Mode},  {cmdDeviceInfo, "", LinkForm::General},
        {cmdRecorderStream, "", LinkForm::General},  {cmdSetMode, "", LinkForm::General},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkFormFor(c.code, c.controller), c.form) << int(c.code) << " " << c.controller;
}

TEST(LinkFrames, RegisterRequestsOfTheCommandSet)
{
    struct Case {
        uint8_t code;
        int32_t offset;
        int mode;
        Bytes frame;
        ReplyState state;
    };
    // Offset and mode appear in the data field: offset 16 becomes 0x00, 0x10 for the device info
    // and settings reads, and mode 3 becomes the high data byte of the set-mode request.
    const Case cases[] = {
        {cmdHandshake, 0, 0, {0x70, 0x71, 0x04, 0x03, 0x2C, 0x24, 0x00, 0x01, 0xEA, 0xF7}, ReplyState::Handshake},
        {cmdDeviceInfo, 16, 0, {0x70, 0x71, 0x04, 0x03, 0x2C, 0x35, 0x00, 0x10, 0x7A, 0xFE}, ReplyState::DeviceInfoRead},
        {cmdReadSettings, 16, 0, {0x70, 0x71, 0x04, 0x03, 0x31, 0x48, 0x00, 0x10, 0xEC, 0x8A}, ReplyState::SettingsRead},
        {cmdRelease, 0, 0, {0x70, 0x71, 0x04, 0x06, 0x2B, 0x02, 0x55, 0x00, 0x38, 0xD8}, ReplyState::Release},
        {cmdFactoryDefaults, 0, 0, {0x70, 0x71, 0x04, 0x06, 0x2B, 0x01, 0x55, 0x00, 0xC8, 0xD8}, ReplyState::FactoryDefaults},
        {cmdSetMode, 0, 3, {0x70, 0x71, 0x04, 0x06, 0x2B, 0x03, 0x03, 0x00, 0x56, 0xB8}, ReplyState::SetMode},
    };
    for (const Case& c : cases) {
        const auto request = RegisterRequestFor(c.code, c.offset, c.mode);
        ASSERT_TRUE(request) << int(c.code);
        // Rebuilding the frame through RegisterFrame checks function, address and data together
        // with the checksum.
        EXPECT_EQ(RegisterFrame(request->function, request->address, request->data), c.frame) << int(c.code);
        EXPECT_EQ(request->replyState, c.state) << int(c.code);
    }
    // Commands with no register counterpart give an empty result instead of a request.
    for (uint8_t code : {cmdAck, cmdNak, cmdRecorderStream, cmdChannelPresence, cmdWriteSettings})
        EXPECT_FALSE(RegisterRequestFor(code, 0, 0)) << int(code);
}

TEST(LinkFrames, BlocksAndChunks)
{
    Bytes data(16);
    std::iota(data.begin(), data.end(), 0);
    // A full block is 24 bytes: head, code, length 0x10, index low byte then high, sixteen data
    // bytes, two checksum bytes and the tail.
    EXPECT_EQ(LinkBlockFrame(0xD1, cmdWriteSettings, 0, data, 0x1D),
              (Bytes{0xD1, 0x08, 0x10, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
                     0x0C, 0x0D, 0x0E, 0x0F, 0x78, 0xAA, 0x1D}));
    // An empty block shrinks to 8 bytes, and index 3 is written low byte first as 0x03, 0x00.
    EXPECT_EQ(LinkBlockFrame(0xD1, cmdWriteSettings, 3, {}, 0x1D), (Bytes{0xD1, 0x08, 0x00, 0x03, 0x00, 0x23, 0x4D, 0x1D}));

    Bytes data32(32);
    std::iota(data32.begin(), data32.end(), 0);
    // The chunk header repeats the address 0x3538 and the count 0x0010, then gives 0x20 for the 32
    // data bytes.
    Bytes chunk{0x70, 0x71, 0x04, 0x17, 0x35, 0x38, 0x00, 0x10, 0x35, 0x38, 0x00, 0x10, 0x20};
    chunk.insert(chunk.end(), data32.begin(), data32.end());
    chunk.insert(chunk.end(), {0xBF, 0xBD});
    EXPECT_EQ(RegisterSettingsChunk(0x3538, data32), chunk);
    // 13 header bytes, 32 data bytes and 2 checksum bytes make the 47.
    EXPECT_EQ(chunk.size(), 47u);
}

TEST(LinkFrames, FirmwareRegisterFrames)
{
    EXPECT_EQ(FirmwareStartFrame(), (Bytes{0x70, 0x71, 0x04, 0x06, 0x2A, 0xF8, 0x55, 0x00, 0x19, 0x15}));
    // Header and trailer for the same chunk differ only in the tenth byte (0x00 against 0x01) and
    // in the checksum. Chunk 1 and size 1024 are written high byte first as 0x00 0x01 and 0x04
    // 0x00.
    EXPECT_EQ(FirmwareChunkHeader(1, 1024), (Bytes{0x70, 0x71, 0x04, 0x41, 0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 0x76, 0x79}));
    EXPECT_EQ(FirmwareChunkTrailer(1, 1024), (Bytes{0x70, 0x71, 0x04, 0x41, 0x00, 0x01, 0x04, 0x00, 0x00, 0x01, 0xB7, 0xB9}));
    // Chunk data carries its index, then its length (0x00 0x04 for four bytes), ahead of the data.
    EXPECT_EQ(FirmwareChunkData(0, Bytes{1, 2, 3, 4}),
              (Bytes{0x70, 0x71, 0x04, 0x42, 0x00, 0x00, 0x00, 0x04, 0x01, 0x02, 0x03, 0x04, 0xB2, 0xF9}));
    std::array<uint8_t, 16> last{};
    std::iota(last.begin(), last.end(), 0xF0);
    // The final frame carries the 16 bytes of last after a byte count of 0x10.
    EXPECT_EQ(FirmwareFinalFrame(last),
              (Bytes{0x70, 0x71, 0x04, 0x10, 0x2A, 0xF9, 0x00, 0x08, 0x10, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7,
                     0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF, 0xDE, 0x93}));
}

// Builds a received frame for the parsers. The vector must fit the frame's fixed byte array, since
// std::copy checks no bounds; length records how many bytes count.
ReceivedFrame Received(const Bytes& bytes)
{
    ReceivedFrame frame;
    std::copy(bytes.begin(), bytes.end(), frame.bytes.begin());
    frame.length = static_cast<int>(bytes.size());
    return frame;
}

TEST(LinkFrames, RecognisesBlocksOnlyWhenWholeAndChecked)
{
    Bytes data(16);
    std::iota(data.begin(), data.end(), 0);
    const Bytes good = LinkBlockFrame(0xD1, 9, 5, data, 0x1D);
    const ReceivedFrame frame = Received(good);
    const auto block = ParseLinkBlock(frame, 0xD1, 9, 0x1D);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->index, 5);
    EXPECT_EQ(Bytes(block->data.begin(), block->data.end()), data);

    EXPECT_FALSE(ParseLinkBlock(Received(good), 0xD1, 7, 0x1D)) << "another code";
    Bytes badCrc = good;
    // Byte 21 is the first checksum byte: five header bytes plus sixteen data bytes.
    badCrc[21] ^= 1;
    EXPECT_FALSE(ParseLinkBlock(Received(badCrc), 0xD1, 9, 0x1D));
    Bytes tooLong = good;
    tooLong[2] = 17; // claims more than a block may hold
    EXPECT_FALSE(ParseLinkBlock(Received(tooLong), 0xD1, 9, 0x1D));
    // A block cut short by its report: n says 16 but only 20 bytes arrived.
    EXPECT_FALSE(ParseLinkBlock(Received(Bytes(good.begin(), good.begin() + 20)), 0xD1, 9, 0x1D));
}

TEST(LinkFrames, RegisterAcknowledgeByReplyState)
{
    // A register reply with function byte 3 and status byte 9.
    const auto reply = [](uint8_t function, uint8_t status) {
        // Only the function and status bytes vary, so each result depends on reply state, function
        // and status alone.
        Bytes bytes{0x71, 0x00, 0x00, function, 0x2B, 0x01, 0x04, 0x00, 0x00, status, 0x00, 0x00};
        return Received(bytes);
    };
    using R = ReplyState;
    using A = AckResult;
    struct Case {
        R state;
        uint8_t function, status;
        A ack;      // what WaitAck makes of it
        A blockAck; // what WaitBlockAck makes of it
    };
    // RegisterAckFor gives Expected when the function matches the state: 0x06 for factory defaults
    // and firmware start, 0x41 for a chunk header and 0x10 for the final frame. The block form
    // expects 0x17 for a settings chunk and judges a chunk trailer by status: 10 is Expected, 11
    // or 14 is RestartRequested.
    const Case cases[] = {
        {R::FactoryDefaults, 0x06, 0, A::Expected, A::OtherReply},
        {R::FactoryDefaults, 0x10, 0, A::OtherReply, A::OtherReply},
        {R::FirmwareStart, 0x06, 0, A::Expected, A::OtherReply},
        {R::FirmwareStart, 0x41, 0, A::OtherReply, A::OtherReply},
        {R::FirmwareChunkHeader, 0x41, 0, A::Expected, A::OtherReply},
        {R::FirmwareChunkHeader, 0x06, 0, A::OtherReply, A::OtherReply},
        {R::FirmwareFinal, 0x10, 0, A::Expected, A::OtherReply},
        {R::FirmwareFinal, 0x06, 0, A::OtherReply, A::OtherReply},
        {R::SettingsChunk, 0x17, 0, A::NoReply, A::Expected},
        {R::SettingsChunk, 0x06, 0, A::NoReply, A::OtherReply},
        {R::FirmwareChunkTrailer, 0x41, 10, A::NoReply, A::Expected},
        {R::FirmwareChunkTrailer, 0x41, 11, A::NoReply, A::RestartRequested},
        {R::FirmwareChunkTrailer, 0x41, 14, A::NoReply, A::RestartRequested},
        {R::FirmwareChunkTrailer, 0x41, 12, A::NoReply, A::OtherReply},
        {R::FirmwareChunkTrailer, 0x17, 10, A::NoReply, A::OtherReply},
        {R::Handshake, 0x03, 0, A::NoReply, A::OtherReply},
        {R::Release, 0x06, 0, A::NoReply, A::OtherReply},
        {R::SetMode, 0x06, 0, A::NoReply, A::OtherReply},
        {R::DeviceInfoRead, 0x03, 0, A::NoReply, A::OtherReply},
        {R::SettingsRead, 0x03, 0, A::NoReply, A::OtherReply},
        {R::FirmwareSlices, 0x42, 0, A::NoReply, A::OtherReply},
    };
    for (const Case& c : cases) {
        const ReceivedFrame frame = reply(c.function, c.status);
        // The message names state, function and status so the failing row can be found.
        const auto what = testing::Message() << "state " << static_cast<int>(c.state) << " function " << int(c.function)
                                             << " status " << int(c.status);
        EXPECT_EQ(RegisterAckFor(c.state, frame), c.ack) << what;
        EXPECT_EQ(RegisterBlockAckFor(c.state, frame), c.blockAck) << what;
    }
}

TEST(LinkFrames, PresenceAndReadReplies)
{
    Bytes presence(24, 0);
    presence[0] = 0xD2;
    presence[1] = cmdChannelPresence;
    // Bytes 5 to 12 are the eight channel flags: 1 at byte 5 marks channel 0 and 7 at byte 12
    // marks channel 7, so any nonzero byte counts as present.
    presence[5] = 1;
    presence[12] = 7;
    presence[23] = 0x2D;
    const ReceivedFrame frame = Received(presence);
    EXPECT_TRUE(IsPresenceFrame(frame, 0xD2, cmdChannelPresence, 0x2D));
    EXPECT_EQ(PresenceChannels(frame), (std::array<bool, 8>{true, false, false, false, false, false, false, true}));
    // A frame one byte short of 24 is refused. The 17 here equals cmdChannelPresence, as the 0x11
    // in the general frame above shows.
    EXPECT_FALSE(IsPresenceFrame(Received(Bytes(presence.begin(), presence.begin() + 23)), 0xD2, 17, 0x2D));

    Bytes reply(41, 0);
    reply[0] = 0x71;
    reply[4] = 0x31;
    reply[5] = 0x38;
    reply[7] = 0xAB;
    // The reply address is read high byte first from bytes 4 and 5.
    EXPECT_EQ(RegisterReplyAddress(Received(reply)), 0x3138);
    ASSERT_TRUE(RegisterReadData(Received(reply)));
    // Read data starts at byte 7, so the 0xAB placed there is its first byte.
    EXPECT_EQ((*RegisterReadData(Received(reply)))[0], 0xAB);
    // Eleven bytes cannot reach the read data, so nothing is returned.
    EXPECT_FALSE(RegisterReadData(Received(Bytes(reply.begin(), reply.begin() + 11))));
}

} // namespace

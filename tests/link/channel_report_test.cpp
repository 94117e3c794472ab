/*
 * Checks the channel page's Modbus framing and the texts of the channel firmware loop against
 * fixed golden values. Requests come from ChannelReadRequest and ChannelWriteRequest and are
 * wrapped into a fixed-size report by ChannelReport; replies pass CheckChannelReadReply or
 * CheckChannelWriteReply before DecodeChannelRegisters reads the four registers. The BoxTexts
 * cases feed lookups that return either the given default or a replacement, showing which strings
 * come from the lookup and which from the built-in English or Chinese defaults.
 */
#include "link/box_texts.h"
#include "link/channel_report.h"
#include "sim/sim_frames.h"

#include <gtest/gtest.h>

namespace {

using sim::FromHex;
using sim::Hex;

// Copies the hex bytes to the front of a zeroed reply, so "" gives an all-zero reply; the hex must
// not be longer than the reply.
ChannelReply ReplyOf(const std::string& hex)
{
    const Bytes bytes = FromHex(hex);
    ChannelReply reply{};
    std::copy(bytes.begin(), bytes.end(), reply.begin());
    return reply;
}

// Golden frames: CRC-16/MODBUS computed with a few lines of Python, apart
// from the program's table-driven CRC.
TEST(ChannelReport, ModbusRequestsOfTheChannelPage)
{
    // Slave 1, function 3, four registers from address 0, CRC low byte first.
    EXPECT_EQ(Hex(ChannelReadRequest()), "01 03 00 00 00 04 44 09");
    struct Case {
        bool red, green, blue;
        const char* carried;
        uint8_t rotation;
        const char* frame;
    };
    // Function 0x10 at address 0, four registers in 8 bytes: 00 and the colour byte, the four
    // carried bytes, 00 and the rotation. Here the colour byte is 0x04 plus 0x20 for red, 0x40 for
    // green and 0x80 for blue, so red and blue give 0xA4.
    const Case cases[] = {
        {true, true, true, "01 02 03 04", 1, "01 10 00 00 00 04 08 00 E4 01 02 03 04 00 01 EA 20"},
        {true, false, true, "12 34 56 78", 1, "01 10 00 00 00 04 08 00 A4 12 34 56 78 00 01 B1 57"},
        {false, false, false, "12 34 56 78", 0, "01 10 00 00 00 04 08 00 04 12 34 56 78 00 00 D0 9D"},
        {true, false, false, "9A BC DE F0", 1, "01 10 00 00 00 04 08 00 24 9A BC DE F0 00 01 65 82"},
    };
    for (const Case& c : cases) {
        const Bytes carried = FromHex(c.carried);
        const uint8_t colour = ChannelColourByte(c.red, c.green, c.blue);
        EXPECT_EQ(Hex(ChannelWriteRequest(colour, std::span<const uint8_t, 4>(carried.data(), 4), c.rotation)), c.frame);
    }
}

TEST(ChannelReport, TheRequestSitsBetweenTheReportIdAndItsLength)
{
    const Bytes request = ChannelReadRequest();
    // A 65-byte report has 0x0A at byte 0, the request from byte 1 and the request length, 8, at
    // byte 48, with zeros elsewhere.
    const std::optional<Bytes> report = ChannelReport(request, 65);
    ASSERT_TRUE(report);
    Bytes expected(65, 0);
    expected[0] = 0x0A;
    std::copy(request.begin(), request.end(), expected.begin() + 1);
    expected[48] = 8;
    EXPECT_EQ(*report, expected);
    // Exactly long enough: the length byte is the last one.
    ASSERT_TRUE(ChannelReport(request, 49));
    EXPECT_EQ(ChannelReport(request, 49)->back(), 8);
}

TEST(ChannelReport, RequestsThatDoNotFitAreRefused)
{
    const Bytes request = ChannelReadRequest();
    // The report must reach byte 48, so 49 is its shortest length; the request must be non-empty
    // and end before byte 48, so 47 bytes is its longest.
    EXPECT_FALSE(ChannelReport(request, 48)) << "byte 48 would be cut off";
    EXPECT_FALSE(ChannelReport(request, 0));
    EXPECT_FALSE(ChannelReport({}, 65));
    EXPECT_FALSE(ChannelReport(Bytes(48, 1), 65)) << "the request would run into the length byte";
    EXPECT_TRUE(ChannelReport(Bytes(47, 1), 65));
}

TEST(ChannelReport, RepliesAreCheckedBeforeTheyCount)
{
    struct Case {
        const char* what;
        const char* reply;
        ChannelReplyFault read;
        ChannelReplyFault write;
    };
    // Each reply goes through both checkers: a good reply of one kind is OtherFunction to the
    // other checker, a foreign slave address wins over the function mismatch, an all-zero reply
    // counts as another slave, and a function with 0x80 added is Exception only to the checker it
    // matches.
    const Case cases[] = {
        {"good read", "01 03 08 00 A4 12 34 56 78 00 01 92 FA", ChannelReplyFault::None, ChannelReplyFault::OtherFunction},
        {"good write", "01 10 00 00 00 04 C1 CA", ChannelReplyFault::OtherFunction, ChannelReplyFault::None},
        {"other slave", "02 03 08 00 A4 12 34 56 78 00 01 92 FA", ChannelReplyFault::OtherSlave, ChannelReplyFault::OtherSlave},
        {"read refused", "01 83 04 40 F3", ChannelReplyFault::Exception, ChannelReplyFault::OtherFunction},
        {"write refused", "01 90 04 4D C3", ChannelReplyFault::OtherFunction, ChannelReplyFault::Exception},
        {"read checksum", "01 03 08 00 A4 12 34 56 78 00 01 92 FB", ChannelReplyFault::BadCrc, ChannelReplyFault::OtherFunction},
        {"write checksum", "01 10 00 00 00 04 C1 CB", ChannelReplyFault::OtherFunction, ChannelReplyFault::BadCrc},
        {"six data bytes", "01 03 06 00 A4 12 34 56 78 00 01 92 FA", ChannelReplyFault::WrongLength, ChannelReplyFault::OtherFunction},
        {"three registers", "01 10 00 00 00 03 80 08", ChannelReplyFault::OtherFunction, ChannelReplyFault::WrongLength},
        {"nothing", "", ChannelReplyFault::OtherSlave, ChannelReplyFault::OtherSlave},
    };
    for (const Case& c : cases) {
        const ChannelReply reply = ReplyOf(c.reply);
        EXPECT_EQ(CheckChannelReadReply(reply), c.read) << c.what;
        EXPECT_EQ(CheckChannelWriteReply(reply), c.write) << c.what;
    }
}

TEST(ChannelReport, RegistersOfAReadReply)
{
    struct Case {
        const char* reply;
        bool red, green, blue;
        const char* carried;
        uint8_t rotation;
    };
    // The colour bits come from the second data byte, the first being ignored (FF 40 reads as
    // green only); the rotation is the last data byte, so 12 02 gives 2.
    const Case cases[] = {
        {"01 03 08 00 A4 12 34 56 78 00 01", true, false, true, "12 34 56 78", 1},
        {"01 03 08 FF 40 00 00 00 00 00 00", false, true, false, "00 00 00 00", 0},
        {"01 03 08 00 E4 01 02 03 04 12 02", true, true, true, "01 02 03 04", 2},
    };
    for (const Case& c : cases) {
        const ChannelRegisters r = DecodeChannelRegisters(ReplyOf(c.reply));
        EXPECT_EQ(r.red, c.red) << c.reply;
        EXPECT_EQ(r.green, c.green) << c.reply;
        EXPECT_EQ(r.blue, c.blue) << c.reply;
        EXPECT_EQ(Hex(r.carried.data(), 4), c.carried) << c.reply;
        EXPECT_EQ(r.rotation, c.rotation) << c.reply;
    }
}

TEST(BoxTexts, SummaryOfTheChannelFirmwareLoop)
{
    // "lang.ini" names only ChannelFail in English; the rest take defaults.
    const BoxTextLookup text = [](const QString& role, const QString& def) {
        return role == QLatin1String("ChannelFail") ? QStringLiteral("Failed: ") : def;
    };
    const BoxTextLookup defaults = [](const QString&, const QString& def) { return def; };
    struct Case {
        int ok, failed;
        bool chinese;
        const BoxTextLookup* lookup;
        const char* summary;
    };
    // Zero successes give the no-update text whatever the failure count; otherwise both counts are
    // joined with the success and failure texts, and the text lookup replaces only the failure
    // text.
    const Case cases[] = {
        {0, 0, false, &defaults, "No update any channel"},
        {0, 3, false, &defaults, "No update any channel"},
        {0, 1, true, &defaults, "没有更新任何通道"},
        {2, 1, false, &defaults, "Update the firmware successfully 2channels, Update the firmware failed 1channels"},
        {2, 1, true, &defaults, "2个通道更新固件完成，1个通道更新固件失败"},
        {3, 0, false, &text, "Update the firmware successfully 3channels, Failed: 0channels"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChannelLoopSummary(c.ok, c.failed, c.chinese, *c.lookup), QString::fromUtf8(c.summary)) << c.summary;
}

TEST(BoxTexts, ScanButtonSaysWhatAPressDoes)
{
    const BoxTextLookup defaults = [](const QString&, const QString& def) { return def; };
    // The button names what a press does: Stop while scanning, Scan otherwise, in English or
    // Chinese by the third argument.
    EXPECT_EQ(ScanButtonText(true, false, defaults), QStringLiteral("Stop"));
    EXPECT_EQ(ScanButtonText(false, false, defaults), QStringLiteral("Scan"));
    EXPECT_EQ(ScanButtonText(true, true, defaults), QString::fromUtf8("停止"));
    EXPECT_EQ(ScanButtonText(false, true, defaults), QString::fromUtf8("扫描"));
    // A lookup that returns its role shows StopScan and StartScan are the roles asked for, and the
    // lookup wins over the Chinese defaults.
    const BoxTextLookup roles = [](const QString& role, const QString&) { return role; };
    EXPECT_EQ(ScanButtonText(true, true, roles), QStringLiteral("StopScan"));
    EXPECT_EQ(ScanButtonText(false, false, roles), QStringLiteral("StartScan"));
}

} // namespace

/*
 * Tests the discovery helpers: IsAcceptedDevice filters on exact vendor/product pairs,
 * AcceptedDevices picks from an enumeration, and DeviceLine and PickerLines build the text of the
 * device list and the picker.
 */
#include "link/discovery.h"

#include <gtest/gtest.h>

namespace {

// Builds a record with 65-byte reports unless lengths are given. The product name is converted
// from UTF-8.
HidDeviceRecord Record(const char* path, uint16_t vid, uint16_t pid, const char* product = "Box",
                       int in = 65, int out = 65)
{
    HidDeviceRecord r;
    r.path = path;
    r.vendorId = vid;
    r.productId = pid;
    r.product = QString::fromUtf8(product);
    r.inputReportLength = in;
    r.outputReportLength = out;
    return r;
}

TEST(DiscoveryTest, OnlyTheTwoPairsAreAccepted)
{
    // Only whole pairs count. Mixing the vendor id of one accepted pair with the product id of the
    // other is refused.
    struct Case {
        uint16_t vid, pid;
        bool accepted;
    } cases[] = {
        {0x10C4, 0x82CD, true},  {0x0483, 0x5720, true},
        {0x0483, 0x82CD, false}, {0x10C4, 0x5720, false}, {0x046D, 0xC077, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAcceptedDevice(c.vid, c.pid), c.accepted) << std::hex << c.vid << ":" << c.pid;
}

// Twenty records, of which the first is refused. The remaining 19 are cut to the first 12 in
// enumeration order. The odd report lengths (200/9, -4/65) do not exclude a device.
TEST(DiscoveryTest, AcceptedDevicesKeepOrderAndStopAtTwelve)
{
    std::vector<HidDeviceRecord> all;
    all.push_back(Record("/dev/hidraw0", 0x046D, 0xC077));
    all.push_back(Record("/dev/hidraw1", 0x0483, 0x5720, "LCD", 200, 9));
    all.push_back(Record("/dev/hidraw2", 0x10C4, 0x82CD, "FS box", -4, 65));
    for (int i = 3; i < 20; ++i)
        all.push_back(Record("/dev/hidrawN", 0x10C4, 0x82CD));

    const auto accepted = AcceptedDevices(all);
    ASSERT_EQ(accepted.size(), 12u);
    EXPECT_EQ(accepted[0].path, "/dev/hidraw1");
    EXPECT_EQ(accepted[1].path, "/dev/hidraw2");
}

TEST(DiscoveryTest, DeviceAndPickerLines)
{
    // DeviceLine joins the last path component and the product with four spaces. PickerLines adds
    // a third column, RELAYBOX or LCD Program Box, for these two lines.
    const QString box = DeviceLine(Record("/dev/hidraw3", 0x10C4, 0x82CD, "USB FS HID"));
    const QString card = DeviceLine(Record("/dev/hidraw12", 0x0483, 0x5720, "Program Card"));
    EXPECT_EQ(box, QStringLiteral("hidraw3    USB FS HID"));
    EXPECT_EQ(card, QStringLiteral("hidraw12    Program Card"));
    EXPECT_EQ(PickerLines({box, card}),
              QStringList({QStringLiteral("hidraw3    USB FS HID    RELAYBOX"),
                           QStringLiteral("hidraw12    Program Card    LCD Program Box")}));
}

} // namespace

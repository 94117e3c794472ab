/*
 * Tests ReportLengthsForHidraw over a fake hidraw tree in a temporary directory that stands in for
 * the sysfs root.
 */
#include "link/hidapi_backend.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The sysfs lookup, over a fake /sys/class/hidraw tree.
TEST(HidapiBackend, ReportLengthsComeFromTheNodesDescriptor)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::filesystem::path sysfs = root.path().toStdString();
    std::filesystem::create_directories(sysfs / "hidraw3" / "device");
    // The descriptor declares 32 input and 16 output bytes of 8 bits each, with no report ids. The
    // expected lengths add the id byte: 33 and 17.
    const unsigned char descriptor[] = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x20,
                                        0x81, 0x02, 0x95, 0x10, 0x91, 0x02, 0xC0};
    std::ofstream(sysfs / "hidraw3" / "device" / "report_descriptor", std::ios::binary)
        .write(reinterpret_cast<const char*>(descriptor), sizeof descriptor);

    const ReportLengths found = ReportLengthsForHidraw("/dev/hidraw3", sysfs.string());
    EXPECT_EQ(found.input, 33);
    EXPECT_EQ(found.output, 17);

    // A node with no descriptor file falls back to 65 bytes each way.
    const ReportLengths missing = ReportLengthsForHidraw("/dev/hidraw9", sysfs.string());
    EXPECT_EQ(missing.input, 65);
    EXPECT_EQ(missing.output, 65);
}

} // namespace

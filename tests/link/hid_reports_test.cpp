#include "link/hid_descriptor.h"
#include "link/hid_reports.h"
#include "sim/sim_frames.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The simulated devices keep their own copy of both tables, written apart
// from the program's; they must agree over every payload length and id.
TEST(HidReports, TablesAgreeWithTheDeviceSide)
{
    for (int n = 0; n <= 64; ++n)
        EXPECT_EQ(OutputReportIdTable(n), sim::HostReportIdFor(static_cast<std::size_t>(n))) << "payload " << n;
    for (int id = 0; id <= 255; ++id)
        EXPECT_EQ(static_cast<std::size_t>(InputReportLengthTable(static_cast<uint8_t>(id))),
                  sim::HostReadLengthFor(static_cast<uint8_t>(id)))
            << "id " << id;
}

TEST(HidReports, TheTwoDirectionsAreNotInverses)
{
    // A 10-byte frame goes out with id 10, but an incoming id 10 carries 48
    // bytes: the device picks its input ids itself.
    EXPECT_EQ(OutputReportIdTable(10), 10);
    EXPECT_EQ(InputReportLengthTable(10), 48);
}

TEST(HidReports, LengthsAreHeldToOneReport)
{
    EXPECT_EQ(ClampReportLength(65), 65);
    EXPECT_EQ(ClampReportLength(513), 65);
    EXPECT_EQ(ClampReportLength(33), 33);
    EXPECT_EQ(ClampReportLength(-1), 0);
}

// Hand-made descriptors: items are prefix bytes (tag | type | size) and data.
TEST(HidDescriptor, LargestReportOfEachDirection)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> descriptor;
        int input;
        int output;
    };
    const Case cases[] = {
        {"vendor page, no ids, 64 bytes each way",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x95, 0x40, 0x91, 0x02, 0xC0},
         65, 65},
        {"numbered reports: the largest counts",
         {0x06, 0x00, 0xFF, 0xA1, 0x01, 0x75, 0x08,       //
          0x85, 0x01, 0x95, 0x20, 0x81, 0x02,             // input 1: 32 bytes
          0x85, 0x02, 0x95, 0x08, 0x81, 0x02,             // input 2: 8 bytes
          0x85, 0x03, 0x95, 0x10, 0x91, 0x02, 0xC0},      // output 3: 16 bytes
         33, 17},
        {"fields of one report add up, bits round up to bytes",
         {0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x75, 0x06, 0x95, 0x01, 0x81, 0x03, 0x75, 0x08, 0x95, 0x04, 0x91, 0x02},
         3, 5},
        {"no output report: the full length", {0x75, 0x08, 0x95, 0x10, 0x81, 0x02}, 17, 65},
        {"two-byte count beyond a report is clamped", {0x75, 0x08, 0x96, 0x00, 0x01, 0x81, 0x02, 0x95, 0x02, 0x91, 0x02}, 65, 3},
        {"push and pop restore the report size",
         {0x75, 0x08, 0xA4, 0x75, 0x10, 0x95, 0x02, 0x91, 0x02, 0xB4, 0x95, 0x07, 0x81, 0x02}, 8, 5},
        {"a truncated item keeps what came before", {0x75, 0x08, 0x95, 0x0A, 0x81, 0x02, 0x96, 0x01}, 11, 65},
        {"long items are skipped", {0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x75, 0x08, 0x95, 0x04, 0x81, 0x02}, 5, 65},
        {"empty", {}, 65, 65},
    };
    for (const Case& c : cases) {
        const ReportLengths lengths = ReportLengthsFromDescriptor(c.descriptor);
        EXPECT_EQ(lengths.input, c.input) << c.what;
        EXPECT_EQ(lengths.output, c.output) << c.what;
    }
}

} // namespace

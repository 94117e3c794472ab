// Table texts between the table boxes and the editors' units.
#include "pages/table_codec.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Builds a zeroed speed-table buffer with big-endian 16-bit words at the given word indexes: the
// word 2500 at k = 0 sets bytes 0 and 1 to 0x09 and 0xC4.
std::vector<uint8_t> Words(std::initializer_list<std::pair<int, int>> at)
{
    std::vector<uint8_t> bytes(kSpeedTableLength, 0);
    for (const auto& [k, word] : at) {
        bytes[static_cast<std::size_t>(2 * k)] = static_cast<uint8_t>(word >> 8);
        bytes[static_cast<std::size_t>(2 * k + 1)] = static_cast<uint8_t>(word & 0xFF);
    }
    return bytes;
}

// Reads back the big-endian word at word index k.
int WordOf(const std::vector<uint8_t>& bytes, int k)
{
    return bytes[static_cast<std::size_t>(2 * k)] << 8 | bytes[static_cast<std::size_t>(2 * k + 1)];
}

TEST(TableCodec, AnyTextOpens)
{
    struct Case {
        const char* text;
        int length;
        std::vector<uint8_t> bytes;
    };
    // TableBytes reads hex pairs up to the given length in bytes, fills any shortfall with zeros
    // and ignores text beyond the length.
    const Case cases[] = {
        {"00FF7f", 3, {0x00, 0xFF, 0x7F}},
        {"0G12", 2, {0x00, 0x12}},   // a pair that is no hex number reads as 0
        {"12", 3, {0x12, 0, 0}},     // missing pairs read as 0
        {"123", 2, {0x12, 0}},       // so does half a pair
        {"1234567890", 2, {0x12, 0x34}},
        {"", 1, {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableBytes(QString::fromLatin1(c.text), c.length), c.bytes) << c.text;
    EXPECT_EQ(TableText(std::vector<uint8_t>{0x0A, 0xFF, 0x00}), QStringLiteral("0AFF00"));
}

TEST(TableCodec, SpeedCurveLoadsScaledAndRoundsOnTheWayBack)
{
    // lo 1000, hi 5000: the scale is 15.625 rpm a unit.
    const float scale = RangeScale(1000, 5000);
    EXPECT_EQ(scale, 15.625f);
    std::array<int32_t, kShortCurvePoints> points{};
    // Each point is (word - lo) / scale, rounded: 3000 gives 2000 / 15.625 = 128, and 900, below
    // lo, gives 0.
    LoadSpeedCurve(Words({{0, 2500}, {1, 3000}, {2, 3001}, {3, 900}, {62, 1200}}), 1000, scale, 64, points);
    EXPECT_EQ(points[0], 0) << "point 0 is always 0";
    EXPECT_EQ(points[1], 128);
    EXPECT_EQ(points[2], 128) << "3001 is 128.064 units";
    EXPECT_EQ(points[3], 0) << "below lo";
    EXPECT_EQ(points[62], 13) << "200 / 15.625 = 12.8";
    EXPECT_EQ(points[63], 255) << "the last point is pinned from lock index 64 on";

    points[10] = 255;
    // Storing maps each point back to point × scale + lo, rounded, as 64 big-endian words (128
    // bytes); point 2, loaded as 128, therefore comes back as 3000 rather than 3001.
    const std::vector<uint8_t> back = StoreSpeedCurve(points, 1000, 5000, scale);
    ASSERT_EQ(back.size(), 128u);
    EXPECT_EQ(WordOf(back, 1), 3000);
    EXPECT_EQ(WordOf(back, 2), 3000);
    EXPECT_EQ(WordOf(back, 10), 4984) << "255 x 15.625 + 1000 = 4984.375";
    EXPECT_EQ(WordOf(back, 62), 1203) << "13 x 15.625 + 1000 = 1203.125";
    EXPECT_EQ(WordOf(back, 63), 5000) << "the last word is always hi";

    // 1000..3560: a scale of 10 rpm; 1005 is 0.5 units and 1015 1.5, both
    // going to the even neighbour; at half an rpm a unit the write-back
    // meets halves too.
    const float wide = RangeScale(1000, 3560);
    EXPECT_EQ(wide, 10.0f);
    LoadSpeedCurve(Words({{1, 1005}, {2, 1015}}), 1000, wide, 64, points);
    EXPECT_EQ(points[1], 0);
    EXPECT_EQ(points[2], 2);
    points[1] = 1;
    points[2] = 3;
    // The scale here is 128 / 256 = 0.5 rpm a unit, so points 1 and 3 fall on 1000.5 and 1001.5
    // and round to the even words 1000 and 1002.
    const std::vector<uint8_t> halves = StoreSpeedCurve(points, 1000, 1128, RangeScale(1000, 1128));
    EXPECT_EQ(WordOf(halves, 1), 1000) << "1000.5";
    EXPECT_EQ(WordOf(halves, 2), 1002) << "1001.5";
}

TEST(TableCodec, SpeedCurvePinsEverythingFromTheLock)
{
    std::array<int32_t, kShortCurvePoints> points{};
    const std::vector<uint8_t> bytes = Words({{0, 3000}, {1, 1500}, {3, 1600}, {4, 1700}, {40, 1800}});
    // Lock index 5 pins points 4 to 63 to 255, so word 40's 1800 has no effect, while point 3
    // still loads as 38.
    LoadSpeedCurve(bytes, 1000, RangeScale(1000, 5000), 5, points);
    EXPECT_EQ(points[0], 0) << "point 0 loads as 0 whatever the device holds";
    EXPECT_EQ(points[1], 32);
    EXPECT_EQ(points[3], 38) << "600 / 15.625 = 38.4";
    for (int k = 4; k < kShortCurvePoints; ++k)
        EXPECT_EQ(points[static_cast<std::size_t>(k)], 255) << "point " << k;
}

TEST(TableCodec, FrequencyCurveComesBackAsItWasLoaded)
{
    // The brake range: lo 1, scale 0.12109375. The byte 10 is 74.3 units;
    // loaded rounded up (75) it is written back as 10, not 9.
    const FrequencyRange brake = FrequencyRangeOf(QStringLiteral("刹车频率"));
    EXPECT_EQ(brake.lo, 1);
    EXPECT_EQ(brake.yLabels, (QStringList{"16k", "12k", "8k", "4k", "0k"}));
    EXPECT_EQ(RangeScale(brake.lo, brake.hi), 0.12109375f);
    const FrequencyRange drive = FrequencyRangeOf(QStringLiteral("Frequency"));
    EXPECT_EQ(drive.lo, 2);
    EXPECT_EQ(drive.yLabels.front(), QStringLiteral("32k"));

    std::array<int32_t, kShortCurvePoints> points{};
    LoadFrequencyCurve(std::vector<uint8_t>(64, 10), brake.lo, RangeScale(brake.lo, brake.hi), points);
    EXPECT_EQ(points[0], 75);
    for (const FrequencyRange& range : {brake, drive}) {
        const float scale = RangeScale(range.lo, range.hi);
        // Each range is loaded and stored over all 256 byte values, 64 at a time, so that loading
        // and storing must undo each other exactly.
        for (int start = 0; start < 256; start += 64) {
            std::vector<uint8_t> bytes(64);
            for (int k = 0; k < 64; ++k)
                bytes[static_cast<std::size_t>(k)] = static_cast<uint8_t>(start + k);
            LoadFrequencyCurve(bytes, range.lo, scale, points);
            EXPECT_EQ(StoreFrequencyCurve(points, range.lo, scale), bytes) << "range from " << range.lo;
        }
    }
    // The top of the editor (256) is the top of the range.
    points.fill(256);
    // 256 units × 0.12109375 + 1 = 32, the top of the brake range.
    EXPECT_EQ(StoreFrequencyCurve(points, brake.lo, RangeScale(brake.lo, brake.hi)), std::vector<uint8_t>(64, 32));
    points.fill(8);
    EXPECT_EQ(StoreFrequencyCurve(points, drive.lo, RangeScale(drive.lo, drive.hi)), std::vector<uint8_t>(64, 3))
        << "8 units of the drive range: 1.5 kHz";
}

TEST(TableCodec, SpeedTableReadsZeroAsTheBottom)
{
    // A zero word reads as lo, here 1000, and any other word, even 65535, reads as stored; words 2
    // to 62 are zero in Words, which is why values[2] is 1000.
    const std::vector<double> values = LoadSpeedTable(Words({{0, 0}, {1, 1020}, {63, 65535}}), 1000);
    EXPECT_EQ(values[0], 1000);
    EXPECT_EQ(values[1], 1020);
    EXPECT_EQ(values[2], 1000);
    EXPECT_EQ(values[63], 65535);
    const std::vector<double> written = {1050.9, 0, 65535, 70000};
    // Storing truncates and clamps: 1050.9 becomes 1050 (0x041A) and 70000 becomes 0xFFFF, while 0
    // stays 0 on the way out.
    EXPECT_EQ(StoreSpeedTable(written), (std::vector<uint8_t>{0x04, 0x1A, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(StoreByteTable(std::vector<double>{0, 12.9, 255}), (std::vector<uint8_t>{0, 12, 255}));
}

TEST(TableCodec, AxisTexts)
{
    const AxisTexts bytes = ByteCurveAxes();
    EXPECT_EQ(bytes.y.front(), QStringLiteral("100%"));
    EXPECT_EQ(bytes.y.back(), QStringLiteral("0%"));
    EXPECT_EQ(bytes.x[1], QStringLiteral("12.5%"));
    const AxisTexts speed = SpeedCurveAxes(1000, 3560);
    // Speed y labels run from hi down to lo in eight steps of (3560 - 1000) / 8 = 320; the x
    // labels mark point 1 and then every eighth point.
    EXPECT_EQ(speed.y, (QStringList{"3560", "3240", "2920", "2600", "2280", "1960", "1640", "1320", "1000"}));
    EXPECT_EQ(speed.x, (QStringList{"1", "8", "16", "24", "32", "40", "48", "56", "64"}));
    EXPECT_EQ(SpeedCurveAxes(1000, 1007).y[1], QStringLiteral("1007")) << "a range below 8 rpm steps by 0";
}

} // namespace

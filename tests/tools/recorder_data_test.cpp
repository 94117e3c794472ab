/*
 * Checks how recorder records become samples and texts. Each record is twelve bytes holding a
 * big-endian 32-bit rpm and two big-endian floats for voltage and current. DecodeSample reads one
 * record, DecodeSamples splits a buffer into whole records, and TextsOf and TwoDecimals format the
 * values. RecorderStatistics accumulates samples into running averages and extremes, and Texts
 * gives a 3 x 3 table of them. The last test pins TwoDecimals to esc::FormatFixed over fixed edge
 * values and pseudo-random inputs.
 */
#include "tools/recorder_data.h"

#include "core/numbers.h"

#include <QByteArray>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Records packed with Python's struct ('>iff') at the time of writing.
std::vector<uint8_t> Bytes(const char* hex)
{
    // Blanks are removed so the hex records can be written in readable byte groups.
    const QByteArray raw = QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
    return {raw.begin(), raw.end()};
}

std::vector<uint8_t> Repeat(const char* hex, int times)
{
    std::vector<uint8_t> out;
    const std::vector<uint8_t> one = Bytes(hex);
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), one.begin(), one.end());
    return out;
}

TEST(RecorderData, DecodesBigEndianSamples)
{
    const struct {
        const char* hex;
        int32_t rpm;
        float voltage, current;
        const char *rpmText, *voltageText, *currentText;
    } cases[] = {
        {"00 00 03 E8 41 48 00 00 40 40 00 00", 1000, 12.5f, 3.0f, "1000", "12.50", "3.00"},
        {"00 00 07 D0 41 3C 00 00 40 88 00 00", 2000, 11.75f, 4.25f, "2000", "11.75", "4.25"},
        {"FF FF FF FF 3E 00 00 00 C0 20 00 00", -1, 0.125f, -2.5f, "-1", "0.13", "-2.50"},
        // Readings that are no numbers count as 0.
        {"00 00 00 01 7F C0 00 00 7F 80 00 00", 1, 0.0f, 0.0f, "1", "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = Bytes(c.hex);
        // The fixed-extent span makes DecodeSample read exactly kSampleSize bytes from the start
        // of the vector.
        const SAMPLE s = DecodeSample(std::span<const uint8_t, kSampleSize>(bytes.data(), kSampleSize));
        EXPECT_EQ(s.rpm, c.rpm) << c.hex;
        EXPECT_EQ(s.voltage, c.voltage) << c.hex;
        EXPECT_EQ(s.current, c.current) << c.hex;
        // The texts round to two decimals, as in 0.125 giving "0.13".
        const SampleTexts t = TextsOf(s);
        EXPECT_EQ(t.rpm, QString::fromLatin1(c.rpmText));
        EXPECT_EQ(t.voltage, QString::fromLatin1(c.voltageText));
        EXPECT_EQ(t.current, QString::fromLatin1(c.currentText));
    }
    // Only complete records count.
    std::vector<uint8_t> batch = Repeat("00 00 03 E8 41 48 00 00 40 40 00 00", 2);
    // Two 12-byte records padded to 30 bytes; the last 6 bytes form no whole record and are
    // dropped.
    batch.resize(30);
    EXPECT_EQ(DecodeSamples(batch).size(), 2u);
    EXPECT_TRUE(DecodeSamples({}).empty());
}

TEST(RecorderData, AveragesOverBatches)
{
    RecorderStatistics stats;
    for (const SAMPLE& s : DecodeSamples(Repeat("00 00 03 E8 41 48 00 00 40 40 00 00", 16)))
        stats.Add(s);
    EXPECT_EQ(stats.RpmAverage(), 1000);
    for (const SAMPLE& s : DecodeSamples(Repeat("00 00 07 D0 41 3C 00 00 40 88 00 00", 16)))
        stats.Add(s);
    EXPECT_EQ(stats.Count(), 32);
    // Sixteen samples at 1000 and sixteen at 2000 give (16000 + 32000) / 32 = 1500, so the average
    // spans both batches.
    EXPECT_EQ(stats.RpmAverage(), 1500);
    const SummaryTexts t = stats.Texts();
    // Rows are rpm, voltage and current; columns are average, maximum and minimum.
    EXPECT_EQ(t[0][0], QStringLiteral("1500"));
    EXPECT_EQ(t[0][1], QStringLiteral("2000"));
    EXPECT_EQ(t[0][2], QStringLiteral("1000"));
    EXPECT_EQ(t[1][0], QStringLiteral("12.13")); // 12.125: half away from zero
    EXPECT_EQ(t[2][0], QStringLiteral("3.63"));  // 3.625
    EXPECT_EQ(t[2][1], QStringLiteral("4.25"));
    EXPECT_EQ(t[2][2], QStringLiteral("3.00"));
}

TEST(RecorderData, ExtremesFromTheFirstSampleAndWideSums)
{
    RecorderStatistics stats;
    // With no samples every cell is a zero text rather than a division by a count of zero.
    EXPECT_EQ(stats.Texts()[0], (std::array<QString, 3>{"0", "0", "0"}));
    EXPECT_EQ(stats.Texts()[1], (std::array<QString, 3>{"0.00", "0.00", "0.00"}));
    // 50 V is above any fixed starting minimum a charger could have picked.
    stats.Add({-3, 50.0f, 120.0f});
    stats.Add({0, 52.0f, 110.0f});
    EXPECT_EQ(stats.RpmAverage(), -1); // -3 / 2 toward zero
    EXPECT_EQ(stats.RpmMin(), -3);
    EXPECT_EQ(stats.VoltageMin(), 50.0f);
    EXPECT_EQ(stats.CurrentMax(), 120.0f);

    stats.Reset();
    // The sum is 16 x 2,000,000,000 = 32,000,000,000, far past the int32 limit of 2,147,483,647,
    // and the average must still come back exact.
    for (int i = 0; i < 16; ++i)
        stats.Add({2'000'000'000, 1.0f, 1.0f}); // the sum leaves 32 bits
    EXPECT_EQ(stats.RpmAverage(), 2'000'000'000);
}

// Cells are written with two decimals rounded half away from zero on the
// exact value, as every fixed-decimal text of the program.
TEST(RecorderData, TwoDecimalsRoundAsEveryFixedText)
{
    // Signed zeros, values that end in a 5 at the third decimal, the largest float, and tiny and
    // huge magnitudes.
    const double edges[] = {0.0, -0.0, 0.125, 2.375, -0.625, 0.875, 1.005, 0.005, -0.001, -0.005, 0.015, 12.5, 99.995,
                            123456.785, 1e15, -1e15, 1e-300, 3.4028234663852886e38, 0.07, 4.25, -4.125};
    for (const double v : edges)
        EXPECT_EQ(TwoDecimals(v), esc::FormatFixed(v, 2)) << v;
    // Every kind of single-precision reading a record or a file gives.
    uint32_t bits = 12345;
    for (int i = 0; i < 200000; ++i) {
        // A linear congruential step from a fixed seed makes the run repeatable. Bit-casting the
        // state reaches floats of every exponent, and non-finite patterns are skipped.
        bits = bits * 1664525u + 1013904223u;
        const float v = std::bit_cast<float>(bits);
        if (std::isfinite(v)) {
            ASSERT_EQ(TwoDecimals(v), esc::FormatFixed(v, 2)) << v;
        }
        // For example, bits % 2000000 = 1500005 gives 1500.005 - 1000 = 500.005: a three-decimal
        // value whose third digit is a 5 is not exact in binary, which tests rounding of the exact
        // value.
        const double small = static_cast<double>(bits % 2000000) / 1000 - 1000; // three decimals
        ASSERT_EQ(TwoDecimals(small), esc::FormatFixed(small, 2)) << small;
    }
}

} // namespace

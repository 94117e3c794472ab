/*
 * Checks how RecorderRows turns rpm, voltage and current values into row texts. The values arrive
 * as text from a file, as appended samples, as rpm integers, or survive a resize. Each test fills
 * rows through SetReading, SetRpm or Append, then compares Text, Texts or AppendText against
 * TwoDecimals of the value the input should yield.
 */
#include "core/numbers.h"
#include "tools/recorder_rows.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// What a reading's cell showed when each cell held its own text: the
// value the text names, with two decimals; 0 for no number or one beyond
// single precision.
QString ReadingAsText(const QString& text)
{
    // ParseDecimal gives an empty optional for text with no number, so the `value &&` test sends
    // it to 0.
    const auto value = esc::ParseDecimal(text);
    // The magnitude is compared in double against the float maximum, so "3.4028234e38" keeps its
    // value while "3.5e38" becomes 0 and shows "0.00".
    const bool fits = value && std::fabs(*value) <= static_cast<double>(std::numeric_limits<float>::max());
    return TwoDecimals(fits ? *value : 0.0);
}

TEST(RecorderRows, ReadingsFromAFileShowTheirTwoDecimalText)
{
    // Covers two-decimal ties, negative zero, leading zeros, values near and past single
    // precision, hex, signs, malformed numbers, a comma decimal and a non-Latin digit.
    const char* const texts[] = {
        "12.5", "12.50", "12.345", "12.355", "0.125", "-0.125", "2.675", "-0.004", "-0", "-0.00", "007.1",
        "9999999.99", "9999999.995", "10000000", "-9999999.99", "21474836.47", "123456789.125", "1e30",
        "3.4028234e38", "3.5e38", "0x10", "+1.5", "+-1", "1.", ".5", "-", "", "abc", "1.005", "1.2.3", "1e-3",
        "12,5", "٣",
    };
    for (const char* text : texts) {
        // A fresh RecorderRows for each text keeps one case's reading from showing in the next.
        RecorderRows rows;
        rows.SetReading(0, Quantity::Voltage, QString::fromUtf8(text));
        rows.SetReading(0, Quantity::Current, QString::fromUtf8(text));
        EXPECT_EQ(rows.Text(0, Quantity::Voltage), ReadingAsText(QString::fromUtf8(text))) << text;
        EXPECT_EQ(rows.Text(0, Quantity::Current), ReadingAsText(QString::fromUtf8(text))) << text;
        // AppendText writes the same text as bytes, read back as Latin-1, so the written form must
        // match the cell form.
        QByteArray written;
        rows.AppendText(0, Quantity::Voltage, written);
        EXPECT_EQ(QString::fromLatin1(written), ReadingAsText(QString::fromUtf8(text))) << text;
    }
}

TEST(RecorderRows, RecordedSamplesShowTheirTwoDecimalText)
{
    const float readings[] = {0.0f,     -0.0f,      0.125f,  -0.375f, 2.675f,  12.345f, 0.005f,  -0.004f,
                              99999.99f, 1e7f,      -2.5e7f, 3e9f,    1e30f,   -3.4e38f, 1e-30f, 16777217.0f};
    // Blank(1) starts with one row, and the size check below shows the first Append fills it,
    // leaving 16 rows for 16 samples.
    RecorderRows rows = RecorderRows::Blank(1);
    for (const float reading : readings)
        rows.Append({-7, reading, -reading});
    ASSERT_EQ(rows.size(), static_cast<int64_t>(std::size(readings))) << "the first sample takes the blank row";
    for (std::size_t i = 0; i < std::size(readings); ++i) {
        const SampleTexts texts = rows.Texts(static_cast<int64_t>(i));
        EXPECT_EQ(texts.rpm, QStringLiteral("-7"));
        EXPECT_EQ(texts.voltage, TwoDecimals(readings[i])) << readings[i];
        EXPECT_EQ(texts.current, TwoDecimals(-readings[i])) << readings[i];
    }
}

TEST(RecorderRows, RpmFromAFileAsAnIniInteger)
{
    // Each pair is a file text and the text shown. Values past the 32-bit signed range, fractions
    // and empty text show "0", while "0x10" shows 16.
    const std::pair<const char*, const char*> cases[] = {
        {"1000", "1000"}, {"-5", "-5"}, {"007", "7"}, {"+9", "9"}, {"0x10", "16"}, {"2147483647", "2147483647"},
        {"-2147483648", "-2147483648"}, {"2147483648", "0"}, {"99999999999", "0"}, {"1.5", "0"}, {"", "0"}, {"-", "0"},
    };
    for (const auto& [text, shown] : cases) {
        RecorderRows rows;
        rows.SetRpm(0, RpmOf(QString::fromLatin1(text)));
        EXPECT_EQ(rows.Text(0, Quantity::Rpm), QString::fromLatin1(shown)) << text;
    }
}

TEST(RecorderRows, ShrinkingForgetsTheRowsCut)
{
    RecorderRows rows;
    // Row 5000 is set before shrinking to 4101 rows (0 to 4100), then growing to 6000. Row 4100
    // keeps 8, while row 5000 comes back blank as "0" and "0.00".
    rows.SetRpm(5000, 9);
    rows.SetReading(5000, Quantity::Voltage, QStringLiteral("1e20"));
    rows.SetRpm(4100, 8);
    rows.Resize(4101);
    rows.Resize(6000);
    EXPECT_EQ(rows.Texts(4100).rpm, QStringLiteral("8"));
    EXPECT_EQ(rows.Texts(5000).rpm, QStringLiteral("0"));
    EXPECT_EQ(rows.Texts(5000).voltage, QStringLiteral("0.00"));
}

} // namespace

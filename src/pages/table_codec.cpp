/*
 * Moves a table item's table between the hex text of its box, the bytes of the image, and the
 * points or values its editors show, and builds the editors' axis labels. Each Load and Store pair
 * handles one mode. Byte curves and tables copy bytes, speed curves and tables use 64 words with
 * the high byte first, and frequency curves use one byte a point. Curves are scaled from lo by
 * RangeScale. Reads past the end of the bytes give 0, and most writes clamp to the byte or word
 * range instead of wrapping.
 */
#include "pages/table_codec.h"

#include "core/numbers.h"
#include "core/utils.h"

#include <algorithm>
#include <cmath>

namespace {

// The value forced onto speed-curve points from lockIndex - 1 on.
constexpr int32_t kTop = 255;

uint8_t ByteOf(double value) { return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0)); }

void PutWord(std::vector<uint8_t>& bytes, std::size_t k, double value)
{
    // Values clamp before the cast drops the fraction, so 70000 is written as FF FF and -5 as 00
    // 00.
    const auto word = static_cast<uint16_t>(std::clamp(value, 0.0, 65535.0));
    bytes[2 * k] = static_cast<uint8_t>(word >> 8);
    bytes[2 * k + 1] = static_cast<uint8_t>(word & 0xFF);
}

int WordAt(std::span<const uint8_t> bytes, std::size_t k)
{
    // A word needs both of its bytes, so a lone trailing byte reads as 0.
    if (2 * k + 1 >= bytes.size())
        return 0;
    return bytes[2 * k] << 8 | bytes[2 * k + 1];
}

uint8_t ByteAt(std::span<const uint8_t> bytes, std::size_t k) { return k < bytes.size() ? bytes[k] : 0; }

} // namespace

std::vector<uint8_t> TableBytes(const QString& text, int length)
{
    // A negative length gives no bytes.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(std::max(length, 0)), 0);
    // Characters outside Latin-1 turn into '?', which is no hex digit, so their pair reads as 0.
    const QByteArray latin = text.toLatin1();
    for (std::size_t k = 0; k < bytes.size() && 2 * k + 1 < static_cast<std::size_t>(latin.size()); ++k) {
        const int high = HexDigitValue(latin[static_cast<qsizetype>(2 * k)]);
        const int low = HexDigitValue(latin[static_cast<qsizetype>(2 * k + 1)]);
        if (high >= 0 && low >= 0)
            bytes[k] = static_cast<uint8_t>(high << 4 | low);
    }
    return bytes;
}

QString TableText(std::span<const uint8_t> bytes)
{
    return QString::fromLatin1(BytesToHex(bytes));
}

float RangeScale(int lo, int hi)
{
    // The division is done in double and then narrowed. For example, lo 2 and hi 64 give
    // 0.2421875.
    return static_cast<float>((static_cast<double>(hi) - lo) / 256.0);
}

void LoadByteCurve(std::span<const uint8_t> bytes, std::span<int32_t, kCurvePoints> points)
{
    for (std::size_t k = 0; k < points.size(); ++k)
        points[k] = ByteAt(bytes, k);
}

std::vector<uint8_t> StoreByteCurve(std::span<const int32_t, kCurvePoints> points)
{
    std::vector<uint8_t> bytes(kByteTableLength);
    for (std::size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<uint8_t>(points[k] & 0xFF);
    return bytes;
}

void LoadSpeedCurve(std::span<const uint8_t> bytes, int lo, float scale, int lockIndex,
                    std::span<int32_t, kShortCurvePoints> points)
{
    for (int k = 0; k < kShortCurvePoints; ++k) {
        const double units = (WordAt(bytes, static_cast<std::size_t>(k)) - lo) / static_cast<double>(scale);
        double point = esc::RoundHalfEven(units);
        // The lock is applied before the zero rule, so point 0 stays 0 even when lockIndex is 1 or
        // less.
        if (k >= lockIndex - 1)
            point = kTop;
        if (point < 0 || k == 0)
            point = 0;
        points[static_cast<std::size_t>(k)] = static_cast<int32_t>(std::min(point, 2147483647.0));
    }
}

std::vector<uint8_t> StoreSpeedCurve(std::span<const int32_t, kShortCurvePoints> points, int lo, int hi, float scale)
{
    std::vector<uint8_t> bytes(kSpeedTableLength);
    for (std::size_t k = 0; k < points.size(); ++k)
        PutWord(bytes, k, esc::RoundHalfEven(points[k] * static_cast<double>(scale) + lo));
    // The device takes its top speed from the last word.
    PutWord(bytes, kShortCurvePoints - 1, hi);
    return bytes;
}

FrequencyRange FrequencyRangeOf(const QString& cname)
{
    if (cname == QStringLiteral("刹车频率"))
        return {1, 32, {"16k", "12k", "8k", "4k", "0k"}};
    return {2, 64, {"32k", "24k", "16k", "8k", "0k"}};
}

void LoadFrequencyCurve(std::span<const uint8_t> bytes, int lo, float scale,
                        std::span<int32_t, kShortCurvePoints> points)
{
    for (std::size_t k = 0; k < points.size(); ++k)
        points[k] = static_cast<int32_t>(std::ceil((ByteAt(bytes, k) - lo) / static_cast<double>(scale)));
}

std::vector<uint8_t> StoreFrequencyCurve(std::span<const int32_t, kShortCurvePoints> points, int lo, float scale)
{
    std::vector<uint8_t> bytes(kFrequencyTableLength);
    for (std::size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = ByteOf(std::trunc(points[k] * static_cast<double>(scale) + lo));
    return bytes;
}

std::vector<double> LoadSpeedTable(std::span<const uint8_t> bytes, int lo)
{
    std::vector<double> values(kShortCurvePoints);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const int word = WordAt(bytes, k);
        // A table stored with a 0 word loads as lo, and storing it again writes lo, not 0.
        values[k] = word == 0 ? lo : word;
    }
    return values;
}

std::vector<uint8_t> StoreSpeedTable(std::span<const double> values)
{
    // The byte count follows the number of values, not kSpeedTableLength.
    std::vector<uint8_t> bytes(2 * values.size());
    for (std::size_t k = 0; k < values.size(); ++k)
        PutWord(bytes, k, std::trunc(values[k]));
    return bytes;
}

std::vector<double> LoadByteTable(std::span<const uint8_t> bytes)
{
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> StoreByteTable(std::span<const double> values)
{
    std::vector<uint8_t> bytes(values.size());
    // 255.9 is written as 255 and -1 as 0.
    std::transform(values.begin(), values.end(), bytes.begin(), [](double v) { return ByteOf(std::trunc(v)); });
    return bytes;
}

AxisTexts ByteCurveAxes()
{
    const QStringList steps = {"0%", "12.5%", "25%", "37.5%", "50%", "62.5%", "75%", "87.5%", "100%"};
    // The y labels run from the top, so they are in descending order.
    QStringList down(steps.rbegin(), steps.rend());
    return {steps, down};
}

AxisTexts SpeedCurveAxes(int lo, int hi)
{
    AxisTexts texts;
    texts.x = QStringList{"1", "8", "16", "24", "32", "40", "48", "56", "64"};
    // The 64-bit math keeps hi - lo from overflowing. The division truncates, so lo 0 and hi 100
    // give 100, 88, … 16, then 0.
    const int64_t d = (int64_t{hi} - lo) / 8;
    for (int i = 0; i < 8; ++i)
        texts.y << QString::number(hi - i * d);
    texts.y << QString::number(lo);
    return texts;
}

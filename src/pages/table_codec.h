#pragma once

#include "pages/curve_maths.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

// A table item's table between the hex text of its table box and the units
// of its editor, and the axis texts of the curve editors.

inline constexpr int kByteTableLength = 256;      // modes 4 and 8
inline constexpr int kSpeedTableLength = 128;     // modes 3 and 9: 64 words, high byte first
inline constexpr int kFrequencyTableLength = 64;  // mode 12

// The bytes of a table text: its first `length` hex pairs. A pair that is no
// hex number, and a pair the text lacks, read as 0, so any text opens.
std::vector<uint8_t> TableBytes(const QString& text, int length);
// Two upper-case hex digits a byte.
QString TableText(std::span<const uint8_t> bytes);

// Device units an editor unit of a range spread over 256 steps, in single
// precision.
float RangeScale(int lo, int hi);

// Byte curve (mode 8): a point is its byte.
void LoadByteCurve(std::span<const uint8_t> bytes, std::span<int32_t, kCurvePoints> points);
std::vector<uint8_t> StoreByteCurve(std::span<const int32_t, kCurvePoints> points);

// Speed curve (mode 9): 64 rpm words scaled onto 0 to 256 from lo; points
// from lockIndex - 1 on are pinned to 255, point 0 to 0. Written back
// rounded to the nearest rpm, the last word always hi.
void LoadSpeedCurve(std::span<const uint8_t> bytes, int lo, float scale, int lockIndex,
                    std::span<int32_t, kShortCurvePoints> points);
std::vector<uint8_t> StoreSpeedCurve(std::span<const int32_t, kShortCurvePoints> points, int lo, int hi, float scale);

// Frequency curve (mode 12): bytes in steps of 0.5 kHz scaled onto 0 to 256
// from lo. Loaded rounded up, so that writing a point back gives its byte.
struct FrequencyRange {
    int lo = 2;
    int hi = 64;
    QStringList yLabels; // top to bottom
};
// The brake curve ("刹车频率") spans 0.5 to 16 kHz, every other 1 to 32 kHz.
FrequencyRange FrequencyRangeOf(const QString& cname);
void LoadFrequencyCurve(std::span<const uint8_t> bytes, int lo, float scale,
                        std::span<int32_t, kShortCurvePoints> points);
std::vector<uint8_t> StoreFrequencyCurve(std::span<const int32_t, kShortCurvePoints> points, int lo, float scale);

// Speed table (mode 3): 64 rpm words; a word of 0 shows as lo.
std::vector<double> LoadSpeedTable(std::span<const uint8_t> bytes, int lo);
std::vector<uint8_t> StoreSpeedTable(std::span<const double> values);
// Byte table (mode 4 and others): a value is its byte.
std::vector<double> LoadByteTable(std::span<const uint8_t> bytes);
std::vector<uint8_t> StoreByteTable(std::span<const double> values);

// Axis texts of the curve editor, nine each, y from the top, x from the left.
struct AxisTexts {
    QStringList x;
    QStringList y;
};
AxisTexts ByteCurveAxes();
AxisTexts SpeedCurveAxes(int lo, int hi);

#include "tools/recorder_data.h"

#include "core/numbers.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// A reading that is no number (a garbled record) counts as 0, so that the
// table and the sums stay numbers.

float FiniteFloat(uint32_t bits)
{
    const float value = std::bit_cast<float>(bits);
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

SAMPLE DecodeSample(std::span<const uint8_t, kSampleSize> bytes)
{
    SAMPLE s;
    s.rpm = static_cast<int32_t>(BigEndian32(bytes.data()));
    s.voltage = FiniteFloat(BigEndian32(bytes.data() + 4));
    s.current = FiniteFloat(BigEndian32(bytes.data() + 8));
    return s;
}

std::vector<SAMPLE> DecodeSamples(std::span<const uint8_t> bytes)
{
    std::vector<SAMPLE> samples;
    samples.reserve(bytes.size() / kSampleSize);
    for (std::size_t at = 0; at + kSampleSize <= bytes.size(); at += kSampleSize)
        samples.push_back(DecodeSample(bytes.subspan(at).first<kSampleSize>()));
    return samples;
}

QString TwoDecimals(double value)
{
    // printf writes the exact binary value correctly rounded, which is the
    // same text unless the value lies exactly half-way: an odd number of
    // eighths (x.125, x.375 ...), where printf rounds to even and we round
    // away from zero. Those, and what printf cannot write short, take the
    // long way; the short one matters for a table of 65,535 rows.
    const double magnitude = std::fabs(value);
    const double eighths = magnitude * 8;
    if (!std::isfinite(value) || magnitude >= 1e15 || (eighths == std::floor(eighths) && std::fmod(eighths, 2) == 1))
        return esc::FormatFixed(value, 2);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", magnitude);
    const bool zero = std::strcmp(text, "0.00") == 0;
    return std::signbit(value) && !zero ? QLatin1Char('-') + QLatin1String(text) : QString::fromLatin1(text);
}

SampleTexts TextsOf(const SAMPLE& sample)
{
    return {QString::number(sample.rpm), TwoDecimals(sample.voltage), TwoDecimals(sample.current)};
}

void RecorderStatistics::Reset() { *this = RecorderStatistics(); }

void RecorderStatistics::Add(const SAMPLE& s)
{
    if (FCount == 0) {
        FRpmMax = FRpmMin = s.rpm;
        FVoltageMax = FVoltageMin = s.voltage;
        FCurrentMax = FCurrentMin = s.current;
    }
    // Strict comparisons; a NaN compares false and changes nothing.
    if (s.rpm > FRpmMax)
        FRpmMax = s.rpm;
    if (s.rpm < FRpmMin)
        FRpmMin = s.rpm;
    if (s.voltage > FVoltageMax)
        FVoltageMax = s.voltage;
    if (s.voltage < FVoltageMin)
        FVoltageMin = s.voltage;
    if (s.current > FCurrentMax)
        FCurrentMax = s.current;
    if (s.current < FCurrentMin)
        FCurrentMin = s.current;
    FRpmSum += s.rpm;
    FVoltageSum += s.voltage;
    FCurrentSum += s.current;
    ++FCount;
}

int32_t RecorderStatistics::RpmAverage() const
{
    // The average of 32-bit values fits 32 bits again.
    return FCount ? static_cast<int32_t>(FRpmSum / FCount) : 0;
}

double RecorderStatistics::VoltageAverage() const { return FCount ? FVoltageSum / static_cast<double>(FCount) : 0.0; }
double RecorderStatistics::CurrentAverage() const { return FCount ? FCurrentSum / static_cast<double>(FCount) : 0.0; }

SummaryTexts RecorderStatistics::Texts() const
{
    SummaryTexts t;
    t[0] = {QString::number(RpmAverage()), QString::number(FRpmMax), QString::number(FRpmMin)};
    t[1] = {TwoDecimals(VoltageAverage()), TwoDecimals(FVoltageMax), TwoDecimals(FVoltageMin)};
    t[2] = {TwoDecimals(CurrentAverage()), TwoDecimals(FCurrentMax), TwoDecimals(FCurrentMin)};
    return t;
}

#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

// What the motor checker records: samples of rpm, voltage and current, and
// the running statistics over the samples in the table.

// One record of the recorder stream: 12 bytes, all big-endian.
struct SAMPLE {
    int32_t rpm = 0;     // bytes 0-3
    float voltage = 0;   // bytes 4-7, IEEE single
    float current = 0;   // bytes 8-11, IEEE single
};

inline constexpr std::size_t kSampleSize = 12;

// A voltage or current that is no finite number reads as 0.
SAMPLE DecodeSample(std::span<const uint8_t, kSampleSize> bytes);
// Every complete record of a batch, in order; a trailing part is left out.
std::vector<SAMPLE> DecodeSamples(std::span<const uint8_t> bytes);

// The quantities (summary rows 1-3) and statistics a summary shows.
enum class Quantity { Rpm, Voltage, Current };
enum class Statistic { Average, Maximum, Minimum };
inline constexpr int kQuantities = 3;
inline constexpr int kStatistics = 3;
// summary[quantity][statistic]
using SummaryTexts = std::array<std::array<QString, kStatistics>, kQuantities>;

// The texts of a sample's table cells: rpm whole, voltage and current with
// two decimals.
struct SampleTexts {
    QString rpm, voltage, current;
};
SampleTexts TextsOf(const SAMPLE& sample);
// Two decimals, the last rounded half away from zero.
QString TwoDecimals(double value);

// Statistics over samples. The sums are kept whole (64-bit rpm, double
// voltage and current), so averages over many batches lose nothing; the
// minimum and maximum start from the first sample.
class RecorderStatistics {
public:
    void Reset();
    void Add(const SAMPLE& sample);
    int64_t Count() const { return FCount; }

    // rpm divided toward zero; 0 with no sample.
    int32_t RpmAverage() const;
    double VoltageAverage() const;
    double CurrentAverage() const;
    int32_t RpmMax() const { return FRpmMax; }
    int32_t RpmMin() const { return FRpmMin; }
    float VoltageMax() const { return FVoltageMax; }
    float VoltageMin() const { return FVoltageMin; }
    float CurrentMax() const { return FCurrentMax; }
    float CurrentMin() const { return FCurrentMin; }

    // The summary: rpm whole, voltage and current with two decimals; all
    // zero with no sample.
    SummaryTexts Texts() const;

private:
    int64_t FCount = 0;
    int64_t FRpmSum = 0;
    double FVoltageSum = 0;
    double FCurrentSum = 0;
    int32_t FRpmMax = 0, FRpmMin = 0;
    float FVoltageMax = 0, FVoltageMin = 0;
    float FCurrentMax = 0, FCurrentMin = 0;
};

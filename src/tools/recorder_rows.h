#pragma once

#include "tools/recorder_data.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The sample rows of the recorder's table (rows 1, 2, ... below the heading
// row), held compactly: a row costs 12 bytes, whatever its texts, and rows
// nobody wrote cost nothing.

// The most samples a table keeps (more than a day at 100 samples a second):
// a recording or a file beyond it keeps its first ones.
inline constexpr int64_t kMaxRecorderSamples = 10'000'000;

class RecorderRows {
public:
    RecorderRows() = default;
    RecorderRows(RecorderRows&&) noexcept = default;
    RecorderRows& operator=(RecorderRows&&) noexcept = default;

    // `rows` rows whose cells are all empty (the form's rows, the row that
    // Start leaves).
    static RecorderRows Blank(int64_t rows);

    int64_t size() const { return FBlank + FSize; }
    bool empty() const { return size() == 0; }
    // The leading rows with empty cells.
    int64_t BlankRows() const { return FBlank; }
    // The sample rows memory is held for: those near a row written.
    int64_t HeldRows() const;

    // Row `index` (0 is table row 1): rpm whole, voltage and current with two
    // decimals, all empty in a blank row.
    SampleTexts Texts(int64_t index) const;
    QString Text(int64_t index, Quantity quantity) const;
    // The same text appended as UTF-8.
    void AppendText(int64_t index, Quantity quantity, QByteArray& out) const;

    // The row a sample appended goes to: the last row when it is blank (the
    // row Start leaves), otherwise a new one; the rows this leaves.
    int64_t SizeAfterAppend() const { return FSize == 0 && FBlank > 0 ? size() : size() + 1; }
    void Append(const SAMPLE& sample);

    // A file's values, by sample row (0 is table row 1) of a table without
    // blank rows; a row written past the end grows the table, the rows
    // between read as 0 and cost no memory until written.
    void SetRpm(int64_t index, int32_t rpm);
    void SetReading(int64_t index, Quantity quantity, double value);
    // A reading from its text, as the value it names (an ini number); 0 for
    // a text that names none or a value beyond single precision.
    void SetReading(int64_t index, Quantity quantity, QStringView text);
    // Rows past `rows` go; rows added read as 0, 0.00, 0.00 without memory.
    void Resize(int64_t rows);

private:
    // rpm whole; voltage and current in hundredths, as their texts show them
    // (kOverflow: a text too long for that, kept in FOverflow).
    struct Cells {
        int32_t rpm = 0, voltage = 0, current = 0;
    };
    static constexpr int kChunkShift = 12;
    static constexpr int64_t kChunkRows = int64_t{1} << kChunkShift;
    using Chunk = std::array<Cells, kChunkRows>;

    Cells Read(int64_t sample) const;
    Cells& Write(int64_t sample);
    // hundredths, or when none the text itself.
    void SetCell(int64_t sample, Quantity quantity, std::optional<int32_t> hundredths, QStringView text);
    static int64_t OverflowKey(int64_t sample, Quantity quantity)
    {
        return sample * kQuantities + static_cast<int>(quantity);
    }

    int64_t FBlank = 0;
    int64_t FSize = 0; // sample rows after the blank ones
    std::vector<std::unique_ptr<Chunk>> FChunks;
    QHash<int64_t, QString> FOverflow;
};

// A reading in hundredths as its two-decimal text; and the hundredths a
// two-decimal text of up to 7 whole digits names (nothing for any other).
QString HundredthsText(int32_t hundredths);
std::optional<int32_t> HundredthsOf(QStringView text);
// Writes the text of `hundredths` at `out` (room for 13 characters); the end.
char* WriteHundredths(int32_t hundredths, char* out);
// An rpm as an ini integer names it; 0 for a text that names none.
int32_t RpmOf(QStringView text);

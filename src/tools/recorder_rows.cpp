/*
 * Holds the table's sample rows as three 32-bit cells per row, in chunks of 4096 rows allocated on
 * the first write, with voltage and current stored as hundredths of their two-decimal text. A
 * reading whose text has no such form marks its cell with kOverflow and keeps the text in
 * FOverflow under sample * 3 + quantity. Leading blank rows come before the samples, so a table
 * index minus FBlank is the sample. Text and AppendText turn cells back into texts, and the
 * SetReading paths try HundredthsOf first, going through TwoDecimals otherwise.
 */
#include "tools/recorder_rows.h"

#include "core/ini_document.h"
#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// HundredthsOf never yields this value, since seven whole digits and two decimals stay below 10^9
// in magnitude.
constexpr int32_t kOverflow = std::numeric_limits<int32_t>::min();
constexpr int kMostWholeDigits = 7; // 9,999,999.99 in hundredths fits 32 bits

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

char* WriteHundredths(int32_t hundredths, char* out)
{
    // The value is widened first so that the magnitude of the lowest int32 cannot overflow; -1234
    // writes "-12.34" and 5 writes "0.05".
    const int64_t magnitude = std::abs(int64_t{hundredths});
    if (hundredths < 0)
        *out++ = '-';
    out = std::to_chars(out, out + 11, magnitude / 100).ptr;
    *out++ = '.';
    *out++ = static_cast<char>('0' + magnitude % 100 / 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

QString HundredthsText(int32_t hundredths)
{
    char text[16];
    return QString::fromLatin1(text, WriteHundredths(hundredths, text) - text);
}

// Accepts an optional "-", 1 to 7 digits, and an optional "." with 1 or 2 digits, so "12.5" gives
// 1250 and "3" gives 300. "12.345", "12.", "+1" and "12345678" give nothing; in the last, the loop
// stops at seven digits and the eighth is left over.
std::optional<int32_t> HundredthsOf(QStringView text)
{
    // Short decimals name their hundredths exactly: the nearest double of
    // such a text, rounded to two decimals, is that text again. Anything
    // else takes the long way through the number it names.
    qsizetype at = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    at += negative;
    int64_t value = 0;
    const qsizetype wholeStart = at;
    while (at < text.size() && IsDigit(text[at]) && at - wholeStart < kMostWholeDigits)
        value = value * 10 + (text[at++].unicode() - u'0');
    if (at == wholeStart)
        return std::nullopt;
    int decimals = 0;
    if (at < text.size() && text[at] == u'.') {
        ++at;
        while (at < text.size() && IsDigit(text[at]) && decimals < 2) {
            value = value * 10 + (text[at++].unicode() - u'0');
            ++decimals;
        }
        if (decimals == 0)
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;
    for (; decimals < 2; ++decimals)
        value *= 10;
    // "-0.00" shows as "0.00".
    return static_cast<int32_t>(negative ? -value : value);
}

int32_t RpmOf(QStringView text)
{
    qsizetype at = text.startsWith(u'-') ? 1 : 0;
    const qsizetype digits = text.size() - at;
    // Nine digits stay below 10^9 and fit int32; anything else goes to ParseIniInteger, which
    // gives 0 for a text that names no number.
    if (digits >= 1 && digits <= 9 && std::all_of(text.begin() + at, text.end(), IsDigit)) {
        int32_t value = 0;
        for (; at < text.size(); ++at)
            value = value * 10 + (text[at].unicode() - u'0');
        return text[0] == u'-' ? -value : value;
    }
    return ParseIniInteger(text.toString()).value_or(0);
}

RecorderRows RecorderRows::Blank(int64_t rows)
{
    RecorderRows blank;
    blank.FBlank = std::max<int64_t>(rows, 0);
    return blank;
}

int64_t RecorderRows::HeldRows() const
{
    // This counts whole chunks, so one written row reports 4096.
    return kChunkRows * std::count_if(FChunks.begin(), FChunks.end(), [](const auto& chunk) { return chunk != nullptr; });
}

RecorderRows::Cells RecorderRows::Read(int64_t sample) const
{
    // Sample 5000 is chunk 1, slot 904; an unallocated chunk reads as zero cells.
    const auto chunk = static_cast<std::size_t>(sample >> kChunkShift);
    if (chunk >= FChunks.size() || !FChunks[chunk])
        return {};
    return (*FChunks[chunk])[static_cast<std::size_t>(sample & (kChunkRows - 1))];
}

RecorderRows::Cells& RecorderRows::Write(int64_t sample)
{
    const auto chunk = static_cast<std::size_t>(sample >> kChunkShift);
    if (chunk >= FChunks.size())
        FChunks.resize(chunk + 1);
    if (!FChunks[chunk])
        FChunks[chunk] = std::make_unique<Chunk>();
    // The sample rows before this one read as zero and use no memory.
    FSize = std::max(FSize, sample + 1);
    return (*FChunks[chunk])[static_cast<std::size_t>(sample & (kChunkRows - 1))];
}

QString RecorderRows::Text(int64_t index, Quantity quantity) const
{
    if (index < FBlank)
        return QString();
    const int64_t sample = index - FBlank;
    const Cells cells = Read(sample);
    switch (quantity) {
    case Quantity::Rpm:
        return QString::number(cells.rpm);
    case Quantity::Voltage:
    case Quantity::Current:
        break;
    }
    const int32_t reading = quantity == Quantity::Voltage ? cells.voltage : cells.current;
    // Hundredths of 1250 show as "12.50".
    return reading == kOverflow ? FOverflow.value(OverflowKey(sample, quantity)) : HundredthsText(reading);
}

void RecorderRows::AppendText(int64_t index, Quantity quantity, QByteArray& out) const
{
    if (index < FBlank)
        return;
    const Cells cells = Read(index - FBlank);
    const int32_t value = quantity == Quantity::Rpm ? cells.rpm : quantity == Quantity::Voltage ? cells.voltage : cells.current;
    if (quantity != Quantity::Rpm && value == kOverflow) {
        out += Text(index, quantity).toUtf8();
        return;
    }
    char text[16];
    // Without overflow the bytes are written directly, with no QString built.
    char* const end = quantity == Quantity::Rpm ? std::to_chars(text, text + sizeof text, value).ptr : WriteHundredths(value, text);
    out.append(text, end - text);
}

SampleTexts RecorderRows::Texts(int64_t index) const
{
    return {Text(index, Quantity::Rpm), Text(index, Quantity::Voltage), Text(index, Quantity::Current)};
}

void RecorderRows::Append(const SAMPLE& sample)
{
    // The first sample takes over the last blank row, so Blank(1) followed by Append still has one
    // row.
    if (FSize == 0 && FBlank > 0)
        --FBlank;
    const int64_t at = FSize;
    SetRpm(at, sample.rpm);
    SetReading(at, Quantity::Voltage, static_cast<double>(sample.voltage));
    SetReading(at, Quantity::Current, static_cast<double>(sample.current));
}

void RecorderRows::SetRpm(int64_t index, int32_t rpm) { Write(index).rpm = rpm; }

void RecorderRows::SetCell(int64_t sample, Quantity quantity, std::optional<int32_t> hundredths, QStringView text)
{
    Cells& cells = Write(sample);
    int32_t& cell = quantity == Quantity::Voltage ? cells.voltage : cells.current;
    const int64_t key = OverflowKey(sample, quantity);
    // Any old overflow text is removed first, so a cell that now holds hundredths leaves no stale
    // entry.
    if (cell == kOverflow)
        FOverflow.remove(key);
    if (hundredths) {
        cell = *hundredths;
    } else {
        cell = kOverflow;
        FOverflow.insert(key, text.toString());
    }
}

void RecorderRows::SetReading(int64_t index, Quantity quantity, double value)
{
    if (quantity == Quantity::Rpm)
        return;
    // A value with eight whole digits, such as 12345678.9 written as "12345678.90", keeps its text
    // in FOverflow.
    const QString text = TwoDecimals(value);
    SetCell(index, quantity, HundredthsOf(text), text);
}

void RecorderRows::SetReading(int64_t index, Quantity quantity, QStringView text)
{
    if (quantity == Quantity::Rpm)
        return;
    if (const auto hundredths = HundredthsOf(text)) {
        SetCell(index, quantity, hundredths, {});
        return;
    }
    // A text that HundredthsOf refuses is parsed as a decimal; one that names no number, or
    // exceeds the float range, stores 0.00.
    const auto value = esc::ParseDecimal(text.toString());
    const bool fits = value && std::fabs(*value) <= static_cast<double>(std::numeric_limits<float>::max());
    SetReading(index, quantity, fits ? *value : 0.0);
}

void RecorderRows::Resize(int64_t rows)
{
    rows = std::max<int64_t>(rows, 0);
    if (rows < FSize) {
        // The chunk count rounds up, so rows 5000 keeps two chunks and zeroes slots 904 to 4095 of
        // the second. Overflow keys from rows * 3 on belong to dropped samples.
        const auto keptChunks = static_cast<std::size_t>((rows + kChunkRows - 1) >> kChunkShift);
        if (FChunks.size() > keptChunks)
            FChunks.resize(keptChunks);
        // The rest of the last chunk reads as 0 again, as unwritten rows do.
        if (const int64_t used = rows & (kChunkRows - 1); used && keptChunks == FChunks.size() && FChunks.back())
            std::fill(FChunks.back()->begin() + used, FChunks.back()->end(), Cells{});
        FOverflow.removeIf([rows](const auto& it) { return it.key() >= rows * kQuantities; });
    }
    FSize = rows;
}

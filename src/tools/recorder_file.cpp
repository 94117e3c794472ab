/*
 * Reads the "setup" section of a recorder ini file into a RecorderFile and writes one back out.
 * Reading folds each key to short lower-case ASCII with FoldedRecorderName, sorts it into a count,
 * summary or row key with RecorderKeyOf, and stores it with RecorderFileBuilder::Take, which keeps
 * the first value of each key. Finish then sizes the rows from "count" and hands them over, so
 * every Take must come before it. Writing builds the text in pieces for a sink, which
 * RecorderFileText gathers in memory and SaveRecorderFile writes through QSaveFile.
 */
#include "tools/recorder_file.h"

#include "core/ini_document.h"

#include <QSaveFile>
#include <algorithm>
#include <charconv>

namespace {

const QString kSection = QStringLiteral("setup");

// These are indexed by the Quantity and Statistic values, so their order must follow the enums; no
// name here starts another, so a key matches at most one prefix.
const char* const kQuantityKeys[kQuantities] = {"rpm", "voltage", "current"};
const char* const kStatisticKeys[kStatistics] = {"avg", "max", "min"};

// Longer than any name the recorder reads ("voltage10000000").
constexpr qsizetype kLongestName = 16;
// Row numbers run up to kMaxRecorderSamples, which has eight digits, so a longer digit run is
// refused outright.
constexpr int kMostRowDigits = 8;
constexpr qsizetype kPieceBytes = 1 << 20;

// One line of the file: a line break inside a text would start another key.
QString OneLine(QString text)
{
    // The pair is replaced first, so CR LF becomes one space rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

QString SummaryKey(Quantity quantity, Statistic statistic)
{
    return QString::fromLatin1(kQuantityKeys[static_cast<int>(quantity)]) +
           QString::fromLatin1(kStatisticKeys[static_cast<int>(statistic)]);
}

// The short path lowers only A-Z, so "Voltage12" gives "voltage12". A name longer than
// kLongestName, or one with any character at or above 128, fails it and is case-folded by Qt, then
// checked the same way.
std::optional<std::string> FoldedRecorderName(QStringView name)
{
    const auto take = [](QStringView text) -> std::optional<std::string> {
        if (text.size() > kLongestName)
            return std::nullopt;
        std::string folded;
        for (const QChar c : text) {
            if (c.unicode() >= 128)
                return std::nullopt;
            const char ascii = static_cast<char>(c.unicode());
            folded += ascii >= 'A' && ascii <= 'Z' ? static_cast<char>(ascii - 'A' + 'a') : ascii;
        }
        return folded;
    };
    if (auto folded = take(name))
        return folded;
    // A few letters outside ASCII fold to ASCII ones (the Kelvin sign to
    // "k"), so the long way for anything else.
    return take(name.toString().toCaseFolded());
}

// What follows a quantity prefix is either a statistic suffix or a row number. "voltagemax" is a
// summary key and "voltage12" is row 12 of voltage, while "voltage", "voltage012" and "voltage12a"
// name nothing; row 0 cannot occur because a leading zero is refused.
RecorderKey RecorderKeyOf(std::string_view key)
{
    if (key == "count")
        return {RecorderKey::Kind::Count};
    for (int q = 0; q < kQuantities; ++q) {
        const std::string_view name = kQuantityKeys[q];
        if (!key.starts_with(name))
            continue;
        const std::string_view rest = key.substr(name.size());
        for (int s = 0; s < kStatistics; ++s)
            if (rest == kStatisticKeys[s])
                return {RecorderKey::Kind::Summary, 0, Quantity(q), Statistic(s)};
        // Exactly as the row's number is written: no sign, no leading zero.
        int64_t row = 0;
        if (rest.empty() || rest.size() > kMostRowDigits || rest[0] == '0')
            return {};
        for (const char c : rest) {
            if (c < '0' || c > '9')
                return {};
            row = row * 10 + (c - '0');
        }
        return row <= kMaxRecorderSamples ? RecorderKey{RecorderKey::Kind::Row, row, Quantity(q)} : RecorderKey{};
    }
    return {};
}

RecorderFileBuilder::RecorderFileBuilder(int64_t maxSamples)
    : FMaxSamples(std::clamp<int64_t>(maxSamples, 0, kMaxRecorderSamples))
{
}

RecorderFileBuilder::~RecorderFileBuilder() = default;

// Seen bits live in one byte per row, in chunks of 4096 rows allocated on first use, with bit 1 <<
// quantity for each quantity. Row 5000 voltage sets bit 2 of byte 904 in chunk 1, and only the
// first call for it returns true.
bool RecorderFileBuilder::FirstOf(int64_t row, Quantity quantity)
{
    constexpr int64_t kChunk = 4096;
    const auto chunk = static_cast<std::size_t>(row / kChunk);
    if (chunk >= FSeen.size())
        FSeen.resize(chunk + 1);
    if (!FSeen[chunk])
        FSeen[chunk] = std::make_unique<std::vector<uint8_t>>(kChunk, 0);
    uint8_t& seen = (*FSeen[chunk])[static_cast<std::size_t>(row % kChunk)];
    const auto bit = static_cast<uint8_t>(1u << static_cast<int>(quantity));
    const bool first = !(seen & bit);
    seen |= bit;
    return first;
}

void RecorderFileBuilder::Take(QStringView key, QStringView value)
{
    const auto folded = FoldedRecorderName(key);
    if (!folded)
        return;
    const RecorderKey named = RecorderKeyOf(*folded);
    switch (named.kind) {
    case RecorderKey::Kind::None:
        return;
    case RecorderKey::Kind::Count:
        // Only the first count is kept; one that is no number reads as 1, which Finish turns into
        // no rows.
        if (!FCount)
            FCount = ParseIniInteger(value.toString()).value_or(1);
        return;
    case RecorderKey::Kind::Summary: {
        auto& slot = FSummary[static_cast<std::size_t>(named.quantity)][static_cast<std::size_t>(named.statistic)];
        if (!slot)
            slot = value.toString();
        return;
    }
    case RecorderKey::Kind::Row:
        break;
    }
    // A row the table will not have costs nothing, once the count is known.
    if (named.row > FMaxSamples || (FCount && named.row >= *FCount) || !FirstOf(named.row, named.quantity))
        return;
    // This is reached only for a row within maxSamples and count that is new for its quantity, so
    // FirstOf never allocates for a dropped row. File row r goes to index r - 1, and rows taken
    // before count arrived are trimmed by Finish.
    if (named.quantity == Quantity::Rpm)
        FRows.SetRpm(named.row - 1, RpmOf(value));
    else
        FRows.SetReading(named.row - 1, named.quantity, value);
}

RecorderFile RecorderFileBuilder::Finish()
{
    RecorderFile file;
    // count includes the heading row, so count 12 with maxSamples 5 gives 11 rows, 5 kept and
    // notKept 6; a count of 1 or less, or none, gives no rows.
    const int64_t rows = std::max<int64_t>(FCount.value_or(1), 1) - 1;
    const int64_t kept = std::min(rows, FMaxSamples);
    file.notKept = rows - kept;
    FRows.Resize(kept);
    file.rows = std::move(FRows);
    for (int q = 0; q < kQuantities; ++q)
        for (int s = 0; s < kStatistics; ++s)
            file.summary[q][s] = FSummary[q][s].value_or(QString());
    FSeen.clear();
    return file;
}

RecorderFile RecorderFileFrom(const IniDocument& ini, int64_t maxSamples)
{
    RecorderFileBuilder builder(maxSamples);
    for (const QString& key : ini.KeyNames(kSection))
        builder.Take(key, ini.Value(kSection, key).value_or(QString()));
    return builder.Finish();
}

bool WriteRecorderFile(const RecorderRows& rows, const SummaryTexts& summary, const std::function<bool(QByteArrayView)>& sink)
{
    QByteArray piece;
    piece.reserve(kPieceBytes + 256);
    // The count is the rows plus the heading row, matching the minus one in Finish.
    piece += "[setup]\r\ncount=" + QByteArray::number(rows.size() + 1) + "\r\n";
    // The CR LF that starts the voltage and current keys puts each of a row's three keys on its
    // own line.
    static const char* const kRowKeys[kQuantities] = {"rpm", "\r\nvoltage", "\r\ncurrent"};
    for (int64_t r = 0; r < rows.size(); ++r) {
        char number[24];
        const char* const end = std::to_chars(number, number + sizeof number, r + 1).ptr;
        for (int q = 0; q < kQuantities; ++q) {
            piece += kRowKeys[q];
            piece.append(number, end - number);
            piece += '=';
            rows.AppendText(r, Quantity(q), piece);
        }
        piece += "\r\n";
        // A piece is handed over only after a whole row. The summary goes into the last piece,
        // which always reaches the sink, even when there are no rows.
        if (piece.size() >= kPieceBytes) {
            if (!sink(piece))
                return false;
            piece.resize(0);
        }
    }
    for (int q = 0; q < kQuantities; ++q)
        for (int s = 0; s < kStatistics; ++s)
            piece += (SummaryKey(Quantity(q), Statistic(s)) + u'=' + OneLine(summary[q][s])).toUtf8() + "\r\n";
    return sink(piece);
}

QString RecorderFileText(const RecorderFile& file)
{
    QByteArray bytes;
    WriteRecorderFile(file.rows, file.summary, [&bytes](QByteArrayView piece) {
        bytes += piece;
        return true;
    });
    return QString::fromUtf8(bytes);
}

bool SaveRecorderFile(const RecorderRows& rows, const SummaryTexts& summary, const QString& path)
{
    // A fresh file, replaced at once: nothing of what the path held before
    // stays in it, and a failed write leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit() would swallow an error in writing out QSaveFile's buffer (a
    // full disk), so every piece is checked as it goes and flushed at the end.
    const bool written = WriteRecorderFile(rows, summary, [&file](QByteArrayView piece) {
        return file.write(piece.data(), piece.size()) == piece.size();
    });
    if (!written || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

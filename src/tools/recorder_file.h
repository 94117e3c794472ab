#pragma once

#include "tools/recorder_data.h"
#include "tools/recorder_rows.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniDocument;

// A recorder file: an ini text (UTF-8, no byte-order mark) with one section
// "setup": "count" (the table's rows with its heading row), "rpm"r,
// "voltage"r, "current"r for each sample row r from 1, and the nine summary
// texts "rpmavg" ... "currentmin".

struct RecorderFile {
    RecorderRows rows; // table rows 1, 2, ...
    SummaryTexts summary;
    // The samples "count" names beyond those the table keeps.
    int64_t notKept = 0;
};

// "rpmavg", "voltagemax", "currentmin" ...
QString SummaryKey(Quantity quantity, Statistic statistic);

// A name as the ini rules compare it (case-folded), when it is short ASCII
// after folding (every name the recorder reads is); nothing otherwise.
std::optional<std::string> FoldedRecorderName(QStringView name);

// The value a key of section "setup" names, the key in lower case.
struct RecorderKey {
    enum class Kind { None, Count, Row, Summary } kind = Kind::None;
    int64_t row = 0; // a sample row, 1 to kMaxRecorderSamples
    Quantity quantity = Quantity::Rpm;
    Statistic statistic = Statistic::Average;
};
RecorderKey RecorderKeyOf(std::string_view key);

// Gathers a file's table from the keys and values of its section "setup",
// in file order (the first occurrence of a key counts): a missing or empty
// value reads as 0 ("0.00" for voltage and current; an empty text in the
// summary), a number that is none or does not fit the recorder's single
// precision as 0; the table has "count" - 1 rows (none when "count" is
// missing or no number), at most `maxSamples`. Each value costs its row's
// few bytes as it comes: a file of millions of samples is never held as
// text.
class RecorderFileBuilder {
public:
    explicit RecorderFileBuilder(int64_t maxSamples = kMaxRecorderSamples);
    RecorderFileBuilder(RecorderFileBuilder&&) noexcept = default;
    RecorderFileBuilder& operator=(RecorderFileBuilder&&) noexcept = default;
    ~RecorderFileBuilder();
    void Take(QStringView key, QStringView value);
    RecorderFile Finish();

private:
    // Which values of a row came already, a bit each.
    bool FirstOf(int64_t row, Quantity quantity);

    int64_t FMaxSamples;
    std::optional<int64_t> FCount;
    std::array<std::array<std::optional<QString>, kStatistics>, kQuantities> FSummary;
    RecorderRows FRows;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> FSeen;
};

// A file read by the ini rules; a document without "setup" has no rows.
RecorderFile RecorderFileFrom(const IniDocument& ini, int64_t maxSamples = kMaxRecorderSamples);

// Streamed (RecorderFileReader); nothing when the file is missing or
// cannot be read.
std::optional<RecorderFile> LoadRecorderFile(const QString& path, int64_t maxSamples = kMaxRecorderSamples);

// The file's bytes, lines ending in CR LF, handed to `sink` in pieces of
// about a megabyte; false as soon as the sink refuses one.
bool WriteRecorderFile(const RecorderRows& rows, const SummaryTexts& summary,
                       const std::function<bool(QByteArrayView)>& sink);
// The whole text at once.
QString RecorderFileText(const RecorderFile& file);
// Writes a new file in place of whatever the path held; false when that
// failed (the old file then stays).
bool SaveRecorderFile(const RecorderRows& rows, const SummaryTexts& summary, const QString& path);

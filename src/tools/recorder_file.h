#pragma once

#include "tools/recorder_data.h"

#include <QString>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

class IniDocument;

// A recorder file: an ini text (UTF-8, no byte-order mark) with one section
// "setup": "count" (the table's rows with its heading row), "rpm"r,
// "voltage"r, "current"r for each sample row r from 1, and the nine summary
// texts "rpmavg" ... "currentmin".

// The most rows a table takes, its heading row included; a file that claims
// more loads its first samples.
inline constexpr int kMaxRecorderRows = 65536;

struct RecorderFile {
    std::vector<SampleTexts> rows; // table rows 1, 2, ...
    SummaryTexts summary;
};

// "rpmavg", "voltagemax", "currentmin" ...
QString SummaryKey(Quantity quantity, Statistic statistic);

// What a recorder file holds under the keys the recorder reads, before
// they become cells: each value as the ini text gives it (first occurrence,
// trimmed), nothing where the key is missing.
struct RecorderValues {
    std::optional<QString> count;
    // rows[r - 1]: "rpm"r, "voltage"r, "current"r; as many rows as were
    // looked up or found, never more than the table takes.
    std::vector<std::array<std::optional<QString>, kQuantities>> rows;
    std::array<std::array<std::optional<QString>, kStatistics>, kQuantities> summary;
};

// The value a key of section "setup" names, the key in lower case.
struct RecorderKey {
    enum class Kind { None, Count, Row, Summary } kind = Kind::None;
    int row = 0; // a sample row, 1 to the table's last
    Quantity quantity = Quantity::Rpm;
    Statistic statistic = Statistic::Average;
};
RecorderKey RecorderKeyOf(std::string_view key);

// The samples and summary of a loaded file: a missing or empty value reads
// as 0 ("0.00" for voltage and current; an empty text in the summary), a
// number that is none or does not fit the recorder's single precision as 0;
// a file without "setup" has no rows.
RecorderFile RecorderFileFrom(const RecorderValues& values);
RecorderFile RecorderFileFrom(const IniDocument& ini);

// Streamed (RecorderFileReader); nothing when the file is missing or
// cannot be read.
std::optional<RecorderFile> LoadRecorderFile(const QString& path);

// The file's text, lines ending in CR LF.
QString RecorderFileText(const RecorderFile& file);
// Writes a new file in place of whatever the path held; false when that
// failed (the old file then stays).
bool SaveRecorderFile(const RecorderFile& file, const QString& path);

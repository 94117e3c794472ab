#pragma once

#include "tools/recorder_data.h"

#include <QString>
#include <optional>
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

// The samples and summary of a loaded file: a missing key reads as 0 (an
// empty text in the summary), a number that is none or does not fit the
// recorder's single precision as 0, an empty value as an empty cell; a file
// without "setup" has no rows.
RecorderFile RecorderFileFrom(const IniDocument& ini);
// Nothing when the file cannot be read or is not UTF-8 text.
std::optional<RecorderFile> LoadRecorderFile(const QString& path);

// The file's text, lines ending in CR LF.
QString RecorderFileText(const RecorderFile& file);
// Writes a new file in place of whatever the path held; false when that
// failed (the old file then stays).
bool SaveRecorderFile(const RecorderFile& file, const QString& path);

// The recorder's two inputs: a recorder file the user opens (read as it
// streams in, in whatever pieces, it gives the table of the whole text read
// by the ini rules, an empty one when it is not UTF-8; loaded, saved and
// loaded again it shows the same table and summary; a file that ends inside
// a character is not UTF-8, in whatever pieces it comes) and the records of the
// recorder stream (statistics whose minimum <= average <= maximum).
#include "core/ini_document.h"
#include "core/utf8_text.h"
#include "fuzz_support.h"
#include "tools/recorder_data.h"
#include "tools/recorder_file.h"
#include "tools/recorder_file_reader.h"

#include <algorithm>
#include <cmath>

namespace {

bool Same(const RecorderFile& a, const RecorderFile& b)
{
    if (a.rows.size() != b.rows.size() || a.summary != b.summary)
        return false;
    for (std::size_t r = 0; r < a.rows.size(); ++r)
        if (a.rows[r].rpm != b.rows[r].rpm || a.rows[r].voltage != b.rows[r].voltage || a.rows[r].current != b.rows[r].current)
            return false;
    return true;
}

void CheckStream(const uint8_t* data, std::size_t size)
{
    RecorderStatistics stats;
    for (const SAMPLE& s : DecodeSamples(std::span(data, size))) {
        FUZZ_CHECK(std::isfinite(s.voltage) && std::isfinite(s.current), "a reading that is no number");
        stats.Add(s);
        (void)TextsOf(s);
    }
    FUZZ_CHECK(stats.Count() == static_cast<int64_t>(size / kSampleSize), std::to_string(stats.Count()));
    if (stats.Count() == 0)
        return;
    FUZZ_CHECK(stats.RpmMin() <= stats.RpmAverage() && stats.RpmAverage() <= stats.RpmMax(), "rpm average");
    const double slack = 1e-6;
    FUZZ_CHECK(stats.VoltageMin() - slack * std::fabs(stats.VoltageMin()) <= stats.VoltageAverage() + slack
                   && stats.VoltageAverage() <= stats.VoltageMax() + slack * std::fabs(stats.VoltageMax()) + slack,
               "voltage average");
    (void)stats.Texts();
}

} // namespace

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    CheckStream(data, size);

    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    QByteArrayView text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    const std::optional<QString> decoded = DecodeUtf8(text);
    const RecorderFile byIni = decoded ? RecorderFileFrom(IniDocument::FromText(*decoded)) : RecorderFile();
    const RecorderFile streamed = RecorderFileFromBytes(bytes);
    FUZZ_CHECK(Same(streamed, byIni), "the streamed read differs from the ini read");
    RecorderFileReader reader;
    const std::size_t piece = size ? 1 + data[0] % 13 : 1;
    for (std::size_t at = 0; at < size; at += piece)
        reader.Feed(bytes.sliced(static_cast<qsizetype>(at), static_cast<qsizetype>(std::min(piece, size - at))));
    FUZZ_CHECK(Same(reader.Finish(), byIni), "a read in pieces differs");

    const RecorderFile loaded = RecorderFileFrom(IniDocument::FromText(fuzz::Text(data, size)));
    FUZZ_CHECK(loaded.rows.size() < static_cast<std::size_t>(kMaxRecorderRows), std::to_string(loaded.rows.size()));
    const RecorderFile again = RecorderFileFrom(IniDocument::FromText(RecorderFileText(loaded)));
    FUZZ_CHECK(Same(loaded, again), "a saved file reads back differently");
    return 0;
}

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

// A count may give millions of rows; past the rows an input can write they
// are all samples of 0, so the first ones and the last stand for them.
constexpr int64_t kComparedRows = 8192;
constexpr int64_t kMostRowsSaved = 100'000;

bool Same(const RecorderFile& a, const RecorderFile& b)
{
    if (a.rows.size() != b.rows.size() || a.notKept != b.notKept || a.summary != b.summary)
        return false;
    const auto sameRow = [&](int64_t r) {
        const SampleTexts x = a.rows.Texts(r), y = b.rows.Texts(r);
        return x.rpm == y.rpm && x.voltage == y.voltage && x.current == y.current;
    };
    for (int64_t r = 0; r < std::min(a.rows.size(), kComparedRows); ++r)
        if (!sameRow(r))
            return false;
    return a.rows.empty() || sameRow(a.rows.size() - 1);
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
    const QByteArrayView text = bytes.sliced(LeadingByteOrderMarks(bytes));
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
    FUZZ_CHECK(loaded.rows.size() <= kMaxRecorderSamples, std::to_string(loaded.rows.size()));
    if (loaded.rows.size() > kMostRowsSaved)
        return 0; // its text would be hundreds of megabytes
    const RecorderFile again = RecorderFileFrom(IniDocument::FromText(RecorderFileText(loaded)));
    FUZZ_CHECK(Same(loaded, again), "a saved file reads back differently");
    return 0;
}

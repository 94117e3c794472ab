// The text utilities that every model section goes through: hex texts of
// tables, delimited lists, option lists with ranges, bit texts.
#include "core/utils.h"
#include "fuzz_support.h"

#include <vector>

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // room and n are taken from the end of the input, the delimiter from the front, and the
    // remaining bytes are the text.
    FuzzedDataProvider in(data, size);
    const auto room = in.ConsumeIntegralInRange<std::size_t>(0, 300);
    const int n = in.ConsumeIntegralInRange(-2, 20);
    const QString delimiter = fuzz::Text(in, 3);
    const std::string text = in.ConsumeRemainingBytesAsString();
    const QString qtext = QString::fromStdString(text);

    // Hex: never past the output, and what it reads writes back the same.
    std::vector<uint8_t> out(room);
    const int count = HexToBytes(text, out);
    // HexToBytes may return -2 to room; when it returns a positive count, the text must be exactly
    // the hex of those bytes, ignoring case.
    FUZZ_CHECK(count >= -2 && count <= static_cast<int>(room), std::to_string(count));
    if (count > 0) {
        const std::string hex = BytesToHex(std::span(out).first(static_cast<std::size_t>(count)));
        FUZZ_CHECK(QString::fromStdString(hex).compare(qtext, Qt::CaseInsensitive) == 0, hex);
        for (int i = 0; i < count; ++i)
            FUZZ_CHECK(HexDigitValue(hex[2 * i]) == out[i] >> 4, hex);
    }

    const QStringList items = SplitText(delimiter, qtext, n);
    // Only delimiters longer than one character are checked.
    if (delimiter.size() > 1 && n > 0)
        FUZZ_CHECK(items.size() == n, std::to_string(items.size()));
    if (delimiter.size() > 1 && n < 0)
        FUZZ_CHECK(items.join(delimiter) == qtext, fuzz::Printable(qtext));

    try {
        // Only ConversionError is caught; any other exception leaves the harness.
        const QStringList entries = ExpandValueList(qtext);
        FUZZ_CHECK(entries.size() <= 10000, std::to_string(entries.size()));
        const int def = FindDefaultIndex(entries);
        // The default must be a valid index, or 0, which is also allowed for an empty list.
        FUZZ_CHECK(def == 0 || (def > 0 && def < entries.size()), std::to_string(def));
    } catch (const ConversionError&) {
    }

    if (!text.empty()) {
        const auto b = static_cast<uint8_t>(text[0]);
        const QString bits = ByteToBitString(b);
        FUZZ_CHECK(bits.size() == 8, fuzz::Printable(bits));
        // Bit k of the byte sets character k, lowest bit first; 0x01 gives '1' at index 0.
        for (int k = 0; k < 8; ++k)
            FUZZ_CHECK((bits[k] == u'1') == bool(b >> k & 1), fuzz::Printable(bits));
    }
    return 0;
}

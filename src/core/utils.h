#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// Shared text functions: hex text, delimited lists, option lists with
// numeric ranges, bit texts. No state; safe on any thread.

// A number or range in an option list that cannot be converted. Handlers let
// it reach the application's error box.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// 0..15 for a hex digit (either case), -1 for anything else.
int HexDigitValue(char c);

// Two hex digits a byte, high nibble first. Result: the byte count; -1 for a
// text shorter than 2 characters or a bad digit (the pairs before it stay
// written); -2 for an odd length. A text that would need more room than `out`
// has is refused with -1 before anything is written.
int HexToBytes(std::string_view text, std::span<uint8_t> out);

// "%02X" a byte; the length of the result is 2 x count.
std::string BytesToHex(std::span<const uint8_t> data);

// A one-character delimiter splits strictly (double quotes still quote) and
// ignores n. A longer one gives at most n items (n > 0, padded with empty
// items), or all items with trailing empty ones dropped (n = 0), or all items
// unchanged (n < 0).
QStringList SplitText(const QString& delimiter, const QString& text, int n);

// The entries of an option list ("|"-separated), with a-b/s ranges expanded
// to a, a+s, ... up to b, each with one decimal. Throws ConversionError,
// also for a list of more than 10,000 entries in all.
QStringList ExpandValueList(const QString& text);

// The text as one line of a file: every CR LF pair, CR and LF a blank.
QString OneLine(QString text);

// A label as it stands directly before a value ("Controller: " + name):
// with one blank after it, which "lang.ini" cannot hold at the end of a
// value (values are trimmed). A label that ends in a blank keeps it alone,
// and one that ends in a Chinese character or full-width sign gets none,
// as Chinese sets no blank between a label and its value.
QString LabelBeforeValue(const QString& label);

// Eight "0"/"1" characters, bit 0 first.
QString ByteToBitString(uint8_t b);

// The index of the first entry holding "(*)", the default of an option list; 0 when none.
int FindDefaultIndex(const QStringList& list);

#include "core/utils.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <array>

namespace {

struct HexCase {
    const char* text;
    int result;
    std::vector<uint8_t> bytes; // what the output holds afterwards (prefix)
};

TEST(HexToBytes, ResultsAndBytes)
{
    const HexCase cases[] = {
        {"", -1, {}},
        {"A", -1, {}},
        {"ABC", -2, {}},
        {"0A1b", 2, {0x0A, 0x1B}},
        {"0G", -1, {}},
        {"ffFF00", 3, {0xFF, 0xFF, 0x00}},
        // A bad digit stops the conversion; the pairs before it stay written.
        {"12345z", -1, {0x12, 0x34}},
        // Bytes above 0x7F are no digits.
        {"1\xC3", -1, {}},
    };
    for (const HexCase& c : cases) {
        std::array<uint8_t, 8> out{};
        EXPECT_EQ(HexToBytes(c.text, out), c.result) << c.text;
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ(out[i], c.bytes[i]) << c.text << " byte " << i;
    }
}

TEST(HexToBytes, NeverWritesPastItsOutput)
{
    std::array<uint8_t, 4> storage{0xEE, 0xEE, 0xEE, 0xEE};
    const std::span<uint8_t> out(storage.data(), 2);
    EXPECT_EQ(HexToBytes("010203", out), -1);
    EXPECT_EQ(storage[2], 0xEE);
    EXPECT_EQ(storage[0], 0xEE) << "a refused text writes nothing";
    EXPECT_EQ(HexToBytes("0102", out), 2);
    EXPECT_EQ(storage[2], 0xEE);
}

TEST(BytesToHex, UpperCaseTwoDigitsAByte)
{
    const std::array<uint8_t, 3> bytes{0x00, 0xFF, 0x5a};
    EXPECT_EQ(BytesToHex(bytes), "00FF5A");
    EXPECT_EQ(BytesToHex({}), "");
    std::array<uint8_t, 3> back{};
    EXPECT_EQ(HexToBytes(BytesToHex(bytes), back), 3);
    EXPECT_EQ(back, bytes);
}

struct SplitCase {
    QString delimiter;
    QString text;
    int n;
    QStringList expected;
};

TEST(SplitText, OneAndTwoCharacterDelimiters)
{
    const SplitCase cases[] = {
        {",", "a,,b", 0, {"a", "", "b"}},
        {",", "a,", 0, {"a", ""}},
        {",", "", 0, {}},
        {",", ",", 5, {"", ""}},
        {"|", "Low|Mid", 0, {"Low", "Mid"}},
        {",", " a , b ", 0, {" a ", " b "}},
        // Quotes keep a delimiter; a doubled quote is one quote character.
        {",", "\"a,b\",c", 0, {"a,b", "c"}},
        {",", "\"say \"\"hi\"\"\"", 0, {"say \"hi\""}},
        {",", "\"ab\"cd,e", 0, {"ab", "cd", "e"}},
        {";;", "x;;y;;", 0, {"x", "y"}},
        {";;", "a;;b;;c", 2, {"a", "b;;c"}},
        {";;", "a", 3, {"a", "", ""}},
        {";;", ";;;;", 0, {}},
        {";;", "", 0, {}},
        {";;", "a;;;;b;;", -1, {"a", "", "b", ""}},
        {";;", "", -1, {""}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitText(c.delimiter, c.text, c.n), c.expected) << c.delimiter.toStdString() << " over " << c.text.toStdString();
}

TEST(SplitText, EmptyDelimiterEnds)
{
    EXPECT_EQ(SplitText("", "abc", 0), QStringList{"abc"});
}

struct ExpandCase {
    QString text;
    QStringList expected;
};

QStringList Range(std::initializer_list<const char*> entries)
{
    QStringList list;
    for (const char* e : entries)
        list << e;
    return list;
}

TEST(ExpandValueList, RangesAndPlainEntries)
{
    // Expected lists computed with IEEE single precision outside this code.
    const ExpandCase cases[] = {
        {"", {}},
        {"1-3/0.5", Range({"1.0", "1.5", "2.0", "2.5", "3.0"})},
        {"Off|1-3/1", Range({"Off", "1.0", "2.0", "3.0"})},
        {"Low|Mid", Range({"Low", "Mid"})},
        {"Low|2-3|x/y", Range({"Low", "2-3", "x/y"})},
        {"Low-High|On", Range({"Low-High", "On"})},
        {"5-1/1", {}},
        {"7/2", Range({"7"})},
        {"Plain", Range({"Plain"})},
        {"3-4.2/0.1", Range({"3.0", "3.1", "3.2", "3.3", "3.4", "3.5", "3.6", "3.7", "3.8", "3.9", "4.0", "4.1"})},
        {"0-0.3/0.1", Range({"0.0", "0.1", "0.2", "0.3"})},
        {"0-1/0.1", Range({"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"})},
        // Ties round away from zero, on the exact float value.
        {"0-1/0.25", Range({"0.0", "0.3", "0.5", "0.8", "1.0"})},
        {"0-0.125/0.125", Range({"0.0", "0.1"})},
        // 0.35 as a float lies below 0.35: the last step is not produced.
        {"0.05-0.35/0.1", Range({"0.1", "0.2", "0.3"})},
        {"100-100.3/0.1", Range({"100.0", "100.1", "100.2", "100.3"})},
    };
    for (const ExpandCase& c : cases)
        EXPECT_EQ(ExpandValueList(c.text), c.expected) << c.text.toStdString();
}

TEST(ExpandValueList, BadRangesAreConversionErrors)
{
    const char* bad[] = {
        "Low-High",         // no step
        "1-3",              // no step
        "/5",               // begins with "/"
        "a-3/1",            // bound not a number
        "1-3/x",            // step not a number
        "-1-3/1",           // a negative bound splits into an empty part
        "1-3/0",            // a step that never advances
        "1-3/-1",
        "0-20000/1",        // more entries than any list can hold
        "16777216-16777300/1", // the float no longer changes
        "1-inf/1",
        "1-nan/1",
        "On|1-x/1",         // inside a list too
    };
    for (const char* text : bad)
        EXPECT_THROW(ExpandValueList(text), ConversionError) << text;
}

TEST(ExpandValueList, TheBoundHoldsForTheWholeList)
{
    // 50 ranges of 10,000 entries each: 449 bytes of text that would
    // otherwise make half a million list entries.
    QStringList ranges;
    for (int k = 0; k < 50; ++k)
        ranges << QStringLiteral("0-9999/1");
    EXPECT_THROW(ExpandValueList(ranges.join(u'|')), ConversionError);
    EXPECT_THROW(ExpandValueList("Off|0-4999/1|5000-9999/1"), ConversionError) << "10,001 entries in all";
    EXPECT_EQ(ExpandValueList("0-4999/1|5000-9999/1").size(), 10000);
}

TEST(ExpandValueList, IgnoresTheLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(ExpandValueList("0.5-1/0.5"), Range({"0.5", "1.0"}));
    QLocale::setDefault(previous);
}

// A label before a value gets the blank a "lang.ini" value cannot end in,
// unless it has one or is Chinese.
TEST(LabelBeforeValue, LatinLabelsGetOneBlankChineseOnesNone)
{
    const struct {
        const char* label;
        const char* shown;
    } cases[] = {
        {"Controller:", "Controller: "},
        {"Controller: ", "Controller: "},       // a default with its blank keeps one
        {"Update the firmware successfully", "Update the firmware successfully "},
        {"Firmware\t", "Firmware\t"},
        {"器件类型：", "器件类型："},            // full-width colon
        {"固件版本", "固件版本"},                // ideograph
        {"\xF0\xA0\x80\x80", "\xF0\xA0\x80\x80"}, // an ideograph beyond the first plane
        {"版本:", "版本: "},                     // an ASCII colon takes the blank
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelBeforeValue(QString::fromUtf8(c.label)), QString::fromUtf8(c.shown)) << c.label;
}

TEST(ByteToBitString, BitZeroFirst)
{
    EXPECT_EQ(ByteToBitString(0x01), "10000000");
    EXPECT_EQ(ByteToBitString(0x80), "00000001");
    EXPECT_EQ(ByteToBitString(0x05), "10100000");
    EXPECT_EQ(ByteToBitString(0x00), "00000000");
}

TEST(FindDefaultIndex, FirstEntryWithMarkElseZero)
{
    EXPECT_EQ(FindDefaultIndex({"a", "b(*)", "c(*)"}), 1);
    EXPECT_EQ(FindDefaultIndex({"a", "b"}), 0);
    EXPECT_EQ(FindDefaultIndex({}), 0);
}

} // namespace

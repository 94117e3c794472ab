#include "core/utf8_text.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    QByteArray bytes;
    // nullptr: not UTF-8. Read as a QStringView: QString::fromUtf16 would
    // drop a leading U+FEFF.
    const char16_t* text;
};

// The bytes are written as hex so that every case shows exactly what a file
// holds.
const Utf8Case kCases[] = {
    {"", u""},
    {"plain text\r\n", u"plain text\r\n"},
    {QByteArray::fromHex("61c3a4e4b8adf09f9880"), u"a\u00E4\u4E2D\U0001F600"}, // 1 to 4 bytes a character
    {QByteArray::fromHex("efbbbf616263"), u"\uFEFFabc"},        // a byte-order mark is a character like any other
    {QByteArray::fromHex("616263efbbbf"), u"abc\uFEFF"},
    {QByteArray::fromHex("efbfbd"), u"\uFFFD"},                 // a replacement character written as such
    {QByteArray::fromHex("f48fbfbf"), u"\U0010FFFF"},           // the last code point
    {QByteArray::fromHex("616263c4"), nullptr},                 // a 2-byte character cut after its first byte
    {QByteArray::fromHex("616263e4"), nullptr},                 // 3-byte, cut after 1
    {QByteArray::fromHex("616263e4b8"), nullptr},               // 3-byte, cut after 2
    {QByteArray::fromHex("61f0"), nullptr},                     // 4-byte, cut after 1
    {QByteArray::fromHex("61f09f"), nullptr},                   // 4-byte, cut after 2
    {QByteArray::fromHex("61f09f98"), nullptr},                 // 4-byte, cut after 3
    {QByteArray::fromHex("c4"), nullptr},                       // nothing but a cut character
    {QByteArray::fromHex("61e4b87a"), nullptr},                 // cut in the middle, text goes on
    {QByteArray::fromHex("61c4c3a4"), nullptr},                 // cut by the next character
    {QByteArray::fromHex("c080"), nullptr},                     // overlong "\0"
    {QByteArray::fromHex("c1bf"), nullptr},                     // overlong "\x7F"
    {QByteArray::fromHex("e08080"), nullptr},                   // overlong in 3 bytes
    {QByteArray::fromHex("f0808080"), nullptr},                 // overlong in 4 bytes
    {QByteArray::fromHex("eda080"), nullptr},                   // a high surrogate
    {QByteArray::fromHex("edbfbf"), nullptr},                   // a low surrogate
    {QByteArray::fromHex("eda0bdedb880"), nullptr},             // a surrogate pair, as CESU-8 writes one
    {QByteArray::fromHex("f4908080"), nullptr},                 // beyond U+10FFFF
    {QByteArray::fromHex("f5808080"), nullptr},                 // a byte that starts nothing
    {QByteArray::fromHex("ff"), nullptr},
    {QByteArray::fromHex("6180"), nullptr},                     // a continuation byte alone
    {QByteArray::fromHex("636166e9"), nullptr},                 // Latin-1
};

TEST(DecodeUtf8, DecodesOnlyWholeWellFormedText)
{
    for (const Utf8Case& c : kCases) {
        const std::optional<QString> text = DecodeUtf8(c.bytes);
        if (c.text) {
            EXPECT_EQ(text, QStringView(c.text).toString()) << c.bytes.toHex().toStdString();
        } else {
            EXPECT_EQ(text, std::nullopt) << c.bytes.toHex().toStdString();
        }
    }
}

// Whatever the pieces, the text and the verdict are those of the whole: a
// piece may end inside a character, the text may not.
TEST(Utf8PieceDecoder, AnySplitGivesTheWholeTextsVerdict)
{
    for (const Utf8Case& c : kCases) {
        const std::string shown = c.bytes.toHex().toStdString();
        for (qsizetype cut = 0; cut <= c.bytes.size(); ++cut) {
            Utf8PieceDecoder decoder;
            QString text = decoder.Decode(QByteArrayView(c.bytes).first(cut));
            text += decoder.Decode(QByteArrayView(c.bytes).sliced(cut));
            EXPECT_EQ(decoder.EndedWell(), c.text != nullptr) << shown << " split at " << cut;
            if (c.text) {
                EXPECT_EQ(text, QStringView(c.text).toString()) << shown << " split at " << cut;
            }
        }
        Utf8PieceDecoder bytewise;
        QString text;
        for (const char b : c.bytes)
            text += bytewise.Decode(QByteArrayView(&b, 1));
        EXPECT_EQ(bytewise.EndedWell(), c.text != nullptr) << shown << " a byte a piece";
        if (c.text) {
            EXPECT_EQ(text, QStringView(c.text).toString()) << shown << " a byte a piece";
        }
    }
}

// An error is seen as soon as its piece arrives; an open end only counts
// when nothing more comes.
TEST(Utf8PieceDecoder, ErrorsShowAtOnceAnOpenEndOnlyAtTheEnd)
{
    Utf8PieceDecoder decoder;
    EXPECT_EQ(decoder.Decode("ab\xE4\xB8"), QStringLiteral("ab"));
    EXPECT_FALSE(decoder.HasError());
    EXPECT_FALSE(decoder.EndedWell());
    EXPECT_EQ(decoder.Decode("\xAD" "c"), QString::fromUtf8("\xE4\xB8\xAD" "c"));
    EXPECT_TRUE(decoder.EndedWell());
    EXPECT_EQ(decoder.Decode("\xFF" "d"), QString());
    EXPECT_TRUE(decoder.HasError());
    EXPECT_EQ(decoder.Decode("e"), QString()) << "nothing more after an error";
    EXPECT_FALSE(decoder.EndedWell());
}

TEST(Utf8CharacterEnd, MovesPastTheCharacterACutFallsIn)
{
    const QByteArray text = QByteArray::fromHex("61e4b8adf09f988062"); // a 中 😀 b
    const struct {
        qsizetype at, end;
    } cases[] = {{0, 0}, {1, 1}, {2, 4}, {3, 4}, {4, 4}, {5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(Utf8CharacterEnd(text, c.at), c.end) << c.at;
    EXPECT_EQ(Utf8CharacterEnd(QByteArray::fromHex("61e4b8"), 2), 3) << "as far as the bytes go";
    EXPECT_EQ(Utf8CharacterEnd(QByteArray::fromHex("6180808080"), 1), 4) << "at most three";
}

} // namespace

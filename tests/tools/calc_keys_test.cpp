/*
 * Checks the calculator's number boxes and cell-voltage boxes. Each case feeds a text, a selection
 * and one key to the handler and compares the text and caret it returns; the last test covers the
 * texts fixed on focus loss and the fixed voltage choices.
 */
#include "core/utils.h"
#include "tools/calc_keys.h"

#include <gtest/gtest.h>

namespace {

// A digit key carries its number and its character; backspace and the other keys carry -1 in place
// of a number.
CalcKey Digit(int d) { return {d, false, QChar(u'0' + d)}; }
CalcKey Backspace() { return {-1, true, QChar()}; }
CalcKey Char(char16_t c) { return {-1, false, QChar(c)}; }

TEST(CalcKeys, NumberBoxes)
{
    // Typing 1 after "30000" gives 300001 and typing 9 after "30001" gives 300019; both are above
    // the cap and show as 300000. A key that changes no text still moves the caret one place on.
    const struct {
        const char* text;
        int selStart, selLength;
        CalcKey key;
        const char* result;
        int caret;
    } cases[] = {
        {"153", 3, 0, Digit(5), "1535", 4},
        {"1535", 4, 0, Backspace(), "153", 3},
        {"1535", 1, 0, Backspace(), "153", 1},      // the last character goes, wherever the caret is
        {"1535", 1, 2, Backspace(), "15", 1},       // the selection goes
        {"1535", 1, 2, Digit(9), "195", 2},
        {"0", 1, 0, Digit(7), "7", 1},              // the leading zero goes
        {"153", 0, 0, Digit(0), "153", 1},          // "0153"
        {"7", 1, 0, Backspace(), "0", 1},
        {"30000", 5, 0, Digit(1), "300000", 6},
        {"30001", 5, 0, Digit(9), "300000", 6},
        {"2300", 2, 0, Char(u'a'), "2300", 3},      // other keys change no text
        {"", 0, 0, Char(u'x'), "0", 1},
    };
    for (const auto& c : cases) {
        const CalcEdit edit = NumberBoxKey({QString::fromUtf8(c.text), c.selStart, c.selLength}, c.key);
        EXPECT_EQ(edit.text, QString::fromUtf8(c.result)) << c.text << " at " << c.selStart;
        EXPECT_EQ(edit.caret, c.caret) << c.text << " at " << c.selStart;
    }
    // A text that does not read as a whole number throws ConversionError, even for a key that
    // would change no text.
    EXPECT_THROW(NumberBoxKey({QStringLiteral("abc"), 3, 0}, Digit(1)), ConversionError);
    EXPECT_THROW(NumberBoxKey({QStringLiteral("12.5"), 4, 0}, Char(u'x')), ConversionError);
}

TEST(CalcKeys, CellVoltageBoxesWithOther)
{
    // Replacing the selected "12" of "12.5V" with 4 gives "4.5V". Any other key still rewrites the
    // value in its shortest form.
    const struct {
        const char* text;
        int selStart, selLength;
        CalcKey key;
        const char* result;
    } cases[] = {
        {"0V", 2, 0, Digit(3), "3V"},
        {"3V", 2, 0, Char(u'.'), "3.V"},
        {"3.V", 3, 0, Digit(8), "3.8V"},
        {"3.8V", 4, 0, Char(u'.'), "3.8V"},  // one point only
        {"3.8V", 4, 0, Backspace(), "3V"},   // "3." reads as 3
        {"3V", 2, 0, Backspace(), "0V"},
        {"Other", 5, 0, Digit(4), "4V"},
        {"3.50V", 0, 0, Char(u'q'), "3.5V"}, // shortest form
        {"12.5V", 0, 2, Digit(4), "4.5V"},
    };
    for (const auto& c : cases) {
        const CalcEdit edit = CellVoltageKey({QString::fromUtf8(c.text), c.selStart, c.selLength}, c.key);
        EXPECT_EQ(edit.text, QString::fromUtf8(c.result)) << c.text;
        // The caret of a cell-voltage box always ends after the whole text, the V included.
        EXPECT_EQ(edit.caret, edit.text.size()) << c.text;
    }
    EXPECT_THROW(CellVoltageKey({QStringLiteral("LiPo 3.7V"), 0, 0}, Digit(1)), ConversionError);
}

TEST(CalcKeys, FocusLossAndChoices)
{
    // Only a number above 300000 gets a capped text. Cell voltages keep one decimal, so 3.75
    // becomes 3.8.
    EXPECT_EQ(CappedNumberText(QStringLiteral("300001")), QStringLiteral("300000"));
    EXPECT_FALSE(CappedNumberText(QStringLiteral("300000")));
    EXPECT_FALSE(CappedNumberText(QStringLiteral("abc")));
    EXPECT_EQ(CellVoltageText(QStringLiteral("3.75V")), QStringLiteral("3.8V"));
    EXPECT_EQ(CellVoltageText(QStringLiteral("12V")), QStringLiteral("12.0V"));
    EXPECT_FALSE(CellVoltageText(QStringLiteral("LiPo 3.7V")));
    EXPECT_FALSE(CellVoltageText(QString()));
    // Choices 2 and 3 both give 1.2V; choice 4 gives none.
    const char* choices[] = {"3.7V", "3.3V", "1.2V", "1.2V", nullptr};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CellVoltageChoice(i), choices[i] ? std::optional<QString>(QString::fromLatin1(choices[i])) : std::nullopt) << i;
}

} // namespace

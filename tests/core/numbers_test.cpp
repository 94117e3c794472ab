/*
 * Checks FormatFixed and ParseDecimal. FormatFixed rounds a double to a fixed count of decimals,
 * and a tie goes away from zero, judged on the double's exact binary value. ParseDecimal reads a
 * finite number written with a dot, or yields an empty optional.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatFixed, RoundsHalfAwayFromZeroOnTheExactValue)
{
    struct Case {
        double value;
        int decimals;
        // Zero sets no limit. With 12, as in the 123456789012345.0 case, every digit past the
        // twelfth significant one comes out as a zero.
        int significant;
        const char* expected;
    } const cases[] = {
        {0.25, 1, 0, "0.3"},   // printf would give 0.2
        {0.35, 1, 0, "0.3"},   // 0.35 is slightly below, no tie
        {2.5, 0, 0, "3"},
        {-2.5, 0, 0, "-3"},
        {-0.04, 1, 0, "0.0"},  // no negative zero
        {9.96, 1, 0, "10.0"},
        {0.0, 2, 0, "0.00"},
        {1234.5678, 2, 0, "1234.57"},
        {123456789012345.0, 1, 12, "123456789012000.0"},
        {21993.75, 2, 0, "21993.75"},
        {77.45, 1, 0, "77.5"}, // 77.45 is slightly above
        // Just below a tie, by a last bit far beyond the digits shown.
        {0.25 - 0x1p-55, 1, 0, "0.2"},
        {-(0.25 - 0x1p-55), 1, 0, "-0.2"},
        {0x1p-1074, 1, 0, "0.0"},
        {1e300, 1, 0, "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(esc::FormatFixed(c.value, c.decimals, c.significant), c.expected) << c.value;
}

TEST(ParseDecimal, DotOnlyAndFinite)
{
    // Blanks around the number are accepted, while a blank inside it ("1 2") is refused. "1e999"
    // overflows and is refused as not finite.
    EXPECT_EQ(esc::ParseDecimal(" 4.2 "), 4.2);
    EXPECT_EQ(esc::ParseDecimal("+1e2"), 100.0);
    EXPECT_EQ(esc::ParseDecimal("-.5"), -0.5);
    for (const char* bad : {"", "4,2", "1.2.3", "abc", "inf", "nan", "1e999", "--1", "+-1", "-+1", "++1", "1 2"})
        EXPECT_FALSE(esc::ParseDecimal(bad).has_value()) << bad;
}

} // namespace

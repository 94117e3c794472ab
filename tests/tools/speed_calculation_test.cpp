/*
 * Checks CalculateSpeeds, which reads six number fields and three cell-voltage texts from
 * SpeedCalcInputs. It returns motor rpm, eRPM, governor range, throttle, governor row and three
 * per-cell columns of pack voltage, rotor speed and a below-desired flag. An empty field gives no
 * result, and a field that is not a valid number throws ConversionError. A result field left empty
 * means its box keeps its old text. The rounding helpers RoundDownToHalf, RoundTo and CalcFixed,
 * and CellVoltage, are checked directly.
 */
#include "core/utils.h"
#include "tools/speed_calculation.h"

#include <gtest/gtest.h>

namespace {

// The cells default to "3.3V", "3.6V" and "2.7V", so most tests pass only the six numbers.
SpeedCalcInputs Inputs(std::array<const char*, 6> numbers, std::array<const char*, 3> cells = {"3.3V", "3.6V", "2.7V"})
{
    SpeedCalcInputs in;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        in.numbers[i] = QString::fromUtf8(numbers[i]);
    for (std::size_t i = 0; i < cells.size(); ++i)
        in.cells[i] = QString::fromUtf8(cells[i]);
    return in;
}

// A field the calculation leaves unset becomes "<kept>", which no computed text can equal.
QString Text(const std::optional<QString>& text) { return text.value_or(QStringLiteral("<kept>")); }

// Expected texts computed with Python at the time of writing: single
// precision emulated with struct, rounding half to even in RoundTo, half
// away from zero in the fixed texts.
TEST(SpeedCalculator, WorkedCases)
{
    // In the default case, motor rpm is 2300 x 153 / 16 = 21993.75, shown "21993.8", and eRPM is x
    // 4 = 87975.0. Pack is 3.3 x 12 = 39.6V, and rotor is 39.6 x 740 x 16 / 153 = 3064.47, shown
    // 3064.
    const struct {
        std::array<const char*, 6> numbers;
        std::array<const char*, 3> cells;
        const char *motor, *erpm, *range, *throttle;
        int row;
        std::array<const char*, 3> packs, rotors;
        std::array<bool, 3> red;
    } cases[] = {
        // The program's default fields.
        {{"2300", "153", "16", "4", "740", "12"}, {"3.3V", "3.6V", "2.7V"}, "21993.8", "87975.0", "Governor_High", "77.5%",
         152, {"39.6V", "43.2V", "32.4V"}, {"3064", "3343", "2507"}, {false, false, false}},
        {{"2400", "153", "16", "4", "740", "12"}, {"3.3V", "3.6V", "2.7V"}, "22950.0", "91800.0", "Governor_High", "78.5%",
         155, {"39.6V", "43.2V", "32.4V"}, {"3064", "3343", "2507"}, {false, false, false}},
        {{"2600", "153", "16", "4", "740", "12"}, {"3.3V", "3.6V", "2.7V"}, "24862.5", "99450.0", "Governor_High", "81.0%",
         161, {"39.6V", "43.2V", "32.4V"}, {"3064", "3343", "2507"}, {false, false, true}},
        // A reachable speed of 0 is never red.
        {{"2300", "153", "16", "4", "740", "12"}, {"3.7V", "0V", "1.2V"}, "21993.8", "87975.0", "Governor_High", "77.5%",
         152, {"44.4V", "0.0V", "14.4V"}, {"3436", "0", "1114"}, {false, false, true}},
        {{"1800", "112", "13", "5", "1220", "6"}, {"3.7V", "4.2V", "3.0V"}, "15507.7", "77538.5", "Governor_High", "73.5%",
         142, {"22.2V", "25.2V", "18.0V"}, {"3144", "3569", "2549"}, {false, false, false}},
        {{"1000", "100", "20", "1", "500", "3"}, {"3.3V", "3.6V", "2.7V"}, "5000.0", "5000.0", "Governor_Low", "60.0%",
         0, {"9.9V", "10.8V", "8.1V"}, {"990", "1080", "810"}, {true, false, true}},
        // Cell voltages held in single precision: 3.85 is 3.8499999.
        {{"1", "1", "1", "1", "1", "1"}, {"3.85V", "3.75V", "1.25V"}, "1.0", "1.0", "Governor_Low", "60.0%",
         0, {"3.8V", "3.8V", "1.3V"}, {"4", "4", "1"}, {false, false, false}},
        // rpm x gear beyond 32 bits.
        {{"300000", "300000", "1", "7", "300000", "300000"}, {"3.7V", "4.2V", "3.0V"}, "89999998976.0",
         "629999992832.0", "Governor_High", "100.0%", 209, {"1110000.0V", "1260000.0V", "900000.0V"},
         {"1110000", "1260000", "900000"}, {false, false, false}},
        // eRPM at the range threshold and at the row search's tie.
        {{"450114", "1", "10", "1", "1", "1"}, {"", "", ""}, "45011.4", "45011.4", "Governor_Low", "100.0%", 104,
         {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}, {}},
        {{"450116", "1", "10", "1", "1", "1"}, {"", "", ""}, "45011.6", "45011.6", "Governor_High", "60.0%", 105,
         {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}, {}},
        {{"10259", "1", "1", "1", "1", "1"}, {"", "", ""}, "10259.0", "10259.0", "Governor_Low", "60.0%", 2,
         {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}, {}},
        {{"10244", "1", "1", "1", "1", "1"}, {"", "", ""}, "10244.0", "10244.0", "Governor_Low", "60.0%", 1,
         {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}, {}},
        // Row 151 holds 77.3 and shows 77.0%.
        {{"87057", "1", "1", "1", "1", "1"}, {"", "", ""}, "87057.0", "87057.0", "Governor_High", "77.0%", 151,
         {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}, {}},
    };
    // Each case must give a result, since all its fields hold numbers. SCOPED_TRACE labels any
    // failure with the case's first number and first cell.
    for (const auto& c : cases) {
        const auto result = CalculateSpeeds(Inputs(c.numbers, c.cells));
        ASSERT_TRUE(result) << c.numbers[0];
        SCOPED_TRACE(std::string(c.numbers[0]) + " " + c.cells[0]);
        EXPECT_EQ(Text(result->motorRpm), c.motor);
        EXPECT_EQ(Text(result->eRpm), c.erpm);
        EXPECT_EQ(Text(result->range), c.range);
        EXPECT_EQ(Text(result->throttle), c.throttle);
        EXPECT_EQ(result->governorRow, c.row);
        for (std::size_t k = 0; k < 3; ++k) {
            const SpeedColumn& column = result->columns[k];
            // A null expected pack means the column must stay wholly empty: no pack, no rotor and
            // no red flag.
            if (!c.packs[k]) {
                EXPECT_FALSE(column.pack || column.rotor || column.belowDesired) << "column " << k;
                continue;
            }
            EXPECT_EQ(Text(column.pack), c.packs[k]) << "column " << k;
            EXPECT_EQ(Text(column.rotor), c.rotors[k]) << "column " << k;
            // A column is red when its rotor is below the first number. With 2600, column three's
            // 2507 is red; with 1000, 990 and 810 are red but 1080 is not.
            EXPECT_EQ(column.belowDesired, c.red[k]) << "column " << k;
        }
    }
}

TEST(SpeedCalculator, NoPinionKeepsMotorRpmAndGovernorNoGearKeepsColumns)
{
    // With pinion 0, motor rpm and the governor range and throttle keep their texts. eRPM shows
    // "0.0" and rotor "0", which is not red.
    const auto noPinion = CalculateSpeeds(Inputs({"2300", "153", "0", "4", "740", "12"}));
    ASSERT_TRUE(noPinion);
    EXPECT_FALSE(noPinion->motorRpm);
    EXPECT_EQ(Text(noPinion->eRpm), "0.0");
    EXPECT_FALSE(noPinion->range || noPinion->throttle);
    EXPECT_EQ(Text(noPinion->columns[0].rotor), "0");
    EXPECT_EQ(noPinion->columns[0].belowDesired, false);

    // With gear 0, motor rpm and eRPM show "0.0", the range is kept, and every column stays empty.
    const auto noGear = CalculateSpeeds(Inputs({"2300", "0", "16", "4", "740", "12"}));
    ASSERT_TRUE(noGear);
    EXPECT_EQ(Text(noGear->motorRpm), "0.0");
    EXPECT_EQ(Text(noGear->eRpm), "0.0");
    EXPECT_FALSE(noGear->range);
    for (const SpeedColumn& column : noGear->columns)
        EXPECT_FALSE(column.pack || column.rotor || column.belowDesired);
}

TEST(SpeedCalculator, EmptyOrNonNumberFieldsComputeNothing)
{
    // An empty gear field gives no result rather than an exception.
    EXPECT_FALSE(CalculateSpeeds(Inputs({"2300", "", "16", "4", "740", "12"})));
    // Each array breaks one field: letters in the first, a comma in the third, a fraction in the
    // fourth, and a value past 32 bits in the sixth. Each must throw ConversionError.
    for (const auto& numbers : {std::array<const char*, 6>{"23x", "153", "16", "4", "740", "12"},
                                std::array<const char*, 6>{"2300", "153", "1,6", "4", "740", "12"},
                                std::array<const char*, 6>{"2300", "153", "16", "4.5", "740", "12"},
                                std::array<const char*, 6>{"2300", "153", "16", "4", "740", "99999999999"}})
        EXPECT_THROW(CalculateSpeeds(Inputs(numbers)), ConversionError) << numbers[0] << numbers[2] << numbers[3];
}

TEST(SpeedCalculator, ColumnsStandAlone)
{
    // A cell text that is no voltage leaves its column; "Other" counts as 0 V.
    const auto result = CalculateSpeeds(Inputs({"2300", "153", "16", "4", "740", "12"}, {"LiPo 3.7V", "Other", "abcV"}));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->columns[0].pack || result->columns[0].cellText);
    EXPECT_EQ(Text(result->columns[1].cellText), "0V");
    EXPECT_EQ(Text(result->columns[1].pack), "0.0V");
    EXPECT_EQ(Text(result->columns[1].rotor), "0");
    EXPECT_FALSE(result->columns[2].pack);
    EXPECT_EQ(Text(result->range), "Governor_High"); // the governor part runs all the same
}

TEST(SpeedCalculator, ValuesBeyondSinglePrecisionLeaveTheirUnit)
{
    // 2,147,483,647 x 2,147,483,647 / 1e-300 overflows: the governor boxes
    // keep their texts, never "inf".
    const auto result = CalculateSpeeds(Inputs({"2147483647", "2147483647", "1e-300", "4", "740", "12"}));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->motorRpm || result->eRpm || result->range || result->throttle);
    EXPECT_EQ(Text(result->columns[0].pack), "39.6V");
    EXPECT_EQ(Text(result->columns[0].rotor), "0");
}

TEST(SpeedCalculator, RoundingHelpers)
{
    const struct {
        double x, half;
    } halves[] = {{77.7, 77.5}, {98.8, 98.5}, {60.9, 60.5}, {77.5, 77.0}, {60.5, 60.0}, {60.2, 60.0}, {100.0, 100.0}};
    for (const auto& c : halves)
        EXPECT_DOUBLE_EQ(RoundDownToHalf(c.x), c.half) << c.x;
    // RoundTo breaks ties toward even: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_DOUBLE_EQ(RoundTo(2.5, 0), 2.0); // halves to even
    EXPECT_DOUBLE_EQ(RoundTo(3.5, 0), 4.0);
    EXPECT_DOUBLE_EQ(RoundTo(21993.75, 2), 21993.75);
    // A 15-digit value switches CalcFixed to exponent form with twelve significant digits.
    EXPECT_EQ(CalcFixed(123456789012345.0, 1), QStringLiteral("1.23456789012E14"));
}

TEST(SpeedCalculator, CellVoltageIsTheTextLessOneTrailingV)
{
    // One trailing "V" is dropped and the rest is read as a float, so a text with no V is still
    // read.
    EXPECT_FLOAT_EQ(CellVoltage(QStringLiteral("3.3V")).value(), 3.3f);
    EXPECT_FLOAT_EQ(CellVoltage(QStringLiteral("12.05V")).value(), 12.05f); // six characters
    EXPECT_FLOAT_EQ(CellVoltage(QStringLiteral("3.75")).value(), 3.75f);
    // Rejected inputs: leading words, a lone or doubled V, empty text, and a value past float
    // range.
    for (const char* bad : {"LiPo 3.7V", "V", "", "3.3VV", "1e39V"})
        EXPECT_FALSE(CellVoltage(QString::fromUtf8(bad))) << bad;
}

} // namespace

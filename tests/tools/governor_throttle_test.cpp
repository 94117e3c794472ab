/*
 * Checks the governor throttle helpers. ThrottleFor turns a wanted rotor speed into a share of the
 * highest reachable one, with a tip when the share falls outside 60% to 90%. ThrottleAt gives the
 * labels and their height for a track-bar percentage. ComputeGovernorRange works out the highest
 * rotor speed from the electrical limit, the poles and the gearing.
 */
#include "tools/governor_setup.h"
#include "tools/governor_throttle.h"

#include <gtest/gtest.h>

namespace {

using Tip = GovernorSetup::Tip;

// Shares worked out with Python in single precision at the time of writing.
TEST(GovernorThrottle, RequiredSpeeds)
{
    // The label keeps three significant digits and drops trailing zeros: 10918 of 12800 is 85.297
    // and reads 85.3, 1000 of 12800 reads 7.81, and 5 of 17000 reads 0.0294.
    const struct {
        double rpm;
        int32_t max;
        const char* label;
        Tip tip;
    } cases[] = {
        {11520, 12800, "-->90%", Tip::None},
        {11521, 12800, "-->90%", Tip::High}, // 90.0078: the tip sees the unrounded share
        {7679, 12800, "-->60%", Tip::Low},   // 59.9922
        {10918, 12800, "-->85.3%", Tip::None},
        {1000, 12800, "-->7.81%", Tip::Low},
        {1568, 12800, "-->12.3%", Tip::Low}, // 12.25 exactly: half away from zero
        {12799, 12800, "-->100%", Tip::High},
        {12800, 12800, "-->100%", Tip::High},
        {5, 17000, "-->0.0294%", Tip::Low},
        {0, 12800, "-->0%", Tip::Low},
        // No reachable speed at all: nothing to divide by, and no tip.
        {0, 0, "-->0%", Tip::None},
        {500, 0, "-->0%", Tip::None},
    };
    for (const auto& c : cases) {
        const RequiredThrottle t = ThrottleFor(c.rpm, c.max);
        EXPECT_EQ(t.label, QString::fromLatin1(c.label)) << c.rpm << " of " << c.max;
        EXPECT_EQ(t.tip, c.tip) << c.rpm << " of " << c.max;
    }
}

TEST(GovernorThrottle, TrackBarLabels)
{
    // At 12800 rpm each percent adds 128 rpm, so 43% is 5504. The tip is Low below 60% with offset
    // -20 and High above 90% with offset 20. The label height stays at 424 up to 42% and at 52
    // from 98% on.
    const struct {
        double percent;
        const char *percentText, *rpmText;
        int y;
        Tip tip;
        int tipOffset;
    } cases[] = {
        {40, "40%-->", "<-- 5120", 424, Tip::Low, -20},   {42, "42%-->", "<-- 5376", 424, Tip::Low, -20},
        {43, "43%-->", "<-- 5504", 418, Tip::Low, -20},   {59, "59%-->", "<-- 7552", 312, Tip::Low, -20},
        {60, "60%-->", "<-- 7680", 304, Tip::None, 0},    {90, "90%-->", "<-- 11520", 104, Tip::None, 0},
        {91, "91%-->", "<-- 11648", 98, Tip::High, 20},  {97, "97%-->", "<-- 12416", 58, Tip::High, 20},
        {98, "98%-->", "<-- 12544", 52, Tip::High, 20},   {100, "100%-->", "<-- 12800", 52, Tip::High, 20},
    };
    for (const auto& c : cases) {
        const TrackThrottle t = ThrottleAt(c.percent, 12800);
        EXPECT_EQ(t.percent, QString::fromLatin1(c.percentText)) << c.percent;
        EXPECT_EQ(t.rotorRpm, QString::fromLatin1(c.rpmText)) << c.percent;
        EXPECT_EQ(t.labelY, c.y) << c.percent;
        EXPECT_EQ(t.tip, c.tip) << c.percent;
        EXPECT_EQ(t.tipOffset, c.tipOffset) << c.percent;
    }
    EXPECT_EQ(PercentLabelY().front(), 424);
    EXPECT_EQ(PercentLabelY()[3], 404);
    EXPECT_EQ(PercentLabelY().back(), 52);
}

// Pole count, gear ratio and track-bar percentage, the last 40 unless given.
GovernorInputs Gear(double poles, double ratio, double percent = 40)
{
    GovernorInputs in;
    in.poles = poles;
    in.ratio = ratio;
    in.percent = percent;
    return in;
}

TEST(GovernorThrottle, RangeFromTheLimitAndTheGears)
{
    // The limit is in thousands of electrical rpm, divided in integers by the whole pole pairs
    // before the ratio applies: 512 / 4 pairs x 1000 / 10 = 12800, and with 7 poles 512 / 3 = 170
    // gives 17000. Low is 40% of the highest speed and right is the given percentage of it: 43% of
    // 12801 is 5504.43, cut to 5504 in the truncated form.
    const struct {
        GovernorInputs in;
        int maxERpm;
        RpmForm form;
        int maxRotor;
        const char *high, *low, *right;
    } cases[] = {
        {Gear(8, 10), 512, RpmForm::General, 12800, "12800", "5120", "<-- 5120"},
        {Gear(7, 10), 512, RpmForm::General, 17000, "17000", "6800", "<-- 6800"}, // 7 poles: 3 pairs
        {Gear(2, 1000, 43), 12801, RpmForm::General, 12801, "12801", "5120.4", "<-- 5504.43"},
        {Gear(2, 1000, 43), 12801, RpmForm::Truncated, 12801, "12801", "5120", "<-- 5504"},
        // Neither pole pairs nor a ratio to divide by: no reachable speed.
        {Gear(1, 10), 512, RpmForm::General, 0, "0", "0", "<-- 0"},
        {Gear(0, 10), 512, RpmForm::Truncated, 0, "0", "0", "<-- 0"},
        {Gear(8, 0), 512, RpmForm::General, 0, "0", "0", "<-- 0"},
        {Gear(100, 10), 3, RpmForm::General, 0, "0", "0", "<-- 0"}, // fewer thousands than pairs
    };
    for (const auto& c : cases) {
        const GovernorSetup s = ComputeGovernorRange(c.in, c.maxERpm, c.form);
        SCOPED_TRACE(testing::Message() << c.in.poles << " poles, ratio " << c.in.ratio << ", limit " << c.maxERpm);
        EXPECT_EQ(s.maxRotorRpm, c.maxRotor);
        EXPECT_EQ(s.highRpm, QString::fromLatin1(c.high));
        EXPECT_EQ(s.lowRpm, QString::fromLatin1(c.low));
        EXPECT_EQ(s.rightRpm, QString::fromLatin1(c.right));
    }

    GovernorInputs teeth = Gear(8, 10);
    teeth.byTeeth = true;
    teeth.motorTeeth = 10;
    teeth.mainTeeth = 110;
    // By teeth the ratio is 110 / 10 = 11, which takes the place of the ratio 10 given to Gear.
    const GovernorSetup s = ComputeGovernorRange(teeth, 512, RpmForm::Truncated);
    EXPECT_FLOAT_EQ(s.gearRatio, 11.0f);
    EXPECT_EQ(s.maxRotorRpm, 11636); // 128000 / 11 = 11636.36
    EXPECT_EQ(s.lowRpm, QStringLiteral("4654"));
    teeth.motorTeeth = 0; // a zero-teeth gear gives no ratio at all
    EXPECT_EQ(ComputeGovernorRange(teeth, 512, RpmForm::General).maxRotorRpm, 0);
}

} // namespace

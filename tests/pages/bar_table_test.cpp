// The bar-table editor's change rule: never below the left neighbour, the
// right side follows up, straight lines between two settings, and the
// rounding of speed tables to steps of 50.
#include "pages/bar_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both ends are included: from 11 to 19 gives nine values.
std::vector<double> Slice(const BarTable& t, int from, int to)
{
    std::vector<double> values;
    for (int k = from; k <= to; ++k)
        values.push_back(t.Value(k));
    return values;
}

// With the box ticked, setting bar 20 after bar 10 joins them in a line: bar k gets 1000 + 100 ×
// (k − 10), so bar 15 is 1500.
TEST(BarTable, StraightLineBetweenTwoSettings)
{
    const std::vector<double> line = {1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900};
    for (const bool reverse : {false, true}) {
        BarTable t;
        // 64 bars with the range 0 to 3000.
        t.BuildTrackBars(64, 0, 3000);
        t.CheckBox1Click(true);
        if (reverse) {
            // Bars right of 20 follow up to 2000; bar 10 then raises bars 11 to 19, and the line
            // is drawn back to bar 20.
            t.SetValue(20, 2000);
            t.SetValue(10, 1000);
        } else {
            t.SetValue(10, 1000);
            t.SetValue(20, 2000);
        }
        EXPECT_EQ(Slice(t, 11, 19), line) << (reverse ? "bar 20 first" : "bar 10 first");
        EXPECT_EQ(t.Value(9), 0);
        EXPECT_EQ(t.Value(63), 2000);
        // The last bar is the one set last: 20 going forward, 10 in reverse.
        EXPECT_EQ(t.FLastBar, 10 + (reverse ? 0 : 10));
        EXPECT_EQ(t.Hint(15), QStringLiteral("1500"));
    }
}

TEST(BarTable, TheCheckBoxForgetsTheLastBar)
{
    BarTable t;
    t.BuildTrackBars(64, 0, 3000);
    t.CheckBox1Click(true);
    t.SetValue(10, 1000);
    t.CheckBox1Click(false);
    EXPECT_EQ(t.FLastBar, BarTable::kNoBar);
    t.SetValue(20, 2000);
    EXPECT_EQ(t.FLastBar, BarTable::kNoBar) << "unticked, changes are not remembered";
    // Bar 15 holds 1000 because setting bar 10 raised every bar to its right.
    EXPECT_EQ(t.Value(15), 1000) << "and draw no line";
}

TEST(BarTable, BarsStayAtLeastAsHighAsTheirLeftNeighbour)
{
    BarTable t;
    t.BuildTrackBars(64, 0, 3000);
    // Bars right of bar 5 follow it up to 100, while bar 4 stays 0.
    t.SetValue(5, 100);
    EXPECT_EQ(Slice(t, 4, 7), (std::vector<double>{0, 100, 100, 100}));
    t.SetValue(6, 50);
    EXPECT_EQ(t.Value(6), 100) << "not below its left neighbour";

    t.SetValue(10, 500);
    // Bars 6 to 9 follow bar 5 up to 300, and bar 10 stays at 500 because it is already higher.
    t.SetValue(5, 300);
    EXPECT_EQ(Slice(t, 5, 11), (std::vector<double>{300, 300, 300, 300, 300, 500, 500}))
        << "bars 6 to 9 follow, bar 10 is higher and stays";
    EXPECT_EQ(t.LastValueText(), QStringLiteral("300"));
    EXPECT_EQ(t.ValueLabel(7), QStringLiteral("300"));
}

TEST(BarTable, LoadingGivesTheRunningMaximum)
{
    BarTable t;
    t.BuildTrackBars(256, 0, 255);
    const std::vector<double> table = {0, 10, 5, 20, 15, 7, 30};
    // Each bar is clamped to its left neighbour, so 5 becomes 10 and 15 and 7 become 20.
    for (int k = 0; k < static_cast<int>(table.size()); ++k)
        t.SetValue(k, table[static_cast<std::size_t>(k)]);
    EXPECT_EQ(Slice(t, 0, 6), (std::vector<double>{0, 10, 10, 20, 20, 20, 30}));
}

TEST(BarTable, SpeedTablesRoundToStepsOfFifty)
{
    BarTable t;
    t.BuildTrackBars(64, 1000, 5000);
    const std::vector<double> table = {1020, 1030, 1000, 4990};
    for (int k = 0; k < static_cast<int>(table.size()); ++k) {
        t.SetValue(k, table[static_cast<std::size_t>(k)]);
        // Setting the step rounds the bar's value: 1020 becomes 1000 and 1030 becomes 1050. 1000
        // is first raised to its neighbour's 1050, and 4990 becomes 5000.
        t.SetStep(k, 50);
    }
    EXPECT_EQ(Slice(t, 0, 3), (std::vector<double>{1000, 1050, 1050, 5000}));
    t.SetValue(2, 1234);
    // 1234 lies nearer 1250 than 1200.
    EXPECT_EQ(t.Value(2), 1250) << "a bar with step 50 takes values on that grid";
    t.SetValue(3, 9000);
    EXPECT_EQ(t.Value(3), 5000) << "within the range";
}

TEST(BarTable, ValueLabelsWaitForTheFirstChange)
{
    BarTable t;
    t.BuildTrackBars(64, 1000, 5000);
    for (int k = 0; k < 64; ++k)
        t.SetValue(k, 1000);
    EXPECT_EQ(t.ValueLabel(0), QStringLiteral("15000"));
    EXPECT_EQ(t.ValueLabel(63), QStringLiteral("15000"));
    EXPECT_EQ(t.Hint(63), QStringLiteral("1000"));
    // Setting bar 1 also raises bars 2 to 63 to 1500, so the label of bar 63 shows 1500.
    t.SetValue(1, 1500);
    EXPECT_EQ(t.ValueLabel(0), QStringLiteral("1000"));
    EXPECT_EQ(t.ValueLabel(63), QStringLiteral("1500"));
}

} // namespace

// The frequency editor: free nodes from 8 to 255, presets and tips.
#include "pages/frequency_editing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

FrequencyEditing Flat(int32_t value, const std::vector<int32_t>& nodes = {0, 63})
{
    // Sets the 64-point step, fills every point with one value and only then sets the nodes, so
    // the curve is flat whatever nodes are given.
    FrequencyEditing f;
    f.FXStep = 8.0f;
    f.FPoints.fill(value);
    f.SetNodes(nodes);
    return f;
}

TEST(FrequencyEditing, StartsAsTheFormDoes)
{
    const FrequencyEditing f;
    EXPECT_EQ(std::vector<int32_t>(f.Nodes().begin(), f.Nodes().end()), (std::vector<int32_t>{0, 63}));
    EXPECT_EQ(f.FMaxNodes, 64);
    EXPECT_EQ(f.FXStep, 2.0f);
}

TEST(FrequencyEditing, TheBottomOfThePlotIsTheLowestFrequency)
{
    FrequencyEditing f = Flat(100);
    // ValueAt maps a pointer height to a value: 285, near the bottom of the plot, gives 8, the
    // lowest value the editor uses.
    const int bottom = FrequencyEditing::ValueAt(285, kPlotHeight);
    EXPECT_EQ(bottom, 8);
    f.LeftPress(20, bottom);
    EXPECT_EQ(f.FPoints[20], 8);
    EXPECT_EQ(f.FPoints[10], 54) << "100 - 10 x 4.6";

    FrequencyEditing low = Flat(3);
    // The press at 30 adds a node at 8, but the end nodes keep the 3 they were loaded with; only
    // dragging an end moves it.
    low.LeftPress(30, 8);
    EXPECT_EQ(low.FPoints[0], 3) << "a loaded node below 8 keeps its value";
    EXPECT_EQ(low.FPoints[63], 3);
    low.EndDrag();
    low.LeftPress(0, 40);
    low.Move(0, 40);
    EXPECT_EQ(low.FPoints[0], 40) << "until it is moved";
}

TEST(FrequencyEditing, NodesMakePeaksWithoutRaisingNeighbours)
{
    FrequencyEditing f = Flat(100, {0, 32, 63});
    // Unlike the curve editor, raising or lowering a node here leaves the other nodes alone. Point
    // 16 is halfway along 100..200, hence 150.
    f.LeftPress(32, 100);
    f.Move(32, 200);
    EXPECT_EQ(f.FPoints[0], 100);
    EXPECT_EQ(f.FPoints[63], 100);
    EXPECT_EQ(f.FPoints[32], 200);
    EXPECT_EQ(f.FPoints[16], 150);
    f.Move(40, 20);
    EXPECT_EQ(f.FPoints[40], 20) << "a valley, the ends unchanged";
    EXPECT_EQ(f.FPoints[0], 100);
    EXPECT_EQ(f.FPoints[63], 100);
    f.EndDrag();
    // Removing the node at 40 refills that stretch from the two ends, which are both 100.
    f.RightPress(38, 22); // just left of the node, near its value
    EXPECT_EQ(f.Nodes().size(), 2u);
    EXPECT_EQ(f.FPoints[40], 100);
    f.RightPress(0, 100);
    f.RightPress(63, 100);
    EXPECT_EQ(f.Nodes().size(), 2u) << "the ends are never removed";
}

TEST(FrequencyEditing, PresetsAndResetMakeFlatCurves)
{
    FrequencyEditing f = Flat(100, {0, 10, 63});
    EXPECT_EQ(FrequencyEditing::Presets(true)[9], QStringLiteral("16k"));
    EXPECT_EQ(FrequencyEditing::Presets(false)[0], QStringLiteral("1k"));
    const struct {
        int entry;
        int32_t value;
    } presets[] = {{9, 256}, {0, 8}, {-1, 8}, {3, 64}, {12, 8}};
    for (const auto& p : presets) {
        f.SetNodes(std::vector<int32_t>{0, 10, 63});
        f.SelectPreset(p.entry);
        EXPECT_EQ(f.Nodes().size(), 2u);
        for (int32_t v : f.FPoints)
            ASSERT_EQ(v, p.value) << "entry " << p.entry;
    }
    f.FPoints[5] = 99;
    f.Reset();
    for (int32_t v : f.FPoints)
        ASSERT_EQ(v, 8);
}

TEST(FrequencyEditing, TipShowsPercentAndKilohertz)
{
    FrequencyEditing f;
    f.FYScale = 0.12109375f;
    f.FYOffset = 1;
    EXPECT_EQ(f.TipText(63, 255), QStringLiteral("X: 100%   Y: 16k"));
    EXPECT_EQ(f.TipText(0, 8), QStringLiteral("X: 1%   Y: 1k"));
}

} // namespace

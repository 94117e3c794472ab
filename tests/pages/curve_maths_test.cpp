// Straight lines with a single-precision slope, refilling curves from their
// nodes, finding nodes again, and where a pointer lands on the plot. The
// expected values were worked out separately (Python, the slope packed to
// a 32-bit float, rounding half to even).
#include "pages/curve_maths.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

namespace {

struct LineCase {
    int a, va, b, vb, i;
    int32_t expected;
    const char* why;
};

const LineCase kLines[] = {
    {0, 0, 10, 7, 5, 3, "0.7f is just below 0.7: 3.4999999 rounds down (a double slope would give 4)"},
    {0, 10, 20, 17, 10, 13, "0.35f is just below 0.35: 13.4999999 (a double slope would give 14)"},
    {0, 0, 6, 1, 3, 1, "1/6 as a float is just above: 0.50000001 rounds up (a double slope would give 0)"},
    {0, 0, 4, 2, 1, 0, "an exact half goes to the even neighbour: 0.5 -> 0"},
    {0, 0, 4, 2, 3, 2, "an exact half goes to the even neighbour: 1.5 -> 2"},
    {0, 255, 10, 0, 1, 230, "falling lines: 229.5 -> 230"},
    {0, 255, 10, 0, 3, 178, "falling lines: 178.5 -> 178"},
    {100, 100, 200, 220, 150, 160, "a line that starts away from point 0"},
    {0, 0, 63, 255, 31, 125, "a 64-point curve from bottom to top"},
};

TEST(CurveMaths, LineValueKeepsTheSlopeInSinglePrecision)
{
    for (const LineCase& c : kLines)
        EXPECT_EQ(LineValue(c.a, c.va, c.b, c.vb, c.i), c.expected) << c.why;
}

TEST(CurveMaths, RisingRefillRaisesANodeBelowTheOneBeforeIt)
{
    std::array<int32_t, 11> points{};
    points[0] = 50;
    points[5] = 20; // below node 0: taken up to 50
    points[10] = 57;
    const std::array<int32_t, 3> nodes{0, 5, 10};
    InterpolateRising(points, nodes);
    const std::array<int32_t, 11> rising{50, 50, 50, 50, 50, 50, 51, 53, 54, 56, 57};
    EXPECT_EQ(points, rising);

    points[5] = 20;
    InterpolateFree(points, nodes);
    // 50 - 6 x 1 = 44, 50 - 6 x 2 = 38, ...: the free refill keeps the dip.
    const std::array<int32_t, 11> free{50, 44, 38, 32, 26, 20, 27, 35, 42, 50, 57};
    EXPECT_EQ(points, free);
}

std::array<int32_t, kCurvePoints> CurveThrough(const std::vector<int32_t>& nodes, const std::vector<int32_t>& values)
{
    std::array<int32_t, kCurvePoints> points{};
    for (std::size_t j = 0; j < nodes.size(); ++j)
        points[static_cast<std::size_t>(nodes[j])] = values[j];
    InterpolateFree(points, nodes);
    return points;
}

std::vector<int32_t> FoundNodes(const std::array<int32_t, kCurvePoints>& points)
{
    std::array<int32_t, kMostCurveNodes> nodes{};
    const int count = FindByteCurveNodes(points, nodes);
    return {nodes.begin(), nodes.begin() + count};
}

TEST(CurveMaths, ByteCurveNodesAreFoundAgain)
{
    std::array<int32_t, kCurvePoints> line{};
    std::iota(line.begin(), line.end(), 0);
    EXPECT_EQ(FoundNodes(line), (std::vector<int32_t>{0, 255})) << "a straight line needs only its ends";

    EXPECT_EQ(FoundNodes(CurveThrough({0, 100, 200, 255}, {0, 30, 200, 255})),
              (std::vector<int32_t>{0, 100, 200, 255}))
        << "a curve made from four nodes with clearly different slopes";

    std::array<int32_t, kCurvePoints> flatTop = CurveThrough({0, 128, 255}, {0, 255, 255});
    EXPECT_EQ(FoundNodes(flatTop), (std::vector<int32_t>{0, 128, 255})) << "a rise and a flat stretch";

    std::array<int32_t, kCurvePoints> kinked = line;
    kinked[1] = 5;
    EXPECT_EQ(FoundNodes(kinked), (std::vector<int32_t>{0, 255}))
        << "nothing follows point 0: the nodes are the two ends";
}

TEST(CurveMaths, AtMostSixteenNodesAreFoundAfterPointZero)
{
    // Segments of 15 points with slopes 1/3 and 2/3 by turns: the breaks at
    // 15, 30, ..., 240 are all needed, but the search stops after 16 found
    // and the last one gives way to 255.
    std::vector<int32_t> nodes;
    std::vector<int32_t> values;
    int32_t v = 0;
    for (int n = 0, k = 0; n < 255; n += 15, ++k) {
        nodes.push_back(n);
        values.push_back(v);
        v += k % 2 == 0 ? 5 : 10;
    }
    nodes.push_back(255);
    values.push_back(v);
    std::vector<int32_t> expected;
    for (int n = 0; n <= 225; n += 15)
        expected.push_back(n);
    expected.push_back(255);
    EXPECT_EQ(FoundNodes(CurveThrough(nodes, values)), expected);
    EXPECT_EQ(expected.size(), 17u);
}

TEST(CurveMaths, FrequencyNodesSitWhereTheCurveTurnsOrBends)
{
    std::array<int32_t, kShortCurvePoints> points{};
    for (int k = 0; k < kShortCurvePoints; ++k)
        points[static_cast<std::size_t>(k)] = k <= 31 ? 20 + 2 * k : 82 - 2 * (k - 31); // a peak at 31
    for (int k = 45; k < kShortCurvePoints; ++k)
        points[static_cast<std::size_t>(k)] += 10; // a step up at 45: bends at 44 and 45
    std::array<int32_t, kMostCurveNodes> nodes{};
    const int count = FindFrequencyNodes(points, 8.0f, nodes);
    EXPECT_EQ(std::vector<int32_t>(nodes.begin(), nodes.begin() + count), (std::vector<int32_t>{0, 31, 44, 45, 63}));

    points.fill(74);
    EXPECT_EQ(FindFrequencyNodes(points, 8.0f, nodes), 2) << "a flat curve has only its ends";
}

struct PointerCase {
    double at;
    int expected;
};

TEST(CurveMaths, PointerPositionsMapToPoints)
{
    // p = X / 2 rounded half to even; below 8 is point 0, above 262 point 255.
    const PointerCase wide[] = {{14, 0}, {15, 0}, {17, 0}, {18, 1}, {19, 2}, {270, 127},
                                {524, 254}, {525, 254}, {526, 255}, {600, 255}, {-30, 0}};
    for (const PointerCase& c : wide)
        EXPECT_EQ(PlotPointAt(c.at, false), c.expected) << "x " << c.at;
    // 64-point curves take a quarter, truncated.
    const PointerCase narrow[] = {{45, 3}, {47, 4}, {49, 4}, {56, 5}, {526, 63}, {15, 0}};
    for (const PointerCase& c : narrow)
        EXPECT_EQ(PlotPointAt(c.at, true), c.expected) << "x " << c.at;
}

TEST(CurveMaths, PointerHeightsMapToValues)
{
    // v = 286 - Y truncated; the curve editor: below 16 gives 0, above 270
    // gives 255, else v - 16. The frequency editor: below 24 gives 8.
    const PointerCase curve[] = {{271, 0}, {270, 0}, {269.5, 0}, {269, 1}, {16, 254}, {15, 255}, {0, 255}, {300, 0}};
    for (const PointerCase& c : curve)
        EXPECT_EQ(CurveValueAt(c.at, kPlotHeight), c.expected) << "y " << c.at;
    const PointerCase frequency[] = {{280, 8}, {263, 8}, {262, 8}, {261, 9}, {16, 254}, {15, 255}};
    for (const PointerCase& c : frequency)
        EXPECT_EQ(FrequencyValueAt(c.at, kPlotHeight), c.expected) << "y " << c.at;
}

} // namespace

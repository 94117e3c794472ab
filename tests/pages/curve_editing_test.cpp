// The curve editor's rules for grabbing, adding, dragging and removing
// nodes on 256-point curves and on 64-point speed curves with a lock.
#include "pages/curve_editing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the editor's node indices into a vector, so a whole node list can be compared in one
// EXPECT_EQ.
std::vector<int32_t> NodesOf(const CurveEditing& c) { return {c.Nodes().begin(), c.Nodes().end()}; }

// Reads the curve value at each node index, in node order, so a test can check node heights
// without listing the interpolated points between them.
std::vector<int32_t> NodeValues(const CurveEditing& c)
{
    std::vector<int32_t> values;
    for (int32_t node : c.Nodes())
        values.push_back(c.FPoints[static_cast<std::size_t>(node)]);
    return values;
}

// A straight 256-point curve with the given nodes.
CurveEditing Straight(const std::vector<int32_t>& nodes, int maxNodes = 16)
{
    CurveEditing c;
    // Reset comes first because it brings the nodes back to 0 and 255 (see
    // ResetMakesTheStartingCurve) and draws the identity line; SetNodes then chooses which points
    // count as nodes, and the points keep that straight line.
    c.Reset();
    c.SetNodes(nodes);
    c.FMaxNodes = maxNodes;
    return c;
}

// A 64-point speed curve over 1000..5000 rpm after a reset with `lock`.
CurveEditing SpeedCurve(int lock)
{
    CurveEditing c;
    // All 64 indices are set as nodes before Reset. With FLockIndex given, Reset then builds the
    // speed curve: point 0 at 0, a straight rise, and the points from lock − 1 on (except point 0)
    // pinned at 255, so lock 10 gives nodes 0 and 9..63.
    std::vector<int32_t> all(64);
    for (int k = 0; k < 64; ++k)
        all[static_cast<std::size_t>(k)] = k;
    c.SetNodes(all);
    c.FXStep = 8.0f;
    // These scale the Y shown in tips: a value v reads as 1000 + (v + 1) × 15.625, so 127 shows
    // 3000 and 255 shows 5000.
    c.FYScale = 15.625f;
    c.FYOffset = 1000;
    c.FMaxNodes = 64;
    c.FLockIndex = lock;
    c.Reset();
    return c;
}

TEST(CurveEditing, StartsAsTheFormDoes)
{
    const CurveEditing c;
    EXPECT_EQ(NodesOf(c), (std::vector<int32_t>{0, 255}));
    EXPECT_EQ(c.FXStep, 2.0f);
    EXPECT_EQ(c.FYScale, 1.0f);
    EXPECT_EQ(c.FMaxNodes, 16);
    EXPECT_EQ(c.FLockIndex, 0);
    EXPECT_FALSE(c.FDragging);
    EXPECT_FALSE(c.IsShortCurve());
}

TEST(CurveEditing, AFullCurveAddsNothingButStillGrabsANearNode)
{
    std::vector<int32_t> sixteen;
    for (int n = 0; n <= 238; n += 17)
        sixteen.push_back(n);
    sixteen.push_back(255);
    ASSERT_EQ(sixteen.size(), 16u);
    CurveEditing c = Straight(sixteen);
    const auto before = c.FPoints;

    // The press is 1 right of node 119 and 16 left of node 136. No node is grabbed, and with 16
    // nodes already none is added.
    c.LeftPress(120, 120); // between 119 and 136, too far from either
    EXPECT_EQ(NodesOf(c), sixteen);
    EXPECT_FALSE(c.FDragging);

    c.LeftPress(132, 134); // 4 left of node 136 and 2 below its value
    EXPECT_TRUE(c.FDragging);
    // Node 136 is at index 8 of 0, 17, ..., 238, 255, so FDragNode holds the position in the node
    // list, not the point.
    EXPECT_EQ(c.FDragNode, 8);
    EXPECT_EQ(NodesOf(c), sixteen);
    EXPECT_EQ(c.FPoints, before) << "the node is grabbed, not moved";

    c.EndDrag();
    // The position is the same 4 points left of node 136, but value 150 is 14 above that node's
    // 136, so nothing is grabbed.
    c.LeftPress(132, 150); // near in place, but not in value
    EXPECT_FALSE(c.FDragging);
}

TEST(CurveEditing, AFoundCurveOfSeventeenNodesKeepsThemAll)
{
    std::vector<int32_t> seventeen;
    for (int n = 0; n <= 225; n += 15)
        seventeen.push_back(n);
    seventeen.push_back(255);
    CurveEditing c = Straight(seventeen);
    // With 17 nodes against FMaxNodes 16, right presses on nodes 15, 120 and 225 remove nothing,
    // and the later left press adds nothing.
    for (int32_t node : {15, 120, 225})
        c.RightPress(node, node);
    EXPECT_EQ(NodesOf(c), seventeen) << "a curve beyond 16 nodes removes only nodes before the lock, and there is none";
    c.LeftPress(100, 100);
    EXPECT_EQ(NodesOf(c), seventeen);
}

TEST(CurveEditing, ClicksAddDragAndRemoveNodes)
{
    CurveEditing c = Straight({0, 255});
    // With room for nodes, a press away from any node adds one there and starts dragging it, so
    // the Move below carries the new node from 100 to 120.
    c.LeftPress(100, 40);
    EXPECT_EQ(NodesOf(c), (std::vector<int32_t>{0, 100, 255}));
    EXPECT_EQ(c.FPoints[100], 40);
    EXPECT_EQ(c.FPoints[50], 20);
    EXPECT_EQ(c.FPoints[101], 41) << "40 + 215 / 155 rounded";
    c.Move(120, 60);
    EXPECT_EQ(NodesOf(c), (std::vector<int32_t>{0, 120, 255}));
    EXPECT_EQ(c.FPoints[120], 60);
    // After the move the left segment runs from 0 to 60 over 120 points, so point 60 sits at 30.
    EXPECT_EQ(c.FPoints[60], 30);
    c.EndDrag();
    c.RightPress(116, 58); // just left of the node, near its value
    EXPECT_EQ(NodesOf(c), (std::vector<int32_t>{0, 255}));
    EXPECT_EQ(c.FPoints[120], 120) << "the straight line is back";
    c.RightPress(0, 0);
    c.RightPress(255, 255);
    EXPECT_EQ(NodesOf(c), (std::vector<int32_t>{0, 255})) << "the ends are never removed";
}

TEST(CurveEditing, DraggingKeepsTheCurveRising)
{
    const std::vector<int32_t> nodes{0, 64, 128, 192, 255};
    CurveEditing last = Straight(nodes);
    // Lowering the last node to 100 clamps nodes 128 and 192 down to 100. Point 96 is then halfway
    // along 64..100, giving 82.
    last.LeftPress(255, 255);
    last.Move(255, 100);
    EXPECT_EQ(NodeValues(last), (std::vector<int32_t>{0, 64, 100, 100, 100}))
        << "the last node lowers every earlier node above it";
    EXPECT_EQ(last.FPoints[96], 82);
    EXPECT_EQ(last.FPoints[200], 100);

    CurveEditing inner = Straight(nodes);
    inner.LeftPress(128, 128);
    // Each Move works on the state the previous one left. First, 30 is clamped up to the value of
    // node 64. Then 220 lifts node 192 from 192 to 220 while node 255 stays.
    inner.Move(128, 30);
    EXPECT_EQ(NodeValues(inner), (std::vector<int32_t>{0, 64, 64, 192, 255})) << "not below the node before";
    inner.Move(128, 220);
    EXPECT_EQ(NodeValues(inner), (std::vector<int32_t>{0, 64, 220, 220, 255})) << "nodes after it that lie below follow it up";

    CurveEditing sideways = Straight(nodes);
    sideways.LeftPress(128, 128);
    // A move onto a neighbour's position (64 here, 192 later) leaves the node where it was; 100
    // lies between the neighbours and is accepted.
    sideways.Move(64, 128);
    EXPECT_EQ(NodesOf(sideways), nodes) << "not onto the neighbour";
    sideways.Move(100, 128);
    EXPECT_EQ(NodesOf(sideways), (std::vector<int32_t>{0, 64, 100, 192, 255}));
    sideways.Move(192, 128);
    EXPECT_EQ(NodesOf(sideways)[2], 100);
    sideways.EndDrag();
    sideways.Move(150, 10);
    EXPECT_EQ(NodesOf(sideways)[2], 100) << "no drag after the button went up";
}

TEST(CurveEditing, SpeedCurveStaysPinnedFromTheLock)
{
    CurveEditing c = SpeedCurve(10);
    ASSERT_TRUE(c.IsShortCurve());
    // On the 64-point curve a node can be grabbed from 4 points away.
    EXPECT_EQ(c.Tolerance(), 4);
    const auto pinned = [&c] {
        for (int k = 9; k < 64; ++k)
            if (c.FPoints[static_cast<std::size_t>(k)] != 255)
                return testing::AssertionFailure() << "point " << k << " is " << c.FPoints[static_cast<std::size_t>(k)];
        return c.FPoints[0] == 0 ? testing::AssertionSuccess() : testing::AssertionFailure() << "point 0 moved";
    };
    EXPECT_EQ(c.FPoints[4], 113) << "a straight line from 0 at point 0 to 255 at point 9";
    ASSERT_TRUE(pinned());

    // A press at point 20 falls inside the pinned part; neither it nor the drags that follow
    // change the 255 plateau or point 0.
    c.LeftPress(20, 50);
    c.Move(20, 50);
    EXPECT_TRUE(pinned()) << "a node there stays at the top";
    c.Move(3, 40);
    EXPECT_TRUE(pinned()) << "also with the pointer back before the lock";
    c.EndDrag();

    c.LeftPress(0, 100);
    c.Move(0, 200);
    EXPECT_TRUE(pinned()) << "point 0 stays at 0";
    c.EndDrag();

    // Point 4 lies before the lock, so a node is added there at 200, and point 2 sits halfway
    // along 0..200.
    c.LeftPress(4, 200);
    EXPECT_EQ(c.FPoints[4], 200) << "a node added before the lock";
    EXPECT_EQ(c.FPoints[2], 100);
    c.Move(12, 100);
    EXPECT_EQ(c.Nodes()[1], 4) << "it cannot pass the first locked node";
    EXPECT_EQ(c.FPoints[4], 255) << "the pointer beyond the lock takes it to the top";
    c.EndDrag();
    EXPECT_TRUE(pinned());

    // Counting the nodes first lets the two right presses show that only the node at 4, outside
    // the lock, can be taken away.
    const std::size_t count = c.Nodes().size();
    c.RightPress(20, 255);
    EXPECT_EQ(c.Nodes().size(), count) << "locked nodes are never removed";
    c.RightPress(4, 255);
    EXPECT_EQ(c.Nodes().size(), count - 1);
}

TEST(CurveEditing, ResetMakesTheStartingCurve)
{
    CurveEditing wide = Straight({0, 30, 255});
    wide.FPoints.fill(7);
    // Reset ignores the nodes and points it finds. With no lock set on this wide curve, it
    // restores nodes 0 and 255 and the identity line.
    wide.Reset();
    EXPECT_EQ(NodesOf(wide), (std::vector<int32_t>{0, 255}));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(wide.FPoints[static_cast<std::size_t>(i)], i);

    CurveEditing ten = SpeedCurve(10);
    // Lock 10 pins points 9 to 63, and each of them is kept as a node.
    EXPECT_EQ(ten.Nodes().size(), 56u) << "0 and every point from 9 to 63";
    EXPECT_EQ(ten.Nodes()[1], 9);

    CurveEditing one = SpeedCurve(1);
    // Lock 1 keeps point 0 at 0 but pins every point from 1 on, so all 64 points are nodes.
    EXPECT_EQ(one.Nodes().size(), 64u);
    EXPECT_EQ(one.FPoints[0], 0);
    EXPECT_EQ(one.FPoints[1], 255);

    CurveEditing open = SpeedCurve(64);
    // Lock 64 pins nothing short of the end, leaving two nodes and a straight line: point 31 = 255
    // × 31 / 63 ≈ 125.48, which becomes 125.
    EXPECT_EQ(NodesOf(open), (std::vector<int32_t>{0, 63}));
    EXPECT_EQ(open.FPoints[31], 125);
}

TEST(CurveEditing, TipTexts)
{
    CurveEditing wide;
    // Wide tips show X as (x + 1) / 256 in percent, so 127 gives 50%, and Y the same way, so 255
    // gives 100%. The true flag gives the three-space gap.
    EXPECT_EQ(wide.TipText(127, 255, false), QStringLiteral("X: 50%    Y: 100%"));
    EXPECT_EQ(wide.TipText(0, 0, true), QStringLiteral("X: 0%   Y: 0%"));
    CurveEditing speed = SpeedCurve(64);
    // With FYScale 15.625 and FYOffset 1000, Y = 1000 + (v + 1) × 15.625, shown rounded; X shows
    // point 9 as 10.
    EXPECT_EQ(speed.TipText(9, 127, false), QStringLiteral("X: 10    Y: 3000"));
    EXPECT_EQ(speed.TipText(9, 128, true), QStringLiteral("X: 10   Y: 3016")) << "3015.625";
}

} // namespace

/*
 * Edits a curve of kCurvePoints values through its nodes. Presses and drags set node values under
 * ApplyValueRules, and InterpolateRising then refills the points between nodes. In a short curve
 * the first point is held at 0, the last node at kTop, and points from the lock on are held at the
 * top. Construction sets only the two end nodes.
 */
#include "pages/curve_editing.h"

#include "core/numbers.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kTop = 255;
constexpr int kNoLimit = std::numeric_limits<int>::max();

} // namespace

CurveEditing::CurveEditing()
{
    FNodes[0] = 0;
    FNodes[1] = kCurvePoints - 1;
}

int CurveEditing::Lock() const
{
    // Clamps FLockIndex into 1 to kShortCurvePoints. Lock() - 1 is then a zero-based point index,
    // so lock 1 pins from point 0.
    return std::clamp(FLockIndex, 1, static_cast<int32_t>(kShortCurvePoints));
}

void CurveEditing::InterpolateCurve()
{
    InterpolateRising(FPoints, Nodes());
}

bool CurveEditing::ApplyValueRules(int g, int& v, int q)
{
    const bool shortCurve = IsShortCurve();
    // g and q are point indices, while FDragNode is a node index.
    const int pinned = Lock() - 1;
    // Points from the lock on stay at the top: the pointer there, or a held
    // node there, sets nothing below the top.
    const bool locked = shortCurve && (q >= pinned || g >= pinned);
    const int count = NodeCount();
    const auto value = [this](int j) -> int32_t& { return FPoints[static_cast<std::size_t>(NodeAt(j))]; };
    if (g == 0) {
        if (shortCurve)
            v = 0;
    } else if (g == LastNode()) {
        if (shortCurve)
            v = kTop;
        for (int j = 1; j < count - 1; ++j)
            value(j) = std::min(value(j), v);
    } else if (locked) {
        v = kTop;
    } else if (FDragNode > 0) {
        // A dragged inner node cannot go below the node before it.
        v = std::max(v, value(FDragNode - 1));
    }
    // A locked point returns false, so LeftPress writes nothing; Move still writes the kTop set
    // above.
    if (locked)
        return false;
    // Nodes after the dragged one are raised to at least its value: with nodes at 10, 50 and 80,
    // dragging the second to 90 lifts the third to 90.
    for (int j = FDragNode + 1; j < count; ++j)
        value(j) = std::max(value(j), v);
    return true;
}

void CurveEditing::LeftPress(int c, int v)
{
    const int j = PressNode(FPoints, c, v, Tolerance());
    // The column is written only when a node was found and the rules allow it; interpolation runs
    // either way.
    if (j >= 0 && ApplyValueRules(NodeAt(j), v, c))
        FPoints[static_cast<std::size_t>(std::clamp(c, 0, kCurvePoints - 1))] = v;
    InterpolateCurve();
}

void CurveEditing::RightPress(int c, int v)
{
    // In a speed curve, and in a found curve with more nodes than clicks
    // make, only nodes before the lock may go.
    const bool restricted = IsShortCurve() || NodeCount() > kFoundNodesMost;
    // Example: in a short curve with lock 5, only nodes before point 4 may go. A found curve uses
    // the unclamped FLockIndex.
    const int limit = restricted ? (IsShortCurve() ? Lock() : FLockIndex) - 1 : kNoLimit;
    RemoveNode(NearInnerNode(FPoints, c, v, Tolerance(), limit));
    InterpolateCurve();
}

void CurveEditing::Move(int q, int v)
{
    const int g = DragHeldNode(q, kCurvePoints);
    // With no held node, a move changes nothing and skips interpolation.
    if (g < 0)
        return;
    ApplyValueRules(g, v, q);
    FPoints[static_cast<std::size_t>(g)] = v;
    InterpolateCurve();
}

void CurveEditing::Reset()
{
    if (!IsShortCurve()) {
        // The non-short reset is the identity curve with one node at each end; every point is
        // already set, so no interpolation is needed.
        for (int i = 0; i < kCurvePoints; ++i)
            FPoints[static_cast<std::size_t>(i)] = i;
        SetNodes(std::array<int32_t, 2>{0, kCurvePoints - 1});
        return;
    }
    const int pinned = Lock() - 1;
    std::array<int32_t, kMostCurveNodes> nodes{};
    int count = 0;
    FPoints[0] = 0;
    // Point 0 is added here only when the loop below will not add it. Example: lock 4 gives nodes
    // 0, 3, 4 and so on, with points from 3 at kTop.
    if (pinned > 0)
        nodes[static_cast<std::size_t>(count++)] = 0;
    for (int i = pinned; i < kShortCurvePoints; ++i) {
        if (i > 0)
            FPoints[static_cast<std::size_t>(i)] = kTop;
        nodes[static_cast<std::size_t>(count++)] = i;
    }
    SetNodes(std::span<const int32_t>(nodes.data(), static_cast<std::size_t>(count)));
    InterpolateCurve();
}

QString CurveEditing::TipText(int point, int value, bool moving) const
{
    const QString gap = moving ? QStringLiteral("   Y: ") : QStringLiteral("    Y: ");
    if (!IsShortCurve())
        return QStringLiteral("X: ") + QString::number((point + 1) * 100 / 256) + u'%' + gap
            + QString::number((value + 1) * 100 / 256) + u'%';
    // A short curve shows a 1-based X and a Y of (value + 1) * FYScale + FYOffset with no
    // decimals.
    const double y = (value + 1) * static_cast<double>(FYScale) + static_cast<double>(FYOffset);
    return QStringLiteral("X: ") + QString::number(point + 1) + gap + esc::FormatFixed(y, 0);
}

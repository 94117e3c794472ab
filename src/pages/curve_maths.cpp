/*
 * Straight-line arithmetic for the curve editors: a point on the line between two nodes, refilling
 * a curve between neighbouring nodes with that line, turning a stored curve back into nodes, and
 * mapping pointer coordinates on the plot to a point and a value clamped to the plot's ends.
 */
#include "pages/curve_maths.h"

#include "core/numbers.h"

#include <cmath>
#include <cstdlib>

double LinePoint(int a, double va, int b, double vb, int i)
{
    // Narrowing the slope to float matters: for (0,0)-(10,7) it falls just under 0.7, so point 5
    // lands just under 3.5 and rounds to 3.
    const float slope = static_cast<float>((vb - va) / static_cast<double>(b - a));
    return esc::RoundHalfEven(va + static_cast<double>(i - a) * static_cast<double>(slope));
}

int32_t LineValue(int a, int32_t va, int b, int32_t vb, int i)
{
    return static_cast<int32_t>(LinePoint(a, va, b, vb, i));
}

namespace {

// Fills the points strictly between nodes a and b; a pair that does not lie
// inside the curve in ascending order is passed over.
void FillBetween(std::span<int32_t> points, int a, int b)
{
    const int size = static_cast<int>(points.size());
    if (a < 0 || b >= size || a >= b)
        return;
    const int32_t va = points[static_cast<std::size_t>(a)];
    const int32_t vb = points[static_cast<std::size_t>(b)];
    for (int i = a + 1; i < b; ++i)
        points[static_cast<std::size_t>(i)] = va == vb ? vb : LineValue(a, va, b, vb, i);
}

bool InCurve(std::span<const int32_t> points, int point) { return point >= 0 && point < static_cast<int>(points.size()); }

// Whether point v can follow node o in a found curve.
bool Follows(std::span<const int32_t, kCurvePoints> points, int o, int v)
{
    const int32_t vo = points[static_cast<std::size_t>(o)];
    const int32_t vv = points[static_cast<std::size_t>(v)];
    // A point with the node's value follows it whatever lies between; otherwise a neighbouring
    // point never follows, and a farther one only when every point between sits on the line.
    if (vv == vo)
        return true;
    if (v == o + 1)
        return false;
    for (int i = o + 1; i < v; ++i)
        if (points[static_cast<std::size_t>(i)] != LineValue(o, vo, v, vv, i))
            return false;
    return true;
}

} // namespace

void InterpolateRising(std::span<int32_t> points, std::span<const int32_t> nodes)
{
    for (std::size_t j = 0; j + 1 < nodes.size(); ++j) {
        const int a = nodes[j];
        const int b = nodes[j + 1];
        if (!InCurve(points, a) || !InCurve(points, b))
            continue;
        int32_t& vb = points[static_cast<std::size_t>(b)];
        // A raised node serves as a for the next pair, so the raise carries on to any later node
        // lying below it.
        vb = std::max(vb, points[static_cast<std::size_t>(a)]);
        FillBetween(points, a, b);
    }
}

void InterpolateFree(std::span<int32_t> points, std::span<const int32_t> nodes)
{
    for (std::size_t j = 0; j + 1 < nodes.size(); ++j)
        FillBetween(points, nodes[j], nodes[j + 1]);
}

int FindByteCurveNodes(std::span<const int32_t, kCurvePoints> points, std::span<int32_t, kMostCurveNodes> nodes)
{
    constexpr int kLast = kCurvePoints - 1;
    nodes[0] = 0;
    int count = 1;
    int o = 0;
    // Scanning from the far end takes the farthest follower first; count - 1 is the number of
    // nodes found after point 0.
    while (o != kLast && count - 1 < kFoundNodesMost) {
        int next = -1;
        for (int v = kLast; v > o; --v) {
            if (Follows(points, o, v)) {
                next = v;
                break;
            }
        }
        if (next < 0)
            break;
        nodes[static_cast<std::size_t>(count++)] = next;
        o = next;
    }
    if (count == 1) {
        nodes[1] = kLast;
        return 2;
    }
    // This entry is already 255 when the search reached the end; otherwise 255 replaces the node
    // found last, where the cap or a point without a follower stopped the search.
    nodes[static_cast<std::size_t>(count - 1)] = kLast;
    return count;
}

int FindFrequencyNodes(std::span<const int32_t, kShortCurvePoints> points, float bend,
                       std::span<int32_t, kMostCurveNodes> nodes)
{
    int count = 0;
    nodes[static_cast<std::size_t>(count++)] = 0;
    for (int k = 1; k < kShortCurvePoints - 1; ++k) {
        // The differences are taken in 64 bits, so they cannot overflow. With bend 5, points 10,
        // 20, 20 give d1 = 10 and d2 = 0: no turn, but a change of 10, so k becomes a node.
        const int64_t d1 = int64_t{points[static_cast<std::size_t>(k)]} - points[static_cast<std::size_t>(k - 1)];
        const int64_t d2 = int64_t{points[static_cast<std::size_t>(k + 1)]} - points[static_cast<std::size_t>(k)];
        const bool turns = (d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0);
        if (turns || static_cast<double>(std::llabs(d1 - d2)) >= static_cast<double>(bend))
            nodes[static_cast<std::size_t>(count++)] = k;
    }
    nodes[static_cast<std::size_t>(count++)] = kShortCurvePoints - 1;
    return count;
}

int PlotPointAt(double x, bool shortCurve)
{
    // Halving and subtracting 8 inverts x = 16 + 2i: x = 100 gives point 42, or 10 on a 64-point
    // curve.
    const double p = std::nearbyint(x / 2.0);
    int point = 0;
    if (p < 8)
        point = 0;
    else if (p > 262)
        point = 255;
    else
        point = static_cast<int>(p) - 8;
    return shortCurve ? point / 4 : point;
}

namespace {

int ValueAt(double y, int height, int lowest)
{
    // The value is counted up from the bottom of the plot: on a plot 286 high, y = 100 gives 186
    // and value 170.
    const double v = std::trunc(height - y);
    if (v < 16 + lowest)
        return lowest;
    if (v > 270)
        return 255;
    return static_cast<int>(v) - 16;
}

} // namespace

int CurveValueAt(double y, int height) { return ValueAt(y, height, 0); }

int FrequencyValueAt(double y, int height) { return ValueAt(y, height, 8); }

#pragma once

#include <cstdint>
#include <span>

// The arithmetic the curve editors share: straight lines between nodes,
// refilling a curve from its nodes, finding nodes again in a stored curve,
// and where a pointer on the plot lands.

inline constexpr int kCurvePoints = 256;      // points of a byte curve
inline constexpr int kShortCurvePoints = 64;  // points of a speed or frequency curve
inline constexpr int kMostCurveNodes = 64;    // room for nodes in every curve
inline constexpr int kFoundNodesMost = 16;    // nodes found again in a byte curve, besides point 0

// The value at point i on the straight line from point a (value va) to
// point b (value vb). The slope is kept in single precision, as the devices'
// own editor did, so results match curves made there: the line (0,0)-(10,7)
// gives 3 at point 5, not 4.
int32_t LineValue(int a, int32_t va, int b, int32_t vb, int i);
// The same for values that need not be whole numbers; the result is whole.
double LinePoint(int a, double va, int b, double vb, int i);

// Refills the points between neighbouring nodes with straight lines. The
// rising form first raises a node that lies below the one before it, so the
// curve never falls; the free form leaves every node where it is.
void InterpolateRising(std::span<int32_t> points, std::span<const int32_t> nodes);
void InterpolateFree(std::span<int32_t> points, std::span<const int32_t> nodes);

// The nodes of a stored 256-point curve, found again greedily from point 0:
// each node is followed by the farthest point that either holds the same
// value or has every point between on the straight line to it. At most 16
// nodes are found after point 0; the list always ends with 255. Returns the
// node count.
int FindByteCurveNodes(std::span<const int32_t, kCurvePoints> points, std::span<int32_t, kMostCurveNodes> nodes);

// The nodes of a 64-point frequency curve: its ends and every point where
// the curve turns or its steepness changes by at least `bend`. Returns the
// node count.
int FindFrequencyNodes(std::span<const int32_t, kShortCurvePoints> points, float bend,
                       std::span<int32_t, kMostCurveNodes> nodes);

// The plot of a curve editor: point i of a curve is drawn at
// x = 16 + i x step, y = 271 - value.
inline constexpr int kPlotWidth = 544;
inline constexpr int kPlotHeight = 286;

// The point under a pointer at x: 0 to 255, or 0 to 63 on a 64-point curve.
int PlotPointAt(double x, bool shortCurve);
// The value under a pointer at y on a plot `height` high: 0 to 255 in the
// curve editor; the frequency editor's lowest value is 8.
int CurveValueAt(double y, int height);
int FrequencyValueAt(double y, int height);

#pragma once

#include "pages/node_editing.h"

#include <QString>
#include <array>
#include <cstdint>

// The curve editor's curve: 256 points on percent axes, or 64 points of a
// speed curve whose points from the lock index - 1 on are pinned to the top.
// The curve never falls from node to node, and the points between nodes lie
// on the straight line between them.
class CurveEditing : public NodeEditing {
public:
    CurveEditing();

    // Values 0 to 255 (a loaded speed curve may hold more); a 64-point curve
    // uses the first 64.
    std::array<int32_t, kCurvePoints> FPoints{};
    // Lock index of a 64-point curve, 0 for a 256-point curve.
    int32_t FLockIndex = 0;

    // A curve is a 64-point curve exactly when its last node is 63.
    bool IsShortCurve() const { return LastNode() == kShortCurvePoints - 1; }
    // How near a click must come to an inner node to take it.
    int Tolerance() const { return IsShortCurve() ? 4 : 8; }
    int PointAt(double x) const { return PlotPointAt(x, IsShortCurve()); }
    static int ValueAt(double y, int height) { return CurveValueAt(y, height); }

    // Mouse actions at point c (or q) and value v. A left press grabs the
    // node there, adds one, or takes an inner node just right of the
    // pointer; a right press removes such an inner node; a move drags the
    // held node. Each refills the curve from its nodes.
    void LeftPress(int c, int v);
    void RightPress(int c, int v);
    void Move(int q, int v);
    void InterpolateCurve();
    // btnInit: a straight line from bottom to top (up to the lock).
    void Reset();

    // The tip beside the pointer: after a click, or while moving.
    QString TipText(int point, int value, bool moving) const;

private:
    // Applies the value rules for the held node at point g with the pointer
    // at q; false when the pointed point is to be left alone.
    bool ApplyValueRules(int g, int& v, int q);
    // The lock index as the pinning rules use it, 1 to 64.
    int Lock() const;
};

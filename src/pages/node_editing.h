#pragma once

#include "pages/curve_maths.h"

#include <array>
#include <cstdint>
#include <span>

// What both curve editors do with their nodes: grab one under the pointer or
// add one there, find an inner node near the pointer, remove one, and move
// the held one sideways between its neighbours.
class NodeEditing {
public:
    // Point indexes of the nodes, ascending; the first is 0, the last the
    // curve's last point.
    std::array<int32_t, kMostCurveNodes> FNodes{};
    int32_t FNodeCount = 2;
    float FXStep = 2.0f;  // horizontal pixels a point
    float FYScale = 1.0f; // device units an editor unit
    float FYOffset = 0.0f; // device value of editor unit 0
    int32_t FMaxNodes = 16; // the most nodes clicks may create
    bool FDragging = false;
    int32_t FDragNode = 0;  // index in FNodes of the held node

    std::span<const int32_t> Nodes() const { return {FNodes.data(), static_cast<std::size_t>(NodeCount())}; }
    int LastNode() const { return FNodes[static_cast<std::size_t>(NodeCount() - 1)]; }
    // A drag ends with the button going up and when the pointer enters or
    // leaves the plot.
    void EndDrag() { FDragging = false; }
    // Sets the nodes; the list is cut to the room there is.
    void SetNodes(std::span<const int32_t> nodes);

protected:
    // The node count kept within the list, at least 1.
    int NodeCount() const;
    int32_t NodeAt(int j) const { return FNodes[static_cast<std::size_t>(j)]; }
    // The node at point c, or a new one inserted there when the count allows;
    // its index, or -1 when there is none.
    int GrabOrAdd(int c);
    // The first inner node at c, or just right of c (by less than t) with a
    // value within t of v; nodes at or beyond `limit` are not looked at.
    // Its index, or -1.
    int NearInnerNode(std::span<const int32_t> points, int c, int v, int t, int limit) const;
    // A left press at point c, value v: grabs the node there or adds one, or
    // else takes an inner node near the pointer, and holds it. Returns its
    // index, or -1 when none was taken.
    int PressNode(std::span<const int32_t> points, int c, int v, int t);
    void RemoveNode(int j);
    // While a node is held: it moves to q when q lies strictly between its
    // neighbours (the ends never move sideways). Returns the point it is
    // then at, or -1 when no node of a curve of `points` points is held.
    int DragHeldNode(int q, int points);
};

/*
 * Keeps a curve's nodes as ascending point indexes and edits them for pointer events. A press
 * grabs the node at the point, inserts one there or takes a nearby inner node, and marks it held.
 * A drag moves the held node, and removal shifts later nodes down while keeping the held index on
 * the same node. Every read goes through NodeCount, which clamps the stored count.
 */
#include "pages/node_editing.h"

#include <algorithm>
#include <limits>

void NodeEditing::SetNodes(std::span<const int32_t> nodes)
{
    const std::size_t count = std::min(nodes.size(), FNodes.size());
    std::copy_n(nodes.begin(), count, FNodes.begin());
    FNodeCount = static_cast<int32_t>(count);
    FDragging = false;
}

int NodeEditing::NodeCount() const
{
    // A stored count of 0 still reads as one node, so reads of index count - 1 stay inside the
    // array.
    return std::clamp(FNodeCount, 1, static_cast<int32_t>(kMostCurveNodes));
}

int NodeEditing::GrabOrAdd(int c)
{
    const int count = NodeCount();
    for (int j = 0; j < count; ++j) {
        if (NodeAt(j) == c)
            return j;
        // The first node past c marks where c belongs. With nodes 0, 10, 20 and c = 15, node 20
        // moves to index 3 and 15 takes index 2. A c past the last node returns -1.
        if (NodeAt(j) > c) {
            if (count >= FMaxNodes || count >= kMostCurveNodes)
                return -1;
            std::copy_backward(FNodes.begin() + j, FNodes.begin() + count, FNodes.begin() + count + 1);
            FNodes[static_cast<std::size_t>(j)] = c;
            FNodeCount = count + 1;
            return j;
        }
    }
    return -1;
}

int NodeEditing::NearInnerNode(std::span<const int32_t> points, int c, int v, int t, int limit) const
{
    const int count = NodeCount();
    for (int j = 1; j < count - 1; ++j) {
        const int node = NodeAt(j);
        if (node >= limit || node < 0 || node >= static_cast<int>(points.size()))
            continue;
        const int32_t value = points[static_cast<std::size_t>(node)];
        if (node == c || (c < node && node < c + t && value > v - t && value < v + t))
            return j;
    }
    return -1;
}

int NodeEditing::PressNode(std::span<const int32_t> points, int c, int v, int t)
{
    int j = GrabOrAdd(c);
    if (j < 0)
        j = NearInnerNode(points, c, v, t, std::numeric_limits<int>::max());
    if (j >= 0) {
        FDragging = true;
        FDragNode = j;
    }
    return j;
}

void NodeEditing::RemoveNode(int j)
{
    const int count = NodeCount();
    // The first and last nodes are never removed.
    if (j <= 0 || j >= count - 1)
        return;
    std::copy(FNodes.begin() + j + 1, FNodes.begin() + count, FNodes.begin() + j);
    FNodeCount = count - 1;
    // A node held by the other button stays held, wherever it now sits.
    if (FDragging && FDragNode == j)
        FDragging = false;
    else if (FDragNode > j)
        --FDragNode;
}

int NodeEditing::DragHeldNode(int q, int points)
{
    const int j = FDragNode;
    if (!FDragging || j < 0 || j >= NodeCount())
        return -1;
    // Ends fall through unchanged, and a refused q leaves the node where it was.
    if (j > 0 && j < NodeCount() - 1 && NodeAt(j - 1) < q && q < NodeAt(j + 1))
        FNodes[static_cast<std::size_t>(j)] = q;
    const int g = NodeAt(j);
    return g >= 0 && g < points ? g : -1;
}

#pragma once

#include "pages/node_editing.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// The frequency editor's curve: a frequency for each of 64 equal steps of
// the throttle. Unlike the curve editor's it need not rise: nodes take any
// value from 8 to 255 and are joined by straight lines.
class FrequencyEditing : public NodeEditing {
public:
    FrequencyEditing();

    // Editor units 0 to 256 (the mouse gives 8 to 255).
    std::array<int32_t, kShortCurvePoints> FPoints{};

    static constexpr int kTolerance = 4;
    static int PointAt(double x) { return PlotPointAt(x, true); }
    static int ValueAt(double y, int height) { return FrequencyValueAt(y, height); }

    // Mouse actions at point c (or q) and value v, as in the curve editor
    // but without raising or lowering any other node.
    void LeftPress(int c, int v);
    void RightPress(int c, int v);
    void Move(int q, int v);
    // Refills the points between the nodes.
    void InterpolateNodes();
    // btnInit: every point at the lowest frequency, nodes at the ends.
    void Reset();
    // A flat curve at preset `entry` (none: the lowest).
    void SelectPreset(int entry);

    QString TipText(int point, int value) const;

    // The preset entries for the brake range (top label "16k") or the drive
    // range.
    static QStringList Presets(bool brakeRange);

private:
    void Flat(int32_t value);
};

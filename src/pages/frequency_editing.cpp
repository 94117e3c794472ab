/*
 * The frequency editor's mouse actions each change the node list through the NodeEditing helpers,
 * set the chosen point's value, and refill the curve with InterpolateFree, so no node is raised to
 * keep the curve rising. Reset and the presets replace everything with a flat curve.
 */
#include "pages/frequency_editing.h"

#include "core/numbers.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kNoLimit = std::numeric_limits<int>::max();
constexpr int32_t kLowest = 8;
// Editor units of the presets; in the brake range each is exactly the
// frequency its entry names.
constexpr std::array<int32_t, 10> kPresetValues = {8, 16, 32, 64, 96, 128, 160, 192, 224, 256};

} // namespace

FrequencyEditing::FrequencyEditing()
{
    FNodes[0] = 0;
    FNodes[1] = kShortCurvePoints - 1;
    FMaxNodes = kMostCurveNodes;
}

void FrequencyEditing::InterpolateNodes()
{
    InterpolateFree(FPoints, Nodes());
}

void FrequencyEditing::LeftPress(int c, int v)
{
    // The value is written only when PressNode gives a non-negative result and c is one of the 64
    // points.
    if (PressNode(FPoints, c, v, kTolerance) >= 0 && c >= 0 && c < kShortCurvePoints)
        FPoints[static_cast<std::size_t>(c)] = v;
    InterpolateNodes();
}

void FrequencyEditing::RightPress(int c, int v)
{
    RemoveNode(NearInnerNode(FPoints, c, v, kTolerance, kNoLimit));
    InterpolateNodes();
}

void FrequencyEditing::Move(int q, int v)
{
    const int g = DragHeldNode(q, kShortCurvePoints);
    // Without a held node the curve stays untouched.
    if (g < 0)
        return;
    FPoints[static_cast<std::size_t>(g)] = v;
    InterpolateNodes();
}

void FrequencyEditing::Flat(int32_t value)
{
    FPoints.fill(value);
    SetNodes(std::array<int32_t, 2>{0, kShortCurvePoints - 1});
}

void FrequencyEditing::Reset() { Flat(kLowest); }

void FrequencyEditing::SelectPreset(int entry)
{
    const bool known = entry >= 0 && entry < static_cast<int>(kPresetValues.size());
    // An unknown entry falls back to entry 0, value 8, the same flat curve that Reset makes.
    Flat(kPresetValues[known ? static_cast<std::size_t>(entry) : 0]);
}

QString FrequencyEditing::TipText(int point, int value) const
{
    const double khz = ((value + 1) * static_cast<double>(FYScale) + static_cast<double>(FYOffset)) / 2;
    // The X percent uses whole numbers: point 0 shows 1%, point 31 shows 50% and point 63 shows
    // 100%.
    return QStringLiteral("X: ") + QString::number((point + 1) * 100 / 64) + QStringLiteral("%   Y: ")
        + esc::FormatFixed(khz, 0) + u'k';
}

QStringList FrequencyEditing::Presets(bool brakeRange)
{
    if (brakeRange)
        return {"0.5k", "1k", "2k", "4k", "6k", "8k", "10k", "12k", "14k", "16k"};
    return {"1k", "2k", "4k", "8k", "12k", "16k", "20k", "24k", "28k", "32k"};
}

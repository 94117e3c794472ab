/*
 * Keeps one value per bar of a bar-table editor and enforces the order rule on every change.
 * SetValue normalises a value: NaN becomes the minimum, it is rounded to the bar's step counted
 * from the minimum, and it is clamped to the range. Only an actual change runs AdjustTrackChange.
 * That pass keeps the row non-decreasing, fills a straight line from the last bar set when the
 * linear option is on, and then renews every label from its hint. SetQuiet writes a value without
 * running the rule, and the rule itself uses it.
 */
#include "pages/bar_table.h"

#include "pages/curve_maths.h"

#include <algorithm>
#include <cmath>

namespace {

// What a value label shows until the first change renews every label.
const QString kLabelBeforeChange = QStringLiteral("15000");

} // namespace

QString BarTable::ValueText(double value)
{
    // Up to 15 significant digits, so 0.1 shows as "0.1".
    return QString::number(value, 'g', 15);
}

void BarTable::BuildTrackBars(int count, double min, double max)
{
    // A negative count builds no bars.
    FBarCount = std::max(count, 0);
    FMin = min;
    FMax = max;
    FLastBar = kNoBar;
    Bar bar;
    bar.value = min;
    bar.hint = ValueText(min);
    bar.label = kLabelBeforeChange;
    // Every bar starts equal, and no label changes from the placeholder until the first real
    // change.
    FBars.assign(static_cast<std::size_t>(FBarCount), bar);
}

double BarTable::Normalised(const Bar& bar, double value) const
{
    // NaN becomes FMin. Infinities skip the rounding and are clamped to the range.
    double v = std::isnan(value) ? FMin : value;
    if (bar.step > 0 && std::isfinite(v))
        v = FMin + std::nearbyint((v - FMin) / bar.step) * bar.step;
    // The upper bound is at least FMin, so a reversed range collapses every value to FMin.
    return std::clamp(v, FMin, std::max(FMin, FMax));
}

void BarTable::SetValue(int k, double value)
{
    if (!Has(k))
        return;
    Bar& bar = FBars[static_cast<std::size_t>(k)];
    const double v = Normalised(bar, value);
    // An unchanged value runs no rule and leaves the labels as they are.
    if (v == bar.value)
        return;
    bar.value = v;
    AdjustTrackChange(k);
}

void BarTable::SetStep(int k, double step)
{
    if (!Has(k))
        return;
    FBars[static_cast<std::size_t>(k)].step = step;
    // The current value goes through SetValue again so it is rounded to the new step; the rule
    // runs only if rounding changes it.
    SetValue(k, Value(k));
}

void BarTable::SetHint(int k, const QString& hint)
{
    if (Has(k))
        FBars[static_cast<std::size_t>(k)].hint = hint;
}

void BarTable::CheckBox1Click(bool ticked)
{
    FLinear = ticked;
    // Forgetting the last bar means the first set after a toggle draws no line.
    FLastBar = kNoBar;
}

// These getters return 0 or an empty string for an index outside the row.
double BarTable::Value(int k) const { return Has(k) ? FBars[static_cast<std::size_t>(k)].value : 0; }

double BarTable::Step(int k) const { return Has(k) ? FBars[static_cast<std::size_t>(k)].step : 0; }

QString BarTable::Hint(int k) const { return Has(k) ? FBars[static_cast<std::size_t>(k)].hint : QString(); }

QString BarTable::ValueLabel(int k) const { return Has(k) ? FBars[static_cast<std::size_t>(k)].label : QString(); }

std::vector<double> BarTable::Values() const
{
    std::vector<double> values(FBars.size());
    std::transform(FBars.begin(), FBars.end(), values.begin(), [](const Bar& bar) { return bar.value; });
    return values;
}

void BarTable::SetQuiet(int k, double value)
{
    // There is no range check here, so k must be a valid index.
    Bar& bar = FBars[static_cast<std::size_t>(k)];
    bar.value = Normalised(bar, value);
    bar.hint = ValueText(bar.value);
}

void BarTable::AdjustTrackChange(int k)
{
    // Never below the bar on the left.
    if (k > 0 && Value(k) < Value(k - 1))
        SetQuiet(k, Value(k - 1));
    // A straight line from the bar set before.
    if (FLinear && FLastBar != kNoBar && FLastBar != k && Has(FLastBar)) {
        const int m = std::min(FLastBar, k);
        const int n = std::max(FLastBar, k);
        const double vm = Value(m);
        const double vn = Value(n);
        // Only the bars strictly between the two get new values, each normalised to its own step.
        for (int i = m + 1; i < n; ++i)
            SetQuiet(i, LinePoint(m, vm, n, vn, i));
    }
    // The bar is remembered only while the option is on.
    if (FLinear)
        FLastBar = k;
    // Bars on the right that lie below follow it up.
    for (int i = k + 1; i < FBarCount && Value(i) < Value(k); ++i)
        SetQuiet(i, Value(k));
    Bar& bar = FBars[static_cast<std::size_t>(k)];
    bar.hint = ValueText(bar.value);
    FLastValueText = bar.hint;
    // All labels are renewed, including the bars that did not change.
    for (Bar& each : FBars)
        each.label = each.hint;
}

#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The bar-table editor's row of bars: one value a table entry, kept
// non-decreasing from left to right. Each bar takes a value as a track bar
// does (rounded to its step counted from the bottom of the range, kept
// within the range) and only a value that changes runs the change rule.
class BarTable {
public:
    static constexpr int32_t kNoBar = 256;

    int32_t FBarCount = 0;
    // The last bar changed while the straight-line option is on; kNoBar: none.
    int32_t FLastBar = kNoBar;

    // Builds `count` bars over min to max, each at min with step 1; building
    // runs no change rule.
    void BuildTrackBars(int count, double min, double max);

    // A value set on bar k, by the user or on loading.
    void SetValue(int k, double value);
    // A new step rounds the bar's value again, as a set does.
    void SetStep(int k, double step);
    void SetHint(int k, const QString& hint);
    // CheckBox1: the straight line between the last two bars set.
    void CheckBox1Click(bool ticked);

    double Min() const { return FMin; }
    double Max() const { return FMax; }
    bool Linear() const { return FLinear; }
    double Value(int k) const;
    double Step(int k) const;
    QString Hint(int k) const;
    // The text of value label "lbl" + k.
    QString ValueLabel(int k) const;
    // The value of the bar last changed (Label65).
    const QString& LastValueText() const { return FLastValueText; }
    std::vector<double> Values() const;

    // A value as bars show it in their hints.
    static QString ValueText(double value);

private:
    struct Bar {
        double value = 0;
        double step = 1;
        QString hint;
        QString label;
    };
    bool Has(int k) const { return k >= 0 && k < static_cast<int>(FBars.size()); }
    double Normalised(const Bar& bar, double value) const;
    // Sets a value without running the change rule; the hint follows.
    void SetQuiet(int k, double value);
    void AdjustTrackChange(int k);

    std::vector<Bar> FBars;
    double FMin = 0;
    double FMax = 0;
    bool FLinear = false;
    QString FLastValueText;
};

#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

// A row of vertical bars, one a table entry, painted side by side: each
// column shows its value label turned upright at the top, the bar in the
// middle (bottom of the range at the bottom) and its number (from 1) below.
// A press or drag with the left button on a column sets that bar to the
// value under the pointer; the column pressed stays the one dragged.
class BarStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 20;
    static constexpr int kLabelBand = 32;  // the value labels above the bars
    static constexpr int kNumberBand = 18; // the numbers below

    explicit BarStrip(QWidget* parent = nullptr);

    // Sets the number of bars and their range; the strip is as wide as its
    // columns.
    void SetBars(int count, double min, double max);
    // What the bars show: their values and the texts of their value labels.
    void SetValues(std::vector<double> values, QStringList labels);

    int Count() const { return FCount; }
    // Where a pointer on bar k shows `value`, and back.
    QPoint PositionOf(int bar, double value) const;
    int BarAt(double x) const;
    double ValueAt(double y) const;

signals:
    void BarChanged(int bar, double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int TrackTop() const { return kLabelBand + 4; }
    int TrackBottom() const { return height() - kNumberBand - 4; }
    double YOf(double value) const;

    int FCount = 0;
    double FMin = 0;
    double FMax = 0;
    std::vector<double> FValues;
    QStringList FLabels;
    int FDragBar = -1;
};

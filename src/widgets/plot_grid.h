#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <span>

class QPainter;

// The plot of the curve editors: a fixed 544 x 286 surface with a light
// grid that reports the pointer in its own coordinates and lets its owner
// paint the curve over the grid.
class PlotGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 544;
    static constexpr int kHeight = 286;

    explicit PlotGrid(QWidget* parent = nullptr);

    // Grid lines dividing the curve area into columns x rows.
    void SetGrid(int columns, int rows);

signals:
    void MouseDown(Qt::MouseButton button, QPointF at);
    void MouseMove(QPointF at);
    void MouseUp(QPointF at);
    void MouseEnter();
    void MouseLeave();
    // Emitted while painting, after the grid; the painter is clipped to the widget.
    void Paint(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int FColumns = 8;
    int FRows = 8;
};

// What a curve editor paints on its plot: the axes, the curve as an open
// line through points 0 to `last` (point i at x = 16 + i x step,
// y = 271 - value) and a
// small mark on each node, in the colour `markColour` gives for its point.
// The curve and its marks are clipped to the curve area (x 16 to 528, y 15
// to 271) and the width of a stroke around it.
struct CurvePicture {
    std::span<const int32_t> points;
    int last = 0;
    float xStep = 2.0f;
    std::span<const int32_t> nodes;
    std::function<QColor(int32_t node)> markColour;
};
void PaintCurve(QPainter& painter, const CurvePicture& picture);

// The colours of the plots.
inline constexpr const char* kAxisColour = "#FF000000";
inline constexpr const char* kCurveColour = "#FFFF0000";
inline constexpr const char* kNodeColour = "#FF0000FF";
inline constexpr const char* kLockedNodeColour = "#FF996700";

/*
 * Paints a white boxed grid for the recorder's chart: SetMarks and SetFrequency store a spacing
 * and call update(), and paintEvent draws from the current values. Lines are drawn outward from
 * the centre at each multiple of Frequency, darker where the offset is a multiple of Marks, and
 * then the two darker axes through the centre.
 */
#include "tools/ui/recorder_plot_grid.h"

#include <QPainter>
#include <cmath>

RecorderPlotGrid::RecorderPlotGrid(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void RecorderPlotGrid::SetMarks(double marks)
{
    FMarks = marks;
    update();
}

void RecorderPlotGrid::SetFrequency(double frequency)
{
    FFrequency = frequency;
    update();
}

void RecorderPlotGrid::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // The negated test also stops on NaN, not only on zero or negative spacing.
    if (!(FFrequency > 0))
        return;
    QPainter painter(this);
    const QRectF area = contentsRect();
    const QPointF centre = area.center();
    const QPen light(QColor(0xD8, 0xD8, 0xD8), 1);
    const QPen marked(QColor(0xA0, 0xA0, 0xA0), 1);
    const QPen axis(QColor(0x50, 0x50, 0x50), 1);
    const auto isMark = [this](double offset) {
        // The offset is built by repeated addition, so an exact match is not required. With
        // Frequency 10 and Marks 25, the offsets are 10, 20, 30, 40, 50, and only 50 is marked.
        return FMarks > 0 && std::fabs(std::remainder(offset, FMarks)) < 1e-6;
    };
    // Half the longer side, so lines reach every edge. In a 300 by 200 area, offsets run up to
    // 150, and horizontal lines past 100 fall outside and are skipped.
    const double reach = std::max(area.width(), area.height()) / 2;
    // Lines go out from the centre both ways; the axes come last, on top.
    for (double offset = FFrequency; offset <= reach; offset += FFrequency) {
        painter.setPen(isMark(offset) ? marked : light);
        for (double sign : {-1.0, 1.0}) {
            const double x = centre.x() + sign * offset;
            const double y = centre.y() + sign * offset;
            if (x >= area.left() && x <= area.right())
                painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
            if (y >= area.top() && y <= area.bottom())
                painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        }
    }
    painter.setPen(axis);
    painter.drawLine(QPointF(centre.x(), area.top()), QPointF(centre.x(), area.bottom()));
    painter.drawLine(QPointF(area.left(), centre.y()), QPointF(area.right(), centre.y()));
}

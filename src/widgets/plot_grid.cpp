#include "widgets/plot_grid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

namespace {

// The curve area: x from point 0 to point 256 at two pixels a point, y from
// value 0 to value 256.
constexpr double kLeft = 16;
constexpr double kRight = 16 + 512;
constexpr double kBottom = 271;
constexpr double kTop = 271 - 256;
constexpr int kStroke = 2;

} // namespace

PlotGrid::PlotGrid(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotGrid::SetGrid(int columns, int rows)
{
    FColumns = std::max(columns, 1);
    FRows = std::max(rows, 1);
    update();
}

void PlotGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 1));
    for (int i = 1; i <= FColumns; ++i) {
        const double x = kLeft + (kRight - kLeft) * i / FColumns;
        painter.drawLine(QPointF(x, kTop), QPointF(x, kBottom));
    }
    for (int i = 1; i <= FRows; ++i) {
        const double y = kBottom - (kBottom - kTop) * i / FRows;
        painter.drawLine(QPointF(kLeft, y), QPointF(kRight, y));
    }
    emit Paint(painter);
}

void PlotGrid::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(event->button(), event->position());
}

void PlotGrid::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove(event->position());
}

void PlotGrid::mouseReleaseEvent(QMouseEvent* event)
{
    emit MouseUp(event->position());
}

void PlotGrid::enterEvent(QEnterEvent*)
{
    emit MouseEnter();
}

void PlotGrid::leaveEvent(QEvent*)
{
    emit MouseLeave();
}

void PaintCurve(QPainter& painter, const CurvePicture& picture)
{
    const auto at = [&picture](int i) {
        return QPointF(kLeft + i * static_cast<double>(picture.xStep),
                       kBottom - picture.points[static_cast<std::size_t>(i)]);
    };
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(QString::fromLatin1(kAxisColour)), kStroke));
    painter.drawLine(QPointF(2, 270), QPointF(536, 270));
    painter.drawLine(QPointF(16, 8), QPointF(16, 284));

    // A table as the device holds it may go beyond the curve area; the
    // editor shows it unchanged, so its line stops at the area's edge rather
    // than running on over the plot. The clip leaves room for the strokes
    // and marks of points on the edge, which draw whole.
    const QRectF area(QPointF(kLeft, kTop), QPointF(kRight, kBottom));
    painter.save();
    painter.setClipRect(area.adjusted(-kStroke, -kStroke, kStroke, kStroke), Qt::IntersectClip);
    const int last = std::min(picture.last, static_cast<int>(picture.points.size()) - 1);
    QPolygonF curve;
    for (int i = 0; i <= last; ++i)
        curve << at(i);
    // An open line through the points: a closing edge from the last point
    // back to point 0 would read as a second curve.
    painter.setPen(QPen(QColor(QString::fromLatin1(kCurveColour)), kStroke));
    painter.drawPolyline(curve);

    for (int32_t node : picture.nodes) {
        if (node < 0 || node > last)
            continue;
        const QColor colour = picture.markColour ? picture.markColour(node) : QColor(QString::fromLatin1(kNodeColour));
        painter.setPen(QPen(colour, kStroke));
        painter.setBrush(colour);
        painter.drawEllipse(at(node), 1.0, 1.0);
    }
    painter.restore();
}

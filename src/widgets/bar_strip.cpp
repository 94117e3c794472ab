/*
 * Paints a row of bars and turns mouse presses on it into value changes. SetBars sets the count,
 * range and width, resets every value to the minimum and drops the labels, and SetValues supplies
 * what is drawn. YOf and ValueAt map between values and heights on the track, clamped to the
 * range. The strip never stores a dragged value; it only emits BarChanged, and the owner sends new
 * values back.
 */
#include "widgets/bar_strip.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarWidth = 8;
constexpr int kSmallNumbersFrom = 99; // three digits need the smaller font

} // namespace

BarStrip::BarStrip(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent fills its whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BarStrip::SetBars(int count, double min, double max)
{
    FCount = std::max(count, 0);
    FMin = min;
    FMax = max;
    FValues.assign(static_cast<std::size_t>(FCount), min);
    FLabels.clear();
    // Zero bars still keep one pixel of width. For example, 12 bars make the strip 240 pixels
    // wide.
    setFixedWidth(std::max(FCount * kColumnWidth, 1));
    update();
}

void BarStrip::SetValues(std::vector<double> values, QStringList labels)
{
    FValues = std::move(values);
    FLabels = std::move(labels);
    update();
}

double BarStrip::YOf(double value) const
{
    const double span = FMax - FMin;
    // With an empty or reversed range, every value sits at the bottom. For example, with range
    // 0-100, height 222 and value 25, the track is 36-200 and the result is 200-0.25*164=159.
    const double share = span > 0 ? std::clamp((value - FMin) / span, 0.0, 1.0) : 0.0;
    return TrackBottom() - share * (TrackBottom() - TrackTop());
}

QPoint BarStrip::PositionOf(int bar, double value) const
{
    return {bar * kColumnWidth + kColumnWidth / 2, static_cast<int>(std::lround(YOf(value)))};
}

int BarStrip::BarAt(double x) const
{
    // floor rather than truncation, so x=-5 gives -1 instead of bar 0.
    const int bar = static_cast<int>(std::floor(x / kColumnWidth));
    return bar >= 0 && bar < FCount ? bar : -1;
}

double BarStrip::ValueAt(double y) const
{
    const double track = TrackBottom() - TrackTop();
    // A strip too short to have a track maps every y to the minimum.
    if (track <= 0)
        return FMin;
    const double share = std::clamp((TrackBottom() - y) / track, 0.0, 1.0);
    return FMin + share * (FMax - FMin);
}

void BarStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    QFont valueFont = font();
    valueFont.setPointSize(10);
    for (int k = 0; k < FCount; ++k) {
        const int left = k * kColumnWidth;
        const int centre = left + kColumnWidth / 2;
        // The track, and the bar up to the value.
        const QRect track(centre - kBarWidth / 2, TrackTop(), kBarWidth, TrackBottom() - TrackTop());
        painter.fillRect(track, QColor(0xE4, 0xE4, 0xE4));
        // Bars beyond the given values are drawn at the minimum.
        const double value = k < static_cast<int>(FValues.size()) ? FValues[static_cast<std::size_t>(k)] : FMin;
        const int top = static_cast<int>(std::lround(YOf(value)));
        painter.fillRect(QRect(track.left(), top, kBarWidth, TrackBottom() - top), QColor(0x30, 0x78, 0xD0));
        // A 4-pixel marker across the column at the bar's top.
        painter.fillRect(QRect(left + 2, top - 2, kColumnWidth - 4, 4), QColor(0x20, 0x40, 0x80));
        // The value label, read from the bottom up.
        if (k < FLabels.size()) {
            painter.save();
            painter.setFont(valueFont);
            // Turning by 270 degrees about the band's bottom-left makes the text run upward from
            // the band's lower edge.
            painter.translate(left + 3, kLabelBand);
            painter.rotate(270);
            painter.drawText(QRect(0, 0, kLabelBand, kColumnWidth - 4), Qt::AlignLeft | Qt::AlignVCenter,
                             FLabels[k]);
            painter.restore();
        }
        QFont numberFont = font();
        // k of 99 or more means bar number 100 and above.
        numberFont.setPointSize(k >= kSmallNumbersFrom ? 8 : 9);
        painter.setFont(numberFont);
        painter.drawText(QRect(left, height() - kNumberBand, kColumnWidth, kNumberBand), Qt::AlignCenter,
                         QString::number(k + 1));
    }
}

void BarStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The bar pressed is kept until release, so a drag past the column still changes the same bar.
    FDragBar = BarAt(event->position().x());
    if (FDragBar >= 0)
        emit BarChanged(FDragBar, ValueAt(event->position().y()));
}

void BarStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (FDragBar >= 0 && (event->buttons() & Qt::LeftButton))
        emit BarChanged(FDragBar, ValueAt(event->position().y()));
}

void BarStrip::mouseReleaseEvent(QMouseEvent*)
{
    // Any button's release ends the drag.
    FDragBar = -1;
}

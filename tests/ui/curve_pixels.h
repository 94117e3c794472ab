#pragma once

// Looking at what a curve editor painted: a colour near a point of its plot,
// and the colours of the curve where the curve has no business.

#include "widgets/plot_grid.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

// Whether the colour lies within a pixel of (x, y), as 2-pixel strokes and
// marks cover the pixels around their point.
inline ::testing::AssertionResult PaintedNear(const QImage& image, int x, int y, const char* argb)
{
    const QRgb want = QColor(QString::fromLatin1(argb)).rgb();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixel(x + dx, y + dy) == want)
                return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << argb << " is not at (" << x << ", " << y << "); the pixel there is "
                                         << QColor(image.pixel(x, y)).name(QColor::HexArgb).toStdString();
}

// Whether no pixel outside `room` has a colour of the curve: its line or a
// node's mark, blue or orange.
inline ::testing::AssertionResult CurveOnlyIn(const QImage& image, const QRect& room)
{
    int outside = 0;
    QPoint first;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (room.contains(x, y))
                continue;
            for (const char* colour : {kCurveColour, kNodeColour, kLockedNodeColour})
                if (pixel == QColor(QString::fromLatin1(colour)).rgb() && outside++ == 0)
                    first = {x, y};
        }
    if (outside == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << outside << " pixels of the curve lie outside (" << room.left() << ", "
                                         << room.top() << ") to (" << room.right() << ", " << room.bottom()
                                         << "), the first at (" << first.x() << ", " << first.y() << ")";
}

/*
 * Draws a one-pixel frame, in the palette's dark colour, along the dialog's edge.
 */
#include "widgets/dialog_border.h"

#include <QPainter>
#include <QWidget>

void PaintBorder(QWidget& dialog)
{
    QPainter painter(&dialog);
    painter.setPen(dialog.palette().color(QPalette::Dark));
    painter.drawRect(dialog.rect().adjusted(0, 0, -1, -1));
}

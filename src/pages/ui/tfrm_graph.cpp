/*
 * Connects the plot grid's mouse and paint events to the CurveEditing model. A press or a drag
 * turns the pixel position into a point index and a value, passes them to the model, refreshes the
 * tip label and repaints. Painting copies the model's points, nodes and step into a CurvePicture.
 */
#include "pages/ui/tfrm_graph.h"

#include "widgets/plot_grid.h"

#include <QLabel>

TfrmGraph::TfrmGraph(QWidget* owner)
    : CurveDialog(owner, QStringLiteral("frmGraph"), 9, QStringLiteral("Label65"))
{
}

void TfrmGraph::ShowTip(int point, int value, bool moving)
{
    Tip()->setText(FCurve.TipText(point, value, moving));
    Tip()->adjustSize();
}

void TfrmGraph::PlotGrid1MouseDown(Qt::MouseButton button, double x, double y)
{
    const int c = FCurve.PointAt(x);
    const int v = CurveEditing::ValueAt(y, PlotGrid1()->height());
    // Left grabs or adds a node, right removes one, and any other button re-interpolates the whole
    // curve.
    if (button == Qt::LeftButton)
        FCurve.LeftPress(c, v);
    else if (button == Qt::RightButton)
        FCurve.RightPress(c, v);
    else
        FCurve.InterpolateCurve();
    ShowTip(c, v, false);
    PlotGrid1()->update();
}

void TfrmGraph::PlotGrid1MouseMove(double x, double y)
{
    PlaceTip(x, y);
    const int q = FCurve.PointAt(x);
    const int v = CurveEditing::ValueAt(y, PlotGrid1()->height());
    if (FCurve.FDragging)
        FCurve.Move(q, v);
    ShowTip(q, v, true);
    PlotGrid1()->update();
}

void TfrmGraph::PlotGrid1Paint(QPainter& painter)
{
    // A speed curve shows rpm, not percent, at the bottom of its value axis.
    const bool speedCurve = YLabel(9)->text() != QStringLiteral("0%");
    // On a speed curve, nodes above FLockIndex - 1 are drawn in the locked colour. Example:
    // FLockIndex 40 marks nodes from 40 onward.
    const int pinned = FCurve.FLockIndex - 1;
    CurvePicture picture;
    picture.points = FCurve.FPoints;
    picture.last = FCurve.LastNode();
    picture.xStep = FCurve.FXStep;
    picture.nodes = FCurve.Nodes();
    picture.markColour = [speedCurve, pinned](int32_t node) {
        return QColor(QString::fromLatin1(speedCurve && node > pinned ? kLockedNodeColour : kNodeColour));
    };
    PaintCurve(painter, picture);
}

void TfrmGraph::btnInitClick()
{
    FCurve.Reset();
    PlotGrid1()->update();
}

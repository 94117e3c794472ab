/*
 * Connects the frequency-curve editor to FrequencyEditing. The x axis is fixed at 0%..100%, and
 * the scbSelect list of presets is refilled each time the dialog shows. Mouse presses and drags
 * work as in the curve editor, but point and value come from FrequencyEditing's static mapping.
 * Painting always runs to the last of kShortCurvePoints.
 */
#include "pages/ui/tfrm_graph2.h"

#include "pages/pages_log.h"
#include "widgets/plot_grid.h"

#include <QComboBox>
#include <QLabel>

TfrmGraph2::TfrmGraph2(QWidget* owner)
    : CurveDialog(owner, QStringLiteral("frmGraph2"), 5, QStringLiteral("PointTips"))
{
    SetAxisTexts({"0%", "25%", "50%", "75%", "100%"}, {});
    FSelect = new QComboBox(this);
    FSelect->setObjectName(QStringLiteral("scbSelect"));
    FSelect->setGeometry(ExtraPlace());
    connect(FSelect, &QComboBox::activated, this, [this](int) { scbSelectChange(); });
}

void TfrmGraph2::showEvent(QShowEvent* event)
{
    // Refilled before the base show, after the opener has already set the value-axis labels that
    // choose the preset list.
    FormShow();
    CurveDialog::showEvent(event);
}

void TfrmGraph2::FormShow()
{
    FSelect->clear();
    // Which preset list is offered depends on whether the second value label reads "16k". Index -1
    // leaves no preset selected until the user picks one.
    FSelect->addItems(FrequencyEditing::Presets(YLabel(1)->text() == QStringLiteral("16k")));
    FSelect->setCurrentIndex(-1);
}

void TfrmGraph2::scbSelectChange()
{
    // activated is emitted only on a user's choice, so the refill in FormShow never applies a
    // preset.
    FCurve.SelectPreset(FSelect->currentIndex());
    PlotGrid1()->update();
}

void TfrmGraph2::ShowTip(int point, int value)
{
    Tip()->setText(FCurve.TipText(point, value));
    Tip()->adjustSize();
}

void TfrmGraph2::PlotGrid1MouseDown(Qt::MouseButton button, double x, double y)
{
    // Logs the raw plot coordinates of each press to the lcPages debug category.
    qCDebug(lcPages).noquote() << QStringLiteral("X:") + QString::number(x, 'g', 15) + QStringLiteral("  Y:")
            + QString::number(y, 'g', 15);
    const int c = FrequencyEditing::PointAt(x);
    const int v = FrequencyEditing::ValueAt(y, PlotGrid1()->height());
    // Left grabs or adds a node, right removes one, and any other button re-interpolates between
    // the nodes.
    if (button == Qt::LeftButton)
        FCurve.LeftPress(c, v);
    else if (button == Qt::RightButton)
        FCurve.RightPress(c, v);
    else
        FCurve.InterpolateNodes();
    ShowTip(c, v);
    PlotGrid1()->update();
}

void TfrmGraph2::PlotGrid1MouseMove(double x, double y)
{
    PlaceTip(x, y);
    const int q = FrequencyEditing::PointAt(x);
    const int v = FrequencyEditing::ValueAt(y, PlotGrid1()->height());
    if (FCurve.FDragging)
        FCurve.Move(q, v);
    ShowTip(q, v);
    PlotGrid1()->update();
}

void TfrmGraph2::PlotGrid1Paint(QPainter& painter)
{
    CurvePicture picture;
    picture.points = FCurve.FPoints;
    // The curve is always drawn through the last point, not only up to the last node.
    picture.last = kShortCurvePoints - 1;
    picture.xStep = FCurve.FXStep;
    picture.nodes = FCurve.Nodes();
    PaintCurve(painter, picture);
}

void TfrmGraph2::btnInitClick()
{
    FCurve.Reset();
    PlotGrid1()->update();
}

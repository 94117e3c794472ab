#pragma once

#include "pages/curve_editing.h"
#include "pages/ui/curve_dialog.h"

// The curve editor: a rising curve through nodes, 256 points on percent
// axes or 64 points of a speed curve pinned to the top from its lock.
// Left press grabs or adds a node, a drag moves it, right press removes one,
// btnInit resets the curve.
class TfrmGraph : public CurveDialog {
    Q_OBJECT
public:
    explicit TfrmGraph(QWidget* owner);

    // The curve and its settings, loaded by the opener before the dialog
    // shows and read after Ok.
    CurveEditing& Curve() { return FCurve; }
    const CurveEditing& Curve() const { return FCurve; }
    QLabel* Label65() const { return Tip(); }

protected:
    NodeEditing& Editing() override { return FCurve; }
    void PlotGrid1MouseDown(Qt::MouseButton button, double x, double y) override;
    void PlotGrid1MouseMove(double x, double y) override;
    void PlotGrid1Paint(QPainter& painter) override;
    void btnInitClick() override;

private:
    void ShowTip(int point, int value, bool moving);

    CurveEditing FCurve;
};

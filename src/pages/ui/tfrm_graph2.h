#pragma once

#include "pages/frequency_editing.h"
#include "pages/ui/curve_dialog.h"

class QComboBox;

// The frequency-curve editor: a free curve through nodes over 64 throttle
// steps, with a preset list scbSelect that makes the curve flat at one
// frequency.
class TfrmGraph2 : public CurveDialog {
    Q_OBJECT
public:
    explicit TfrmGraph2(QWidget* owner);

    FrequencyEditing& Curve() { return FCurve; }
    const FrequencyEditing& Curve() const { return FCurve; }
    QLabel* PointTips() const { return Tip(); }
    QComboBox* scbSelect() const { return FSelect; }

protected:
    NodeEditing& Editing() override { return FCurve; }
    void showEvent(QShowEvent* event) override;
    void PlotGrid1MouseDown(Qt::MouseButton button, double x, double y) override;
    void PlotGrid1MouseMove(double x, double y) override;
    void PlotGrid1Paint(QPainter& painter) override;
    void btnInitClick() override;

private:
    void FormShow();
    void scbSelectChange();
    void ShowTip(int point, int value);

    FrequencyEditing FCurve;
    QComboBox* FSelect = nullptr;
};

#pragma once

#include <QDialog>
#include <QList>

class NodeEditing;
class PlotGrid;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;

// What the two curve editors share: a borderless dialog with the plot
// PlotGrid1 in Panel2, the axis labels xLabel1.. and yLabel1.. around it,
// the detail text Label3, a tip label over the plot that shows while the
// pointer is on it, and the buttons btnInit, btnOk (result 1) and
// btnCancel (result 2). It fits a 1366 x 768 screen.
class CurveDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;

    PlotGrid* PlotGrid1() const { return FPlot; }
    QLabel* Label3() const { return FLabel3; }
    QLabel* Tip() const { return FTip; }
    QLabel* XLabel(int n) const; // 1-based, as the labels are named
    QLabel* YLabel(int n) const;
    QPushButton* btnInit() const { return FInit; }
    QPushButton* btnOk() const { return FOk; }
    QPushButton* btnCancel() const { return FCancel; }

    // Sets the axis labels, top to bottom and left to right.
    void SetAxisTexts(const QStringList& x, const QStringList& y);

protected:
    CurveDialog(QWidget* owner, const QString& name, int labelCount, const QString& tipName);

    // The curve's nodes, for the drag that every entry and exit of the
    // pointer ends.
    virtual NodeEditing& Editing() = 0;
    void paintEvent(QPaintEvent* event) override;
    virtual void PlotGrid1MouseDown(Qt::MouseButton button, double x, double y) = 0;
    virtual void PlotGrid1MouseMove(double x, double y) = 0;
    virtual void PlotGrid1Paint(QPainter& painter) = 0;
    virtual void btnInitClick() = 0;

    // The tip beside the pointer: left of it near the right edge.
    void PlaceTip(double x, double y);
    // Room beside btnInit for more controls.
    QRect ExtraPlace() const;

private:
    void PlotGrid1MouseUp();
    void PlotGrid1MouseEnter();
    void PlotGrid1MouseLeave();

    PlotGrid* FPlot = nullptr;
    QLabel* FLabel3 = nullptr;
    QLabel* FTip = nullptr;
    QList<QLabel*> FXLabels;
    QList<QLabel*> FYLabels;
    QPushButton* FInit = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FCancel = nullptr;
};

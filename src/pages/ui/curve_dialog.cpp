/*
 * Builds the frameless dialog that the curve editors share: a panel holding the plot, axis labels
 * spaced evenly over the curve area, a wrapping detail label, a tip label over the plot, and three
 * buttons. The plot's mouse and paint signals go to virtual handlers that subclasses supply. Mouse
 * up, enter and leave end the drag in the subclass's node editing, and enter and leave also show
 * and hide the tip. Ok and Cancel end the dialog with result 1 or 2.
 */
#include "pages/ui/curve_dialog.h"

#include "pages/node_editing.h"
#include "widgets/plot_grid.h"
#include "widgets/dialog_border.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 430;
constexpr int kPlotLeft = 56; // room for the value labels
constexpr int kPlotTop = 8;
constexpr int kLabelWidth = 50;
constexpr int kLabelHeight = 16;
constexpr int kButtonTop = 392;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;
constexpr int kTipBeyond = 440; // a tip further right turns to the left

// Where the curve area lies in the plot (see PaintCurve).
constexpr int kCurveLeft = 16;
constexpr int kCurveWidth = 512;
// With kCurveHeight 256, the curve area's top lies at 271 - 256 = 15 in plot coordinates.
constexpr int kCurveBottom = 271;
constexpr int kCurveHeight = 256;

QLabel* MakeLabel(QWidget* parent, const QString& name, QRect geometry, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(align);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, int left)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(left, kButtonTop, kButtonWidth, kButtonHeight);
    // Without this, a QDialog makes a focused button its default, so Enter would press it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CurveDialog::CurveDialog(QWidget* owner, const QString& name, int labelCount, const QString& tipName)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(name);
    setFixedSize(kWidth, kHeight);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFrameShape(QFrame::StyledPanel);
    // The height covers the plot's offset, the plot, the row of x labels and a 12-pixel margin.
    panel->setGeometry(8, 8, kWidth - 16, kPlotTop + PlotGrid::kHeight + kLabelHeight + 12);

    FPlot = new PlotGrid(panel);
    FPlot->setObjectName(QStringLiteral("PlotGrid1"));
    FPlot->move(kPlotLeft, kPlotTop);
    // labelCount - 1 divisions each way, so grid lines meet the labels.
    FPlot->SetGrid(labelCount - 1, labelCount - 1);

    // At least 1, so a single label divides by 1, not by zero.
    const int steps = std::max(labelCount - 1, 1);
    for (int i = 0; i < labelCount; ++i) {
        // Centres label i on a grid line from top to bottom: with 5 labels, i = 0 gives 15 (centre
        // 23 = 8 + 15) and i = 4 gives 271 (centre 279 = 8 + 271).
        const int y = kPlotTop + kCurveBottom - kCurveHeight + kCurveHeight * i / steps - kLabelHeight / 2;
        FYLabels << MakeLabel(panel, QStringLiteral("yLabel%1").arg(i + 1), QRect(0, y, kLabelWidth, kLabelHeight),
                              Qt::AlignRight | Qt::AlignVCenter);
        // With 5 labels, i = 0 gives 47 (centre 72 = 56 + 16) and i = 4 gives 559 (centre 584).
        const int x = kPlotLeft + kCurveLeft + kCurveWidth * i / steps - kLabelWidth / 2;
        FXLabels << MakeLabel(panel, QStringLiteral("xLabel%1").arg(i + 1),
                              QRect(x, kPlotTop + PlotGrid::kHeight + 2, kLabelWidth, kLabelHeight), Qt::AlignCenter);
    }

    FLabel3 = MakeLabel(this, QStringLiteral("Label3"), QRect(8, panel->geometry().bottom() + 6, kWidth - 16, 40),
                        Qt::AlignLeft | Qt::AlignTop);
    FLabel3->setWordWrap(true);

    FTip = MakeLabel(FPlot, tipName, QRect(0, 0, 130, kLabelHeight), Qt::AlignLeft | Qt::AlignVCenter);
    // The tip lies over the plot; letting mouse events through keeps moves, enter and leave going
    // to the plot.
    FTip->setAttribute(Qt::WA_TransparentForMouseEvents);
    FTip->setAutoFillBackground(true);
    FTip->setBackgroundRole(QPalette::ToolTipBase);
    FTip->setForegroundRole(QPalette::ToolTipText);
    FTip->setMargin(2);
    FTip->adjustSize();
    FTip->hide();

    FInit = MakeButton(this, QStringLiteral("btnInit"), QStringLiteral("初始化"), 8);
    // Right-aligned with 8-pixel gaps: Ok at 640 - 196 = 444, Cancel at 542.
    FOk = MakeButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), kWidth - 2 * (kButtonWidth + 8));
    FCancel = MakeButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), kWidth - (kButtonWidth + 8));

    connect(FInit, &QPushButton::clicked, this, [this] { btnInitClick(); });
    connect(FOk, &QPushButton::clicked, this, [this] { done(kResultOk); });
    connect(FCancel, &QPushButton::clicked, this, [this] { done(kResultCancel); });
    connect(FPlot, &PlotGrid::MouseDown, this,
            [this](Qt::MouseButton button, QPointF at) { PlotGrid1MouseDown(button, at.x(), at.y()); });
    connect(FPlot, &PlotGrid::MouseMove, this, [this](QPointF at) { PlotGrid1MouseMove(at.x(), at.y()); });
    connect(FPlot, &PlotGrid::MouseUp, this, [this] { PlotGrid1MouseUp(); });
    connect(FPlot, &PlotGrid::MouseEnter, this, [this] { PlotGrid1MouseEnter(); });
    connect(FPlot, &PlotGrid::MouseLeave, this, [this] { PlotGrid1MouseLeave(); });
    connect(FPlot, &PlotGrid::Paint, this, [this](QPainter& painter) { PlotGrid1Paint(painter); });
}

void CurveDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Drawn after the base painting, so the border lies over it.
    PaintBorder(*this);
}

QLabel* CurveDialog::XLabel(int n) const
{
    // Any n outside 1..count gives nullptr.
    return n >= 1 && n <= FXLabels.size() ? FXLabels[n - 1] : nullptr;
}

QLabel* CurveDialog::YLabel(int n) const
{
    return n >= 1 && n <= FYLabels.size() ? FYLabels[n - 1] : nullptr;
}

void CurveDialog::SetAxisTexts(const QStringList& x, const QStringList& y)
{
    // Texts beyond the label count are ignored; labels without a text keep their old one.
    for (int i = 0; i < FXLabels.size() && i < x.size(); ++i)
        FXLabels[i]->setText(x[i]);
    for (int i = 0; i < FYLabels.size() && i < y.size(); ++i)
        FYLabels[i]->setText(y[i]);
}

void CurveDialog::PlaceTip(double x, double y)
{
    // The tip is 16 high, so y - 8 centres it on the pointer; x = 450 puts it at 355, and x = 100
    // at 105.
    FTip->move(static_cast<int>(x > kTipBeyond ? x - 95 : x + 5), static_cast<int>(y - 8));
}

QRect CurveDialog::ExtraPlace() const
{
    // QRect::right() is left + width - 1, so with btnInit at 8 and 90 wide this starts at 107.
    return {FInit->geometry().right() + 10, kButtonTop, 120, kButtonHeight};
}

void CurveDialog::PlotGrid1MouseUp()
{
    Editing().EndDrag();
}

void CurveDialog::PlotGrid1MouseEnter()
{
    // Entering ends any drag left over from a release that happened outside the plot.
    Editing().EndDrag();
    FTip->show();
}

void CurveDialog::PlotGrid1MouseLeave()
{
    Editing().EndDrag();
    FTip->hide();
}

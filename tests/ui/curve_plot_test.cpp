// What the curve editors paint: black axes, the red curve and the node
// marks, blue, and orange beyond the lock of a speed curve.
#include "curve_pixels.h"

#include "pages/table_codec.h"
#include "pages/ui/tfrm_graph.h"
#include "pages/ui/tfrm_graph2.h"
#include "widgets/plot_grid.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <numeric>

namespace {

QImage Painted(CurveDialog& editor)
{
    return editor.PlotGrid1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(CurvePlot, SpeedCurveMarksNodesBeyondTheLockInOrange)
{
    TfrmGraph graph(nullptr);
    const AxisTexts axes = SpeedCurveAxes(1000, 5000);
    graph.SetAxisTexts(axes.x, axes.y);
    CurveEditing& curve = graph.Curve();
    std::array<int32_t, 64> every{};
    std::iota(every.begin(), every.end(), 0);
    curve.SetNodes(every);
    curve.FXStep = 8.0f;
    curve.FLockIndex = 10;
    curve.Reset(); // nodes 0 and 9 to 63; a line from 0 to 255 over points 0 to 9

    const QImage image = Painted(graph);
    EXPECT_TRUE(PaintedNear(image, 300, 270, kAxisColour)) << "the value axis";
    EXPECT_TRUE(PaintedNear(image, 16, 100, kAxisColour)) << "the point axis";
    EXPECT_TRUE(PaintedNear(image, 16 + 4 * 8, 271 - 113, kCurveColour)) << "point 4, between the nodes";
    EXPECT_TRUE(PaintedNear(image, 16, 271, kNodeColour)) << "node 0";
    EXPECT_TRUE(PaintedNear(image, 16 + 9 * 8, 16, kNodeColour)) << "node 9, the lock index - 1";
    EXPECT_TRUE(PaintedNear(image, 16 + 10 * 8, 16, kLockedNodeColour)) << "node 10";
    EXPECT_TRUE(PaintedNear(image, 16 + 63 * 8, 16, kLockedNodeColour)) << "node 63";
    EXPECT_FALSE(PaintedNear(image, 16 + 9 * 8, 16, kLockedNodeColour));
}

TEST(CurvePlot, ByteCurveMarksEveryNodeInBlue)
{
    TfrmGraph graph(nullptr);
    const AxisTexts axes = ByteCurveAxes();
    graph.SetAxisTexts(axes.x, axes.y);
    CurveEditing& curve = graph.Curve();
    curve.Reset();
    curve.LeftPress(100, 40);

    const QImage image = Painted(graph);
    EXPECT_TRUE(PaintedNear(image, 16 + 200, 271 - 40, kNodeColour)) << "the node added at point 100";
    EXPECT_TRUE(PaintedNear(image, 16 + 510, 16, kNodeColour)) << "node 255: no lock in a byte curve";
    EXPECT_TRUE(PaintedNear(image, 16 + 100, 271 - 20, kCurveColour)) << "point 50, on the way to the node";
    EXPECT_TRUE(PaintedNear(image, 16 + 400, 271 - 179, kCurveColour)) << "point 200";
}

// The curve is an open line: nothing runs from its last point back to
// point 0. Each case names a pixel that such a closing edge would cross and
// the open curve does not.
TEST(CurvePlot, NoLineRunsFromTheLastPointBackToTheFirst)
{
    TfrmGraph byteCurve(nullptr);
    byteCurve.SetAxisTexts(ByteCurveAxes().x, ByteCurveAxes().y);
    byteCurve.Curve().Reset();
    byteCurve.Curve().LeftPress(100, 40); // 0 up to 40 at point 100, then up to 255

    TfrmGraph2 frequencyCurve(nullptr);
    frequencyCurve.Curve().FXStep = 8.0f;
    frequencyCurve.Curve().FPoints.fill(100);
    frequencyCurve.Curve().LeftPress(32, 200); // a peak between two ends at 100

    const struct {
        const char* editor;
        CurveDialog* dialog;
        QPoint closingEdge; // on the line from the last point to point 0
        QPoint onCurve;     // the curve itself at that x
    } cases[] = {
        {"byte curve", &byteCurve, {16 + 100, 271 - 50}, {16 + 100, 271 - 20}},
        {"frequency curve", &frequencyCurve, {16 + 16 * 8, 271 - 100}, {16 + 16 * 8, 271 - 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        const QImage image = Painted(*c.dialog);
        EXPECT_TRUE(PaintedNear(image, c.onCurve.x(), c.onCurve.y(), kCurveColour));
        EXPECT_FALSE(PaintedNear(image, c.closingEdge.x(), c.closingEdge.y(), kCurveColour));
    }
}

TEST(CurvePlot, FrequencyCurve)
{
    TfrmGraph2 graph(nullptr);
    FrequencyEditing& curve = graph.Curve();
    curve.FXStep = 8.0f;
    curve.FPoints.fill(100);
    curve.LeftPress(32, 200);

    const QImage image = Painted(graph);
    EXPECT_TRUE(PaintedNear(image, 16 + 32 * 8, 271 - 200, kNodeColour)) << "the peak node";
    EXPECT_TRUE(PaintedNear(image, 16 + 16 * 8, 271 - 150, kCurveColour)) << "half way up";
    EXPECT_TRUE(PaintedNear(image, 16 + 63 * 8, 271 - 100, kNodeColour)) << "the last node";
}

} // namespace

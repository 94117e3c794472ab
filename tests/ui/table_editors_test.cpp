// Editing tables as the user does: mouse presses and drags on the editors'
// plots and bars, presets and buttons, then Ok or Cancel. The expected table
// texts were worked out separately (Python: the slopes packed to 32-bit
// floats, rounding half to even, the bar editor's change rule simulated).
#include "table_editing_fixture.h"

#include "pages/table_codec.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>

namespace {

using pointer::OnCurve;

PlotGrid* Plot(QDialog& editor) { return editor.findChild<PlotGrid*>(QStringLiteral("PlotGrid1")); }

TEST_F(TableEditingTest, ByteCurveNodesAddedMovedAndRemovedWithTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    const QString before = Box(6)->text();
    QString tip;
    const auto edit = [&tip](QDialog& editor, const char* end) {
        PlotGrid* plot = Plot(editor);
        ASSERT_TRUE(pointer::Click(plot, OnCurve(100, 40)));                  // a node added
        ASSERT_TRUE(pointer::Drag(plot, {OnCurve(100, 40), OnCurve(110, 50), OnCurve(120, 60)})); // and moved
        ASSERT_TRUE(pointer::Click(plot, OnCurve(200, 150)));                 // another
        ASSERT_TRUE(pointer::Click(plot, OnCurve(120, 60), Qt::RightButton)); // the first removed
        tip = editor.findChild<QLabel*>(QStringLiteral("Label65"))->text();
        ASSERT_TRUE(user::Press(Button(editor, end)));
    };

    scripted->script = [&](QDialog& editor) { edit(editor, "btnCancel"); };
    ASSERT_TRUE(OpenEditor(6));
    EXPECT_EQ(Box(6)->text(), before) << "Cancel keeps the table";

    scripted->script = [&](QDialog& editor) { edit(editor, "btnOk"); };
    ASSERT_TRUE(OpenEditor(6));
    EXPECT_EQ(tip, QStringLiteral("X: 47%    Y: 23%")) << "the last click, at point 120 and value 60";
    // Straight from 0 to 150 at point 200, then on to 255.
    EXPECT_EQ(Box(6)->text(),
              QStringLiteral(
                  "000102020304040506070808090A0A0B0C0D0E0E0F101011121314141516161718191A1A1B1C1C1D1E1F2020212222232425"
                  "2626272828292A2B2C2C2D2E2E2F303132323334343536373838393A3A3B3C3D3E3E3F404041424344444546464748494A4A"
                  "4B4C4C4D4E4F50505152525354555656575858595A5B5C5C5D5E5E5F606162626364646566676868696A6A6B6C6D6E6E6F70"
                  "7071727374747576767778797A7A7B7C7C7D7E7F80808182828384858686878888898A8B8C8C8D8E8E8F9091929293949495"
                  "96989A9C9EA0A1A3A5A7A9ABADAFB1B3B5B6B8BABCBEC0C2C4C6C8CACBCDCFD1D3D5D7D9DBDDDFE0E2E4E6E8EAECEEF0F2F4"
                  "F5F7F9FBFDFF"));
}

TEST_F(TableEditingTest, SpeedCurveResetAndANodeBeforeTheLock)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    ASSERT_TRUE(user::Choose(List(3), 10)); // lock index 10: points 9 to 63 at the top
    scripted->script = [](QDialog& editor) {
        ASSERT_TRUE(user::Press(Button(editor, "btnInit")));
        ASSERT_TRUE(pointer::Click(Plot(editor), OnCurve(5, 200, true)));
        ASSERT_TRUE(user::Press(Button(editor, "btnOk")));
    };
    ASSERT_TRUE(OpenEditor(2));
    // 1000 rpm, up to 4125 at point 5, 4984 (255 units) from point 9, 5000 last.
    EXPECT_EQ(Box(2)->text(),
              QStringLiteral("03E8065908CA0B3B0DAC101D10F811D2129E1378") + QStringLiteral("1378").repeated(53)
                  + QStringLiteral("1388"));
}

TEST_F(TableEditingTest, FrequencyCurvePresetsAndPeaks)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    scripted->script = [](QDialog& editor) {
        auto* presets = editor.findChild<QComboBox*>(QStringLiteral("scbSelect"));
        ASSERT_EQ(presets->count(), 10);
        EXPECT_EQ(presets->itemText(9), QStringLiteral("16k"));
        ASSERT_TRUE(user::Choose(presets, 9));
        ASSERT_TRUE(user::Press(Button(editor, "btnOk")));
    };
    ASSERT_TRUE(OpenEditor(8));
    EXPECT_EQ(Box(8)->text(), QStringLiteral("20").repeated(64)) << "16 kHz at every point of the brake curve";

    scripted->script = [](QDialog& editor) {
        EXPECT_EQ(editor.findChild<QComboBox*>(QStringLiteral("scbSelect"))->itemText(0), QStringLiteral("1k"));
        ASSERT_TRUE(pointer::Click(Plot(editor), OnCurve(32, 200, true)));
        ASSERT_TRUE(user::Press(Button(editor, "btnOk")));
    };
    ASSERT_TRUE(OpenEditor(7));
    // The drive curve loaded flat (byte 4 is 9 units) with a peak of 200
    // units (50 = 25 kHz) in the middle.
    EXPECT_EQ(Box(7)->text(), QStringLiteral("04050708090B0C0E0F111214151718191B1C1E1F212223252628292B2C2E2F3032302F2E"
                                             "2C2A292826252321201F1D1C1A191716141311100E0D0B0A08070504"));
}

// Presses bar k of the bar editor at the height of a value, scrolled into
// view first as the user would.
::testing::AssertionResult PressBar(QDialog& editor, int bar, double value)
{
    auto* strip = editor.findChild<BarStrip*>();
    auto* list = editor.findChild<QScrollArea*>(QStringLiteral("HorzListBox1"));
    if (!strip || !list)
        return ::testing::AssertionFailure() << "no bars";
    const QPoint at = strip->PositionOf(bar, value);
    list->ensureVisible(at.x(), at.y());
    return pointer::Click(strip, at);
}

TEST_F(TableEditingTest, SpeedTableLineBetweenTwoBars)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    QString shown;
    scripted->script = [&shown](QDialog& editor) {
        ASSERT_TRUE(user::Press(Button(editor, "CheckBox1")));
        ASSERT_TRUE(PressBar(editor, 10, 3000));
        ASSERT_TRUE(PressBar(editor, 20, 4000));
        shown = editor.findChild<QLabel*>(QStringLiteral("Label65"))->text();
        ASSERT_TRUE(user::Press(Button(editor, "btnOk")));
    };
    ASSERT_TRUE(OpenEditor(4));
    EXPECT_EQ(shown, QStringLiteral("4000"));
    // Loaded in steps of 50; 3000 at bar 10, 3100 to 3900 between, 4000
    // from bar 20 on until the table rises above it.
    EXPECT_EQ(Box(4)->text(),
              QStringLiteral("03E8041A044C04B004E20514057805AA05DC060E0BB80C1C0C800CE40D480DAC0E100E740ED80F3C")
                  + QStringLiteral("0FA0").repeated(29)
                  + QStringLiteral("0FD210041068109A10CC11301162119411C611F8125C128E12C013241356"));
}

TEST_F(TableEditingTest, ByteTableBarStaysAboveItsLeftNeighbour)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    const QString before = Box(5)->text();
    scripted->script = [](QDialog& editor) {
        ASSERT_TRUE(PressBar(editor, 100, 10));
        ASSERT_TRUE(user::Press(Button(editor, "btnOk")));
    };
    ASSERT_TRUE(OpenEditor(5));
    QString expected = before;
    expected.replace(200, 2, QStringLiteral("63")); // 100 pulled down stops at 99
    EXPECT_EQ(Box(5)->text(), expected);
}

} // namespace

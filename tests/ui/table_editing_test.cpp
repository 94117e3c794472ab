// Opening the table editors from the pages: the editor that fits each item,
// the table text untouched by Ok without a change, and the refusals and
// guards around them.
#include "table_editing_fixture.h"

#include "curve_pixels.h"

#include "app/ui/controllers.h"
#include "core/utils.h"
#include "pages/page_plan.h"
#include "widgets/info_dialog.h"

#include <QLabel>

namespace {

QString Repeat(const char* pair, int times)
{
    return QString::fromLatin1(pair).repeated(times);
}

// Bytes (k x 37 + 11) mod 256: odd values, rising and falling by turns.
QString Odd(int bytes)
{
    QString text;
    for (int k = 0; k < bytes; ++k)
        text += QStringLiteral("%1").arg((k * 37 + 11) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

struct TableKind {
    int item;
    int bytes;
    const char* editor; // class name of the dialog expected
};

const TableKind kKinds[] = {
    {2, 128, "TfrmGraph"}, {4, 128, "TfrmAdjust"}, {5, 256, "TfrmAdjust"},
    {6, 256, "TfrmGraph"}, {7, 64, "TfrmGraph2"}, {8, 64, "TfrmGraph2"},
};

TEST_F(TableEditingTest, OkWithoutAChangeLeavesEveryTableAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    const bool webHidden = Find<QWidget>(QStringLiteral("web"))->isHidden();
    // The speed curve locked from point 9 on, so that loading pins most of it.
    ASSERT_TRUE(user::Choose(List(3), 10));
    for (const TableKind& kind : kKinds) {
        const QStringList texts = {
            Box(kind.item)->text(),        // as the pages were built
            Repeat("00", kind.bytes),      // the bottom everywhere
            Repeat("FF", kind.bytes),      // the top everywhere
            Odd(kind.bytes),               // odd values, not rising
            Repeat("0BB9", kind.bytes / 2), // 3001 rpm or the bytes 11 and 185
            QStringLiteral("0102"),         // too short
            QStringLiteral("ZZ") + Odd(kind.bytes - 1), // not hex
            Odd(kind.bytes) + QStringLiteral("AB"),     // too long
        };
        for (const QString& text : texts) {
            SCOPED_TRACE(::testing::Message() << "item " << kind.item << ", text " << text.left(12).toStdString());
            Box(kind.item)->setText(text);
            QString opened;
            scripted->script = [&opened](QDialog& editor) {
                opened = QString::fromLatin1(editor.metaObject()->className());
                ASSERT_TRUE(user::Press(Button(editor, "btnOk")));
            };
            ASSERT_TRUE(OpenEditor(kind.item));
            EXPECT_EQ(opened, QString::fromLatin1(kind.editor));
            EXPECT_EQ(Box(kind.item)->text(), text);
            EXPECT_TRUE(dialogs->errors.empty());
        }
    }
    EXPECT_EQ(window->Tables().GraphForm(), nullptr);
    EXPECT_EQ(window->Tables().Graph2Form(), nullptr);
    EXPECT_FALSE(window->HelpArea().isHidden()) << "the help panel is back";
    EXPECT_EQ(Find<QWidget>(QStringLiteral("web"))->isHidden(), webHidden) << "and its browser as it was";
}

// Tables as a device may hold them, beyond what the curve editors show: the
// curve stops at the edge of the plot, the grid from (16, 15) to (528, 271)
// with the width of a stroke around it (where a node on the grid's edge
// draws its mark whole), and Ok without a change keeps the table. A speed
// curve loads values below its bottom as the bottom, and a byte curve's
// bytes all lie within its range, so only the frequency curves go below.
TEST_F(TableEditingTest, CurvesBeyondTheEditorsRangeStayInsideThePlot)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    ASSERT_TRUE(user::Choose(List(3), 64)); // only the speed curve's last point pinned
    QString speed;
    for (int k = 0; k < 64; ++k)
        speed += QStringLiteral("%1").arg(1000 + 150 * k, 4, 16, QLatin1Char('0')).toUpper();
    // Bytes 0 for points 0 to 7, then a middle value to point 39, then a
    // high one.
    const auto steps = [](const char* low, const char* middle, const char* high) {
        return QString::fromLatin1(low).repeated(8) + QString::fromLatin1(middle).repeated(32)
            + QString::fromLatin1(high).repeated(24);
    };
    const struct {
        const char* table;
        int item;
        QString text;
        QPoint inRange;           // a point of the curve within the range
        std::vector<QPoint> edge; // where the curve leaves the plot
    } cases[] = {
        // 1000 to 5000 rpm, 15.625 rpm a unit: point k at 9.6 k units, above
        // the top (256) from point 27 on; the line leaves between points 26
        // (250) and 27 (259). Every point is a node: the line shows between.
        {"speed curve", 2, speed, {16 + 10 * 8 + 4, 271 - 101}, {{229, 15}}},
        // 2 to 64 over 256 units: byte 0 is -8 units, 33 is 128, 255 is 1045.
        {"drive frequency", 7, steps("00", "21", "FF"), {16 + 20 * 8, 271 - 128}, {{72, 271}, {329, 15}}},
        // 1 to 32: byte 0 is -8 units, 16 is 124, 40 is 323.
        {"brake frequency", 8, steps("00", "10", "28"), {16 + 20 * 8, 271 - 124}, {{72, 271}, {333, 15}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Box(c.item)->setText(c.text);
        QImage shown;
        QPoint origin; // of the plot in the editor
        scripted->script = [&shown, &origin](QDialog& editor) {
            const PlotGrid* plot = editor.findChild<PlotGrid*>(QStringLiteral("PlotGrid1"));
            ASSERT_NE(plot, nullptr);
            origin = plot->mapTo(&editor, QPoint());
            shown = editor.grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_TRUE(user::Press(Button(editor, "btnOk")));
        };
        ASSERT_TRUE(OpenEditor(c.item));
        EXPECT_EQ(Box(c.item)->text(), c.text) << "Ok without a change";
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(CurveOnlyIn(shown, QRect(origin + QPoint(16 - 2, 15 - 2), QSize(512 + 4, 256 + 4))));
        const QImage plot = shown.copy(QRect(origin, QSize(PlotGrid::kWidth, PlotGrid::kHeight)));
        EXPECT_TRUE(PaintedNear(plot, c.inRange.x(), c.inRange.y(), kCurveColour));
        for (const QPoint& at : c.edge)
            EXPECT_TRUE(PaintedNear(plot, at.x(), at.y(), kCurveColour))
                << "drawn up to the edge at (" << at.x() << ", " << at.y() << ")";
    }
}

TEST_F(TableEditingTest, EditorsCarryTheTextsOfTheLanguage)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    QStringList seen;
    scripted->script = [&seen](QDialog& editor) {
        for (const char* name : {"btnInit", "btnOk", "btnCancel", "CheckBox1"})
            if (auto* button = editor.findChild<QAbstractButton*>(QString::fromLatin1(name)))
                seen << button->text();
        if (auto* detail = editor.findChild<QLabel*>(QStringLiteral("Label3")))
            seen << detail->text();
        if (auto* top = editor.findChild<QLabel*>(QStringLiteral("yLabel1")))
            seen << top->text();
    };
    ASSERT_TRUE(OpenEditor(6));
    EXPECT_EQ(seen, (QStringList{"Init", "Ok", "Cancel", "Throttle curve", "100%"}));
    seen.clear();
    ASSERT_TRUE(OpenEditor(2));
    EXPECT_EQ(seen, (QStringList{"Init", "Ok", "Cancel", "Speed curve", "5000"}));
    seen.clear();
    ASSERT_TRUE(OpenEditor(8));
    EXPECT_EQ(seen.last(), QStringLiteral("16k"));
    seen.clear();
    ASSERT_TRUE(OpenEditor(4));
    EXPECT_EQ(seen, (QStringList{"Ok", "Cancel", "liner on two click"}));
}

TEST_F(TableEditingTest, ASpeedRangeThatIsNoRangeIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    ASSERT_TRUE(user::Choose(List(0), 3)); // 5000 rpm at the bottom, 5000 at the top
    for (int item : {2, 4}) {
        const QString before = Box(item)->text();
        QStringList shown;
        scripted->script = [&shown](QDialog& dialog) {
            if (auto* info = qobject_cast<TfrmInfo*>(&dialog))
                shown << info->Label1()->text();
            else
                shown << QString::fromLatin1(dialog.metaObject()->className());
        };
        ASSERT_TRUE(OpenEditor(item));
        EXPECT_EQ(shown, QStringList{QStringLiteral("Error to Read Parameter.")}) << "item " << item;
        EXPECT_EQ(Box(item)->text(), before);
    }
    EXPECT_FALSE(window->HelpArea().isHidden());
}

TEST_F(TableEditingTest, ASpeedEntryWithoutANumberEndsInTheErrorBox)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    ASSERT_TRUE(user::Choose(List(0), 4)); // "fastrpm"
    ASSERT_TRUE(OpenEditor(4));
    EXPECT_TRUE(dialogs->modal.empty()) << "no editor is shown";
    ASSERT_EQ(dialogs->errors.size(), 1u);
    EXPECT_EQ(dialogs->errors.front(), QStringLiteral("'fast' is not a valid integer value"));
}

TEST_F(TableEditingTest, EmptyLinkTextsAreFilledInTheModel)
{
    // Item 2's range comes from the two items before it when its own texts
    // are empty: here items 0 and 1 again, placed right before a new item.
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    ITEM& curve = window->State().FModel.items[2];
    curve.locklink.clear();
    curve.minlink.clear();
    curve.maxlink.clear();
    ASSERT_TRUE(OpenEditor(2));
    // Items -1, 0 and 1: no lock list, so nothing is pinned before the last
    // point, and the range of items 0 and 1.
    EXPECT_EQ(curve.locklink, QStringLiteral("-1"));
    EXPECT_EQ(curve.minlink, QStringLiteral("0"));
    EXPECT_EQ(curve.maxlink, QStringLiteral("1"));
    ASSERT_EQ(dialogs->modal.size(), 1u);
}

TEST_F(TableEditingTest, OneEditorAtATime)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    int runs = 0;
    scripted->script = [this, &runs](QDialog& editor) {
        ++runs;
        window->Items().itemClick(Box(5));
        window->Items().itemClick(Box(6));
        ASSERT_TRUE(user::Press(Button(editor, "btnCancel")));
    };
    ASSERT_TRUE(OpenEditor(4));
    EXPECT_EQ(runs, 1) << "clicks on other tables while an editor is open do nothing";
    ASSERT_TRUE(OpenEditor(7));
    EXPECT_EQ(runs, 2);
}

TEST_F(TableEditingTest, PagesRebuiltUnderAnOpenEditorLoseNothing)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    scripted->script = [this](QDialog& editor) {
        ASSERT_TRUE(user::Press(Button(editor, "btnInit")));
        auto* plot = editor.findChild<PlotGrid*>(QStringLiteral("PlotGrid1"));
        ASSERT_TRUE(pointer::Click(plot, pointer::OnCurve(100, 10)));
        window->Pages().BuildParameterPages();
        ASSERT_TRUE(user::Press(Button(editor, "btnOk")));
    };
    ASSERT_TRUE(OpenEditor(6));
    ASSERT_NE(Box(6), nullptr);
    EXPECT_EQ(Box(6)->text(), QString::fromLatin1(BytesToHex(DefaultTable(ItemMode::Curve))))
        << "the new page's box keeps its own table";
}

TEST_F(TableEditingTest, TheReportKeepsCurveEditorsOpenButNotTheBarEditor)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    window->State().FPrinting = true;
    ASSERT_TRUE(OpenEditor(6));
    EXPECT_TRUE(dialogs->modal.empty());
    TfrmGraph* graph = window->Tables().GraphForm();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_TRUE(window->HelpArea().isHidden());
    EXPECT_EQ(graph->Curve().Nodes().size(), 2u) << "loaded: the default straight line";

    window->Items().itemClick(Box(7));
    EXPECT_EQ(window->Tables().Graph2Form(), nullptr) << "one curve editor at a time";

    window->Tables().FreeCurveEditor();
    EXPECT_EQ(window->Tables().GraphForm(), nullptr);
    EXPECT_FALSE(window->HelpArea().isHidden());

    ASSERT_TRUE(OpenEditor(7));
    ASSERT_NE(window->Tables().Graph2Form(), nullptr);
    window->Tables().FreeCurveEditor();

    QString modal;
    scripted->script = [&modal](QDialog& editor) { modal = QString::fromLatin1(editor.metaObject()->className()); };
    ASSERT_TRUE(OpenEditor(5));
    EXPECT_EQ(modal, QStringLiteral("TfrmAdjust")) << "the bar editor still runs modally";
}

TEST_F(TableEditingTest, EditorsFitTheScreenBesideTheSideBar)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    QSize curve, bars;
    scripted->script = [&](QDialog& editor) {
        (qobject_cast<TfrmAdjust*>(&editor) ? bars : curve) = editor.frameGeometry().size();
    };
    ASSERT_TRUE(OpenEditor(6));
    ASSERT_TRUE(OpenEditor(5));
    for (const QSize& size : {curve, bars}) {
        EXPECT_LE(size.width(), 1366);
        EXPECT_LE(size.height(), 768 - 60) << "room for a panel or title bar";
        EXPECT_GT(size.width(), 0);
    }
}

} // namespace

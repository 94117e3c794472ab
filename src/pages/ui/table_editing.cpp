/*
 * Opens the editor that fits a clicked table box and writes the edited table back into that box.
 * itemClick accepts only table boxes with a valid item tag while no editor is open, and OpenEditor
 * chooses by the item's mode between the curve editor (TfrmGraph), the frequency-curve editor
 * (TfrmGraph2) and the bar editor (TfrmAdjust). Each editor loads the box text as table bytes,
 * runs modally, and writes back only after Ok when its points differ from what it loaded. Curve
 * editors stay in FGraphForm or FGraph2Form so that, while FPrinting, one can stay open for the
 * report. FreeCurveEditor deletes them and restores the help panel and browser as
 * PrepareCurveEditor recorded them.
 */
#include "pages/ui/table_editing.h"

#include "core/control_names.h"
#include "core/scoped_flag.h"
#include "core/ui/window_services.h"
#include "core/utils.h"
#include "core/window_pages.h"
#include "pages/conversions.h"
#include "pages/page_plan.h"
#include "pages/table_codec.h"
#include "pages/ui/page_builder.h"
#include "pages/ui/tfrm_adjust.h"
#include "pages/ui/tfrm_graph.h"
#include "pages/ui/tfrm_graph2.h"
#include "widgets/dialogs.h"
#include "widgets/plot_grid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <algorithm>
#include <numeric>

namespace {

constexpr double kSpeedStep = 50; // speed tables are set in steps of 50 rpm

// A place for a dialog that keeps it on the screen the window is on.
QPoint OnScreen(QPoint at, QSize size, const QWidget& window)
{
    const QScreen* screen = window.screen();
    // A window not yet on a screen has no screen, and the requested point is returned unchanged.
    if (!screen)
        return at;
    const QRect area = screen->availableGeometry();
    const int x = std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    return {x, y};
}

// Gives a fixed-size view of the first N points; points must hold at least N entries.
template <std::size_t N>
std::span<int32_t, N> First(std::span<int32_t> points)
{
    return points.first<N>();
}

} // namespace

TableEditing::TableEditing(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("TableEditing"));
}

TfrmGraph* TableEditing::GraphForm() const
{
    return FGraphForm;
}

TfrmGraph2* TableEditing::Graph2Form() const
{
    return FGraph2Form;
}

// Only line edits marked with the TableBox property count as table boxes. Their tag is the item
// index, and it is range-checked before the items array is indexed.
void TableEditing::itemClick(QWidget* sender)
{
    auto* box = qobject_cast<QLineEdit*>(sender);
    if (!box || !box->property("TableBox").toBool())
        return;
    // One editor at a time, also while the report holds a curve editor open.
    if (FEditing || FGraphForm || FGraph2Form)
        return;
    const int index = ControlTag(box);
    if (index < 0 || index >= esc::kMaxItems)
        return;
    FWindow.RunHandler([this, box, index] { OpenEditor(box, index); });
}

// FEditing stays set until the chosen editor returns, so itemClick refuses any click made in the
// meantime. The modes Curve and SpeedCurve use the curve editor, FrequencyCurve uses the frequency
// editor, and every other mode uses the bars.
void TableEditing::OpenEditor(QLineEdit* box, int index)
{
    const ScopedFlag editing(FEditing);
    // Pages may be rebuilt while the editor is open; the box may go.
    const QPointer<QLineEdit> target(box);
    switch (FWindow.State().FModel.items[static_cast<std::size_t>(index)].Mode()) {
    case ItemMode::Curve:
    case ItemMode::SpeedCurve: EditCurve(target, index); break;
    case ItemMode::FrequencyCurve: EditFrequencyCurve(target, index); break;
    default: EditBars(target, index); break;
    }
}

// An empty link is filled in on the item itself, so later calls read the same index. Example: for
// the item at index 12, an empty minlink becomes "10".
int TableEditing::LinkIndex(QString& link, int fallback)
{
    if (link.isEmpty())
        link = QString::number(fallback);
    return ConvertInteger(link);
}

// By default the range comes from the two items just before the table. Each end is the rpm in the
// current text of that item's cbItem list. Example: lists showing 1000 and 3000 give {1000, 3000},
// while 3000 and 3000 are refused.
std::optional<TableEditing::SpeedRange> TableEditing::LinkedRange(ITEM& item, int index)
{
    const int minLink = LinkIndex(item.minlink, index - 2);
    const int maxLink = LinkIndex(item.maxlink, index - 1);
    const auto rpm = [this](int link) -> std::optional<int> {
        const auto* list = FindControl<QComboBox>(FWindow.Root(), ControlName("cbItem", link));
        if (!list)
            return std::nullopt;
        return std::optional<int>(ConvertRpm(list->currentText()));
    };
    const std::optional<int> lo = rpm(minLink);
    const std::optional<int> hi = rpm(maxLink);
    // Without both ends, or with the top not above the bottom, there is no
    // range to spread the table over.
    if (!lo || !hi || *hi <= *lo) {
        RefuseRange();
        return std::nullopt;
    }
    return SpeedRange{*lo, *hi};
}

int TableEditing::LockIndex(int lockLink) const
{
    // Without a lock list nothing before the last point is pinned.
    const auto* list = FindControl<QComboBox>(FWindow.Root(), ControlName("cbItem", lockLink));
    if (!list)
        return kShortCurvePoints;
    // No selection (-1) and entry 0 both become 1. In EditCurve the result is FLockIndex, and
    // TfrmGraph colours speed-curve nodes after index FLockIndex - 1 as locked.
    return std::clamp(list->currentIndex(), 1, kShortCurvePoints);
}

void TableEditing::RefuseRange()
{
    FWindow.ShowInfo(FWindow.LangText(QStringLiteral("parameter_error"), QStringLiteral("Error to Read Parameter.")), 1);
}

QString TableEditing::Detail(const ITEM& item) const
{
    return FWindow.IsChinese() ? item.cdetail : item.edetail;
}

// Controls are found by object name, so one list serves every editor. A name the editor lacks,
// such as btnInit on the bar editor, is skipped.
void TableEditing::SetButtonTexts(QDialog& editor) const
{
    const struct {
        const char* name;
        const char* key;
        const char* def;
    } texts[] = {{"btnInit", "btn_Init", "Init"},
                 {"btnOk", "btn_Ok", "Ok"},
                 {"btnCancel", "btn_Cancel", "Cancel"},
                 {"CheckBox1", "btn_liner", "liner on two click"}};
    for (const auto& t : texts)
        if (auto* button = editor.findChild<QAbstractButton*>(QString::fromLatin1(t.name)))
            button->setText(FWindow.LangText(QString::fromLatin1(t.key), QString::fromLatin1(t.def)));
}

void TableEditing::PlaceOverPages(QWidget& editor) const
{
    const QMainWindow& window = FWindow.Window();
    const auto* side = FWindow.Control<QWidget>(QString::fromLatin1(Names::Panel1));
    const QWidget* client = window.centralWidget();
    // The left edge is the frame's left plus Panel1's width, so the editor covers the pages and
    // not the side panel.
    const int left = window.frameGeometry().left() + (side ? side->width() : 0);
    // The top is the screen y of the central widget's origin, falling back to the window's
    // geometry top when there is no central widget.
    const int top = client ? client->mapToGlobal(QPoint(0, 0)).y() : window.geometry().top();
    editor.move(OnScreen(QPoint(left, top), editor.size(), window));
}

void TableEditing::PlaceAtRight(QWidget& editor) const
{
    const QMainWindow& window = FWindow.Window();
    const QRect frame = window.frameGeometry();
    // The editor sits 10 px inside the frame's right edge and is centred vertically. Example: a
    // frame at left 100 that is 1000 wide, with an editor 650 wide, gives x = 100 + 1000 - 650 -
    // 10 = 440.
    const QPoint at(frame.left() + frame.width() - editor.width() - 10,
                    frame.top() + (frame.height() - editor.height()) / 2);
    editor.move(OnScreen(at, editor.size(), window));
}

void TableEditing::PrepareCurveEditor(QDialog& editor, const QString& detail)
{
    const auto* web = FWindow.Control<QWidget>(QString::fromLatin1(Names::web));
    // The visibility is recorded before hiding anything, because FreeCurveEditor restores exactly
    // these two states.
    FHelpShown = !FWindow.HelpArea().isHidden();
    FWebShown = web && !web->isHidden();
    FWindow.HelpArea().hide();
    FWindow.MoveWeb(kWebParkedLeft);
    PlaceOverPages(editor);
    SetButtonTexts(editor);
    if (auto* label = editor.findChild<QLabel*>(QStringLiteral("Label3")))
        label->setText(detail);
}

void TableEditing::FreeCurveEditor()
{
    // With no editor open it returns at once, so a second call leaves the help panel alone.
    if (!FGraphForm && !FGraph2Form)
        return;
    // Deleting a null pointer does nothing, so a single call frees whichever editor exists. The
    // QPointers turn null once their objects are destroyed.
    delete FGraphForm.data();
    delete FGraph2Form.data();
    // The browser goes back over the help panel only if it was there: an
    // empty one would hide the item's help text.
    FWindow.HelpArea().setVisible(FHelpShown);
    FWindow.MoveWeb(FWebShown ? kWebHelpLeft : kWebParkedLeft);
}

void TableEditing::EditCurve(const QPointer<QLineEdit>& box, int index)
{
    ITEM& item = FWindow.State().FModel.items[static_cast<std::size_t>(index)];
    const bool speed = item.Mode() == ItemMode::SpeedCurve;
    SpeedRange range;
    int lock = 0;
    if (speed) {
        // The lock list defaults to the item three before the table. A missing range returns
        // before any editor is created, so there is nothing to free.
        const int lockLink = LinkIndex(item.locklink, index - 3);
        const std::optional<SpeedRange> linked = LinkedRange(item, index);
        if (!linked)
            return;
        range = *linked;
        lock = LockIndex(lockLink);
    }
    // Only speed curves map values through the rpm range; byte curves keep a scale of 1.
    const float scale = speed ? RangeScale(range.lo, range.hi) : 1.0f;
    const std::vector<uint8_t> bytes = TableBytes(box->text(), speed ? kSpeedTableLength : kByteTableLength);

    // Parented to the main window and held in a QPointer, so its deletion is seen after the modal
    // run.
    FGraphForm = new TfrmGraph(&FWindow.Window());
    PrepareCurveEditor(*FGraphForm, Detail(item));
    CurveEditing& curve = FGraphForm->Curve();
    curve.FMaxNodes = item.maxnode;
    // A speed curve uses an x step of 8, a value offset of range.lo and a range scale. It loads
    // only the first kShortCurvePoints points and makes every one of them a node. A byte curve
    // instead takes its nodes from the loaded bytes, up to kMostCurveNodes.
    if (speed) {
        curve.FXStep = 8.0f;
        curve.FYScale = scale;
        curve.FYOffset = static_cast<float>(range.lo);
        curve.FLockIndex = lock;
        const AxisTexts axes = SpeedCurveAxes(range.lo, range.hi);
        FGraphForm->SetAxisTexts(axes.x, axes.y);
        LoadSpeedCurve(bytes, range.lo, scale, lock, First<kShortCurvePoints>(curve.FPoints));
        std::array<int32_t, kShortCurvePoints> every{};
        std::iota(every.begin(), every.end(), 0);
        curve.SetNodes(every);
    } else {
        curve.FXStep = 2.0f;
        curve.FYScale = 1.0f;
        curve.FYOffset = 0.0f;
        const AxisTexts axes = ByteCurveAxes();
        FGraphForm->SetAxisTexts(axes.x, axes.y);
        LoadByteCurve(bytes, curve.FPoints);
        std::array<int32_t, kMostCurveNodes> nodes{};
        const int count = FindByteCurveNodes(curve.FPoints, nodes);
        curve.SetNodes(std::span<const int32_t>(nodes.data(), static_cast<std::size_t>(count)));
    }
    FGraphForm->PlotGrid1()->update();
    // While the report captures editors, the editor is only shown and left in FGraphForm; nothing
    // is written back and FreeCurveEditor runs later.
    if (FWindow.State().FPrinting) {
        FGraphForm->show();
        return;
    }
    // A copy of the points as loaded, so Ok without any edit can be detected.
    const auto loaded = curve.FPoints;
    const int result = FWindow.GetDialogs().ExecModal(*FGraphForm);
    // Ok without a change leaves the table exactly as it was: writing it
    // back would pin and round points nobody touched.
    if (result == CurveDialog::kResultOk && box && FGraphForm && FGraphForm->Curve().FPoints != loaded) {
        // A speed curve is stored with the same lo, hi and scale it was loaded with, so untouched
        // points map back through the same conversion.
        auto& points = FGraphForm->Curve().FPoints;
        box->setText(TableText(speed ? StoreSpeedCurve(First<kShortCurvePoints>(points), range.lo, range.hi, scale)
                                     : StoreByteCurve(points)));
    }
    // Runs after every modal end, whether Ok or Cancel.
    FreeCurveEditor();
}

void TableEditing::EditFrequencyCurve(const QPointer<QLineEdit>& box, int index)
{
    const ITEM& item = FWindow.State().FModel.items[static_cast<std::size_t>(index)];
    // The rpm or frequency range, and with it the value-axis labels, follows from the item's
    // cname. The x-axis texts stay as TfrmGraph2's constructor set them.
    const FrequencyRange range = FrequencyRangeOf(item.cname);
    const float scale = RangeScale(range.lo, range.hi);
    const std::vector<uint8_t> bytes = TableBytes(box->text(), kFrequencyTableLength);

    FGraph2Form = new TfrmGraph2(&FWindow.Window());
    PrepareCurveEditor(*FGraph2Form, Detail(item));
    FGraph2Form->SetAxisTexts({}, range.yLabels);
    FrequencyEditing& curve = FGraph2Form->Curve();
    curve.FMaxNodes = item.maxnode;
    curve.FXStep = 8.0f;
    curve.FYScale = scale;
    curve.FYOffset = static_cast<float>(range.lo);
    LoadFrequencyCurve(bytes, range.lo, scale, curve.FPoints);
    std::array<int32_t, kMostCurveNodes> nodes{};
    const int count = FindFrequencyNodes(curve.FPoints, curve.FXStep, nodes);
    curve.SetNodes(std::span<const int32_t>(nodes.data(), static_cast<std::size_t>(count)));
    // Nodes are found first; interpolation then fills the points between them before the dialog
    // shows.
    curve.InterpolateNodes();
    FGraph2Form->PlotGrid1()->update();
    if (FWindow.State().FPrinting) {
        FGraph2Form->show();
        return;
    }
    const auto loaded = curve.FPoints;
    const int result = FWindow.GetDialogs().ExecModal(*FGraph2Form);
    // Box and form are checked again because either may have been destroyed during the modal run.
    if (result == CurveDialog::kResultOk && box && FGraph2Form && FGraph2Form->Curve().FPoints != loaded)
        box->setText(TableText(StoreFrequencyCurve(FGraph2Form->Curve().FPoints, range.lo, scale)));
    FreeCurveEditor();
}

void TableEditing::EditBars(const QPointer<QLineEdit>& box, int index)
{
    ITEM& item = FWindow.State().FModel.items[static_cast<std::size_t>(index)];
    // Only BarTable items are speed tables with a linked rpm range. Every other bar item uses
    // 0..255 over byte-table bytes.
    const bool speed = item.Mode() == ItemMode::BarTable;
    SpeedRange range{0, 255};
    if (speed) {
        const std::optional<SpeedRange> linked = LinkedRange(item, index);
        if (!linked)
            return;
        range = *linked;
    }
    const std::vector<uint8_t> bytes = TableBytes(box->text(), speed ? kSpeedTableLength : kByteTableLength);

    // The bar editor lives for this click only.
    const QPointer<TfrmAdjust> form = new TfrmAdjust(&FWindow.Window());
    // The scope guard deletes the form on every return, including the early return after Cancel or
    // no change.
    const auto free = qScopeGuard([&form] { delete form.data(); });
    PlaceAtRight(*form);
    SetButtonTexts(*form);
    BarTable& table = form->Table();
    const std::vector<double> values = speed ? LoadSpeedTable(bytes, range.lo) : LoadByteTable(bytes);
    // The bars must exist before any value is set in the loop below.
    form->BuildTrackBars(static_cast<int>(values.size()), range.lo, range.hi);
    // Each value set runs the change rule, so the table shows as its
    // running maximum; speed tables then snap to their grid.
    for (int k = 0; k < static_cast<int>(values.size()); ++k) {
        table.SetValue(k, values[static_cast<std::size_t>(k)]);
        if (speed)
            table.SetStep(k, kSpeedStep);
        // The hint reads the value back from the table, so it shows the value after the change
        // rule and the snap.
        table.SetHint(k, BarTable::ValueText(table.Value(k)));
    }
    form->Refresh();
    // Taken after loading, so the running maximum and the snap alone do not count as an edit.
    const std::vector<double> loaded = table.Values();
    const int result = FWindow.GetDialogs().ExecModal(*form);
    // Cancel, a destroyed box or form, or unchanged values all leave the box text as it was.
    if (result != TfrmAdjust::kResultOk || !box || !form || form->Table().Values() == loaded)
        return;
    const std::vector<double> edited = form->Table().Values();
    box->setText(TableText(speed ? StoreSpeedTable(edited) : StoreByteTable(edited)));
}

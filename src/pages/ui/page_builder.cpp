#include "pages/ui/page_builder.h"

#include "core/numbers.h"
#include "core/utils.h"
#include "pages/conversions.h"
#include "widgets/parameter_controls.h"
#include "widgets/page_group_box.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kModeTag = 99;

// Forwards focus, clicks and keys of page controls to the item handlers.
class EventForwarder : public QObject {
public:
    EventForwarder(PageEvents* events, QObject* parent)
        : QObject(parent)
        , FEvents(events)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!FEvents || !widget)
            return false;
        // A control that hands its focus to a part of itself (the track
        // bar's slider) is the one whose focus counts.
        if (QWidget* owner = widget->parentWidget(); owner && owner->focusProxy() == widget)
            widget = owner;
        switch (event->type()) {
        case QEvent::FocusIn: FEvents->itemEnterFocus(widget); break;
        case QEvent::MouseButtonRelease:
            if (widget->property("TableBox").toBool())
                FEvents->itemClick(widget);
            break;
        case QEvent::KeyPress:
            if (widget->objectName() == QLatin1String("eName"))
                return FEvents->itemKeyDown(widget, static_cast<QKeyEvent*>(event));
            break;
        default: break;
        }
        return false;
    }

private:
    PageEvents* FEvents;
};

// A track bar's value label: the value with no decimals.
QString TrackValueText(const TrackBar& bar) { return esc::FormatFixed(bar.Value(), 0); }

void SetTag(QObject* control, int tag) { control->setProperty("Tag", tag); }

template <typename T>
T* MakeControl(QWidget* parent, const QString& name, int tag, QRect geometry, EventForwarder* forwarder)
{
    auto* control = new T(parent);
    control->setObjectName(name);
    SetTag(control, tag);
    control->setGeometry(geometry);
    if (forwarder) {
        control->installEventFilter(forwarder);
        if (QWidget* part = control->focusProxy())
            part->installEventFilter(forwarder);
    }
    control->show();
    return control;
}

QLabel* MakeCaption(QWidget* parent, const QString& name, int tag, QRect geometry, const QString& text)
{
    // A caption starts 3 below its row; 6 less height than the row's
    // controls puts its middle level with theirs.
    geometry.setHeight(kControlHeight - 6);
    auto* label = MakeControl<QLabel>(parent, name, tag, geometry, nullptr);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(12); // sizes are in scene units, like the geometry
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(text);
    return label;
}

ListCombo* MakeList(QWidget* parent, const QString& name, int tag, QRect geometry, const QStringList& options,
                    const PageBuildContext& ctx, EventForwarder* forwarder)
{
    auto* list = MakeControl<ListCombo>(parent, name, tag, geometry, forwarder);
    list->addItems(options);
    // A new list shows its default entry; its handler is bound afterwards, so
    // building a page runs no rule before the link pass.
    list->setCurrentIndex(options.isEmpty() ? -1 : FindDefaultIndex(options));
    if (ctx.events)
        QObject::connect(list, &ListCombo::ItemChanged, list, [events = ctx.events](ListCombo* self) { events->itemChange(self); });
    return list;
}

int CustomBound(const QString& text, bool tenths)
{
    if (tenths) {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        return ok ? v : 0;
    }
    return static_cast<int>(esc::ParseDecimal(text).value_or(0));
}

void MakeNumberBox(QWidget* parent, int n, const ITEM& item, int x0, int y, bool chinese, EventForwarder* forwarder)
{
    auto* box = MakeControl<NumberBox>(parent, ControlName("eItem", n), n, QRect(x0 + 292, y, 78, kControlHeight), forwarder);
    QFont font = box->font();
    font.setPixelSize(10);
    box->setFont(font);
    const bool tenths = item.Mode() == ItemMode::ListOwnTenths;
    box->setDecimals(tenths ? 1 : 0);
    box->setSingleStep(tenths ? 0.1 : 1);
    const double min = tenths ? CustomBound(item.mincustom, true) / 10.0 : esc::ParseDecimal(item.mincustom).value_or(0);
    const double max = tenths ? CustomBound(item.maxcustom, true) / 10.0 : esc::ParseDecimal(item.maxcustom).value_or(0);
    box->setRange(min, std::max(min, max));
    box->setValue(min);
    const QString unit = chinese ? item.cunit : item.eunit;
    if (!unit.isEmpty())
        box->setSuffix(u' ' + unit);
    box->setEnabled(false);
}

std::vector<uint8_t> InitialTable(const ITEM& item, int n, const PageBuildContext& ctx)
{
    if (item.Mode() != ItemMode::BarTable && item.Mode() != ItemMode::SpeedCurve)
        return DefaultTable(item.Mode());
    // A link that is no number, or an "rpm" entry with no number before its
    // "rpm", is a typing error in the model: the build ends with it.
    const auto linked = [&](const QString& link, int fallback) -> std::optional<int> {
        const int index = link.isEmpty() ? fallback : ConvertInteger(link);
        const auto* list = FindControl<ListCombo>(ctx.root, ControlName("cbItem", index));
        if (!list || !list->currentText().contains(QStringLiteral("rpm")))
            return std::nullopt;
        return ConvertRpm(list->currentText());
    };
    // A link to an item without a list (or one not built yet, or whose
    // entry names no speed) gives no end of the speed range: the table then
    // starts flat at zero until the device's own table replaces it.
    const auto lo = linked(item.minlink, n - 2);
    const auto hi = linked(item.maxlink, n - 1);
    return SpeedTable(lo.value_or(0), hi.value_or(lo.value_or(0)));
}

void MakeItemControls(QWidget* parent, int n, const PlannedRow& row, const PageBuildContext& ctx, EventForwarder* forwarder)
{
    const ITEM& item = ctx.model->items[static_cast<std::size_t>(n)];
    const int x0 = row.x0;
    const int y = row.Y();
    const ItemMode mode = item.Mode();
    const bool track = mode == ItemMode::Track || mode == ItemMode::TrackAlternate;
    // Whatever does not convert ends the build before the item has a
    // control, so no half-made row stays behind.
    const QStringList options = HasList(mode) || track ? ItemOptions(item, ctx.chinese) : QStringList();
    const std::vector<uint8_t> table = IsTableMode(mode) ? InitialTable(item, n, ctx) : std::vector<uint8_t>();
    // A range beyond what a double holds leaves the bar at 0..0.
    const TrackRange range = track ? PlanTrackBar(item, options).value_or(TrackRange{0, 0, 1, 0}) : TrackRange{};

    MakeCaption(parent, ControlName("lItem", n), n, QRect(x0, y + 3, 170, kControlHeight), ctx.chinese ? item.cname : item.ename);
    if (HasList(mode)) {
        const int width = (mode == ItemMode::ListOwnValue || mode == ItemMode::ListOwnTenths) ? 120 : 200;
        MakeList(parent, ControlName("cbItem", n), n, QRect(x0 + 170, y, width, kControlHeight), options, ctx, forwarder);
    }
    if (mode == ItemMode::ListOwnValue || mode == ItemMode::ListOwnTenths) {
        MakeNumberBox(parent, n, item, x0, y, ctx.chinese, forwarder);
    } else if (IsTableMode(mode)) {
        auto* box = MakeControl<QLineEdit>(parent, ControlName("eItem", n), n, QRect(x0 + 290, y, 80, kControlHeight), forwarder);
        box->setReadOnly(true);
        box->setProperty("TableBox", true);
        box->setText(QString::fromLatin1(BytesToHex(table)));
        box->hide();
    } else if (track) {
        auto* bar = MakeControl<TrackBar>(parent, ControlName("eItem", n), n, QRect(x0 + 170, y, 150, kControlHeight), forwarder);
        auto* value = MakeControl<QLabel>(parent, ControlName("leItem", n), n, QRect(x0 + 320, y, 50, kControlHeight), nullptr);
        value->setAlignment(Qt::AlignCenter);
        bar->SetStep(range.step);
        bar->SetRange(range.min, range.max);
        bar->SetValue(range.value);
        value->setText(TrackValueText(*bar));
        // The label follows every change of the bar, whoever makes it, and is
        // current before the item handler hears of the change.
        QObject::connect(bar, &TrackBar::ValueChanged, value, [value](TrackBar* self) { value->setText(TrackValueText(*self)); });
        if (ctx.events)
            QObject::connect(bar, &TrackBar::ValueChanged, bar, [events = ctx.events](TrackBar* self) { events->itemChange(self); });
    } else if (mode == ItemMode::Display) {
        auto* display = MakeControl<QLineEdit>(parent, ControlName("eItem", n), n, QRect(x0 + 170, y, 200, kControlHeight), forwarder);
        display->setReadOnly(true);
        display->setText(DisplayText(item, n, ctx.display));
    }
}

void MakeModeRow(QWidget* parent, const PlannedRow& row, const PageBuildContext& ctx, EventForwarder* forwarder)
{
    const int x0 = row.x0;
    const int y = row.Y();
    const SITE& site = ctx.model->site;
    const QStringList modes = ExpandValueList(ctx.chinese ? site.cvalue : site.evalue);
    MakeCaption(parent, QStringLiteral("lMode"), kModeTag, QRect(x0, y + 3, 90, kControlHeight), ctx.modeCaption);
    MakeList(parent, QStringLiteral("cbMode"), kModeTag, QRect(x0 + 100, y, 120, kControlHeight), modes, ctx, forwarder);
    auto* name = MakeControl<QLineEdit>(parent, QStringLiteral("eName"), kModeTag, QRect(x0 + 230, y, 140, kControlHeight), forwarder);
    name->setMaxLength(15);
}

} // namespace

QString ControlName(const char* prefix, int index) { return QLatin1String(prefix) + QString::number(index); }

int ControlTag(const QObject* control)
{
    bool ok = false;
    const int tag = control ? control->property("Tag").toInt(&ok) : -1;
    return ok ? tag : -1;
}

QStringList ItemOptions(const ITEM& item, bool chinese)
{
    return ExpandValueList(chinese ? item.cvalue : item.evalue);
}

void BuildPageControls(QWidget* page, int L, const PageBuildContext& ctx, bool& modeRowMade)
{
    auto* forwarder = new EventForwarder(ctx.events, page);
    const PagePlan plan = PlanPage(*ctx.model, L, modeRowMade);
    std::vector<QGroupBox*> boxes;
    for (const PlannedBox& b : plan.boxes) {
        auto* box = new PageGroupBox(QStringLiteral("v"), page);
        box->setGeometry(kGroupBoxX, b.y, kGroupBoxWidth, b.height);
        box->show();
        boxes.push_back(box);
    }
    for (const PlannedRow& row : plan.rows) {
        QWidget* parent = row.box >= 0 ? boxes[static_cast<std::size_t>(row.box)] : page;
        if (row.item < 0)
            MakeModeRow(parent, row, ctx, forwarder);
        else
            MakeItemControls(parent, row.item, row, ctx, forwarder);
    }
    if (!plan.conversionError.empty())
        throw ConversionError(plan.conversionError);
}

void ShowTrackValue(const QWidget* root, int index)
{
    const auto* bar = FindControl<TrackBar>(root, ControlName("eItem", index));
    auto* label = FindControl<QLabel>(root, ControlName("leItem", index));
    if (bar && label)
        label->setText(TrackValueText(*bar));
}

void RunLinkPass(const QWidget* root, const VERSION& model, PageEvents* events)
{
    if (!events)
        return;
    for (int L = 0; L < model.tabcount; ++L) {
        for (const int n : GroupItems(model.tabs[static_cast<std::size_t>(L)].group, model.itemcount)) {
            const QString& link = model.items[static_cast<std::size_t>(n)].link;
            if (link == QStringLiteral("0") || link.isEmpty())
                continue;
            auto* list = FindControl<ListCombo>(root, ControlName("cbItem", n));
            // The list's own state counts: the window is disabled around the
            // device operations that show settings.
            if (list && list->isEnabledTo(root))
                events->itemChange(list);
        }
    }
}

void EnableParameterControls(const QWidget* root, const VERSION& model, bool enable)
{
    for (int L = 0; L < model.tabcount; ++L) {
        for (const int n : GroupItems(model.tabs[static_cast<std::size_t>(L)].group, model.itemcount)) {
            const ItemMode mode = model.items[static_cast<std::size_t>(n)].Mode();
            if (!HasList(mode))
                continue;
            if (auto* list = FindControl<QWidget>(root, ControlName("cbItem", n)))
                list->setEnabled(enable);
            if (mode == ItemMode::ListOwnValue || mode == ItemMode::ListOwnTenths || IsTableMode(mode)) {
                if (auto* editor = FindControl<QWidget>(root, ControlName("eItem", n)))
                    editor->setEnabled(enable);
            }
        }
    }
}

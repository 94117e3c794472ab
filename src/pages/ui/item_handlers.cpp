#include "pages/ui/item_handlers.h"

#include "core/control_names.h"
#include "core/ui/window_services.h"
#include "pages/link_rules.h"
#include "pages/ui/help_panel.h"
#include "pages/ui/stored_mode_reload.h"
#include "pages/ui/table_editing.h"
#include "widgets/parameter_controls.h"
#include "widgets/shell_widgets.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace {

// The help callout while it points at a control: its pointer takes the
// panel's left margin and reaches the edge next to the pages; the right edge
// stays where it is without a pointer. (A pointer further left would stick
// out of the help panel, which clips it.)
constexpr int kCalloutLength = 11;
constexpr int kCalloutLeft = 0;
constexpr int kCalloutWidth = 219;
constexpr int kCalloutAbove = 5;

// Tags of the fixed boxes whose help comes from section "common".
struct FixedBox {
    const char* name;
    int tag;
};
constexpr FixedBox kFixedBoxes[] = {
    {Names::eController, 100},
    {Names::eHardware, 101},
    {Names::eFirmware, 102},
    {Names::cbFirmware, 103},
};
constexpr int kCalculatorTag = 104;
constexpr int kCalculatorBoxes = 19;
constexpr int kNameLength = 15;

// The control's own switch, whatever its parents' (the window is disabled
// around device operations that fill the pages).
bool OwnEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

// A list's last entry is its custom entry for items with a value editor.
bool LastEntryChosen(const QComboBox* list) { return list->count() > 0 && list->currentIndex() == list->count() - 1; }

// The value editor of an item beside its list: the custom-value number box
// or the table box. Other kinds of eItem are no value editors.
QWidget* ValueEditor(const QWidget* root, const QString& suffix)
{
    auto* editor = FindControl<QWidget>(root, QStringLiteral("eItem") + suffix);
    if (qobject_cast<NumberBox*>(editor))
        return editor;
    if (qobject_cast<QLineEdit*>(editor) && editor->property("TableBox").toBool())
        return editor;
    return nullptr;
}

// The kinds of control that carry a help tag, in the order they are tested.
bool IsHelpControl(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const TrackBar*>(w) || qobject_cast<const CaptionedBox*>(w);
}

// Removes a list from the running set when its handler ends, on every way out.
class RunningScope {
public:
    RunningScope(std::vector<const QObject*>& running, const QObject* list)
        : FRunning(running)
        , FList(list)
    {
        FRunning.push_back(list);
    }
    ~RunningScope() { FRunning.erase(std::find(FRunning.begin(), FRunning.end(), FList)); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    std::vector<const QObject*>& FRunning;
    const QObject* FList;
};

} // namespace

ItemHandlers::ItemHandlers(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("PageHandlers"));
    BindFixedBoxes();
}

void ItemHandlers::BindFixedBoxes()
{
    const auto bind = [this](QWidget* box, int tag) {
        if (!box)
            return;
        if (!box->property("Tag").isValid())
            box->setProperty("Tag", tag);
        // Compound boxes take the focus in a part of themselves.
        box->installEventFilter(this);
        for (QWidget* part : box->findChildren<QWidget*>())
            part->installEventFilter(this);
    };
    for (const FixedBox& fixed : kFixedBoxes)
        bind(FWindow.Control<QWidget>(QString::fromLatin1(fixed.name)), fixed.tag);
    for (int n = 1; n <= kCalculatorBoxes; ++n)
        bind(FWindow.Control<QWidget>(QStringLiteral("calcTextBox%1").arg(n)), kCalculatorTag);
}

bool ItemHandlers::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The box that carries the tag, also when a part of it took the focus.
        for (auto* w = qobject_cast<QWidget*>(watched); w; w = w->parentWidget()) {
            if (w->property("Tag").isValid()) {
                FWindow.RunHandler([this, w] { itemEnterFocus(w); });
                break;
            }
        }
    }
    return false;
}

void ItemHandlers::itemChange(QWidget* sender)
{
    if (auto* bar = qobject_cast<TrackBar*>(sender)) {
        ShowTrackValue(FWindow.Root(), ControlTag(bar));
        return;
    }
    auto* list = qobject_cast<ListCombo*>(sender);
    if (!list)
        return;
    if (list->objectName() == QLatin1String(Names::cbMode)) {
        ReloadStoredMode(FWindow, *list);
        return;
    }
    if (FNestedError) {
        // Run from a rule of another list's handler: an error ends this
        // handler and then that one, as an exception would, and is shown
        // once, by the outermost.
        std::exception_ptr* slot = std::exchange(FNestedError, nullptr);
        try {
            ListChange(list);
        } catch (...) {
            *slot = std::current_exception();
        }
        FNestedError = slot;
        return;
    }
    FWindow.RunHandler([this, list] { ListChange(list); });
}

void ItemHandlers::RunNested(const std::function<void()>& change)
{
    // The change handler it raises runs inside this one; an error that ends
    // it comes back here and ends this handler too.
    std::exception_ptr error;
    {
        const auto restore = qScopeGuard([this, outer = std::exchange(FNestedError, &error)] { FNestedError = outer; });
        change();
    }
    if (error)
        std::rethrow_exception(error);
}

void ItemHandlers::ListChange(ListCombo* list)
{
    const int index = ControlTag(list);
    if (index < 0 || index >= esc::kMaxItems)
        return;
    if (std::find(FRunning.begin(), FRunning.end(), list) != FRunning.end())
        return;
    const RunningScope running(FRunning, list);
    // Rules run handlers of other lists, which may wait; the pages may be
    // rebuilt meanwhile and this list go with them.
    const QPointer<ListCombo> self(list);
    const ITEM& item = FWindow.State().FModel.items[static_cast<std::size_t>(index)];
    const ItemMode mode = item.Mode();
    // A speed table's list applies no rules of its own.
    if (mode != ItemMode::BarTable) {
        const LinkRules parsed = ParseLinkRules(item.link);
        for (const LinkRule& rule : parsed.rules) {
            if (!self)
                return;
            ApplyRule(self, rule);
        }
        if (parsed.cut)
            return;
        for (const LinkRule& rule : parsed.rules)
            Cascade(rule);
    }
    if (self)
        EditorStep(self, index);
}

void ItemHandlers::ApplyRule(ListCombo* list, const LinkRule& rule)
{
    const QWidget* root = FWindow.Root();
    QPointer<ListCombo> target = FindControl<ListCombo>(root, QStringLiteral("cbItem") + rule.target);
    if (!target)
        return;
    const LinkKind kind = ParseLinkKind(rule.kind);
    if (kind == LinkKind::Other)
        return;
    const bool equal = LinkNumber(rule.value) == list->currentIndex();
    switch (kind) {
    case LinkKind::Hide:
        target->setVisible(!equal);
        if (QWidget* editor = ValueEditor(root, rule.target))
            editor->setVisible(!target->isHidden());
        return;
    case LinkKind::Disable: target->setEnabled(!equal); break;
    case LinkKind::Select:
        // Runs the target's own handler at once, rules and all.
        if (equal) {
            const int entry = LinkNumber(rule.setvalue);
            RunNested([&target, entry] {
                if (target)
                    target->SelectFromCode(entry);
            });
        }
        break;
    case LinkKind::Other: return;
    }
    if (!target)
        return;
    if (QWidget* editor = ValueEditor(root, rule.target))
        editor->setEnabled(OwnEnabled(target) && LastEntryChosen(target));
}

void ItemHandlers::Cascade(const LinkRule& rule)
{
    auto* target = FindControl<ListCombo>(FWindow.Root(), QStringLiteral("cbItem") + rule.target);
    if (!target || !OwnEnabled(target))
        return;
    const int index = ControlTag(target);
    if (index < 0 || index >= esc::kMaxItems)
        return;
    if (HasLinkRules(FWindow.State().FModel.items[static_cast<std::size_t>(index)].link))
        RunNested([this, target] { itemChange(target); });
}

void ItemHandlers::EditorStep(ListCombo* list, int index)
{
    const ItemMode mode = FWindow.State().FModel.items[static_cast<std::size_t>(index)].Mode();
    const bool ownValue = mode == ItemMode::ListOwnValue || mode == ItemMode::ListOwnTenths;
    if (!ownValue && !IsTableMode(mode))
        return;
    QPointer<QWidget> editor = ValueEditor(FWindow.Root(), QString::number(index));
    if (!editor)
        return;
    const bool custom = LastEntryChosen(list);
    editor->setEnabled(custom);
    if (!custom)
        return;
    editor->setFocus();
    const AppState& s = FWindow.State();
    // While a read or a reload fills the lists, the pages are rebuilt or a
    // file is applied, the editor is only made ready, not opened.
    if (editor && IsTableMode(mode) && !s.FBusy && !s.FLanguageSwitching && !FEditorsHeld)
        itemClick(editor);
}

void ItemHandlers::itemEnterFocus(QWidget* sender)
{
    int tag = 0;
    int offset = 0;
    if (sender && IsHelpControl(sender)) {
        tag = std::max(ControlTag(sender), 0);
        const QWidget* parent = sender->parentWidget();
        offset = sender->y() + (parent ? parent->y() : 0) - kCalloutAbove;
    }
    if (auto* callout = FWindow.Control<CalloutPanel>(QString::fromLatin1(Names::Panel2))) {
        callout->SetCalloutOffset(offset);
        callout->SetCalloutLength(kCalloutLength);
        callout->setGeometry(kCalloutLeft, callout->y(), kCalloutWidth, callout->height());
    }
    FWindow.Help().ShowHelp(tag);
}

void ItemHandlers::itemClick(QWidget* sender)
{
    FWindow.Tables().itemClick(sender);
}

bool ItemHandlers::itemKeyDown(QWidget* sender, QKeyEvent* event)
{
    auto* name = qobject_cast<QLineEdit*>(sender);
    if (!name || !event || name->text().size() < kNameLength)
        return false;
    // Moving the focus on is no editing key.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return false;
    // Typing over a selection, or selecting all, never makes the name
    // longer: a user can then type a new name over the one the device sent,
    // which always fills the 15 characters with blanks.
    if (name->hasSelectedText() || event->matches(QKeySequence::SelectAll))
        return false;
    // A full name loses its last character to any key; the key's own action
    // is dropped, but a character typed with it still goes in, so the name
    // never grows past 15 characters and Backspace cuts exactly one.
    name->setText(name->text().left(kNameLength - 1));
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    return !printable;
}

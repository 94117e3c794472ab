/*
 * Carries a device's settings between the byte buffer and the page controls, in both directions.
 * BufferToControls gets a DecodedSettings from DecodeSettings and shows the stored mode and then
 * each item. For a list, ShowItem goes through SetComboFromByte or SetNumberComboFromByte, which
 * pass the list's current texts to a decide function and apply its result with ApplyDecision. Any
 * value that cannot be shown as held sets FValueOutOfRange, which becomes the outcome's upgrade
 * request. ControlsToBuffer reads the same controls back into PageReadings, and EncodeSettings
 * writes them into FDeviceBuffer.
 */
#include "pages/ui/settings_codec.h"

#include "pages/page_plan.h"
#include "pages/settings_map.h"
#include "widgets/parameter_controls.h"
#include "pages/ui/page_builder.h"

#include <QLineEdit>
#include <QPointer>
#include <cmath>

namespace {

// The texts the list shows now, in order; the decide functions work on these and not on the
// model's options. An empty list gives an empty result.
QStringList EntriesOf(const QComboBox* list)
{
    QStringList entries;
    for (int k = 0; k < list->count(); ++k)
        entries << list->itemText(k);
    return entries;
}

// On a parameter error only KeepDeviceByte is called, and the list's texts, enabled state and
// selection stay as they were. Otherwise the texts are set first, then the enabled state, then the
// selection.
ComboShown ApplyDecision(ListCombo* list, const ComboDecision& d)
{
    if (d.parameterError) {
        list->KeepDeviceByte();
        return ComboShown::ParameterError;
    }
    // Only trailing entries go: a list of 5 with 3 decided entries loses indices 4 and then 3.
    while (list->count() > d.entries.size())
        list->removeItem(list->count() - 1);
    // Only texts that differ are set again, so entries that already match are left untouched.
    for (int k = 0; k < d.entries.size(); ++k) {
        if (list->itemText(k) != d.entries[k])
            list->setItemText(k, d.entries[k]);
    }
    list->setEnabled(d.enabled);
    list->SelectFromCode(d.selected);
    return d.outOfRange ? ComboShown::OutOfRange : ComboShown::Shown;
}

// Shows the stored mode; false when the device's mode index lies beyond its
// own mode count (the list would show, and write back, another mode).
bool ShowStoredMode(const QWidget* root, const StoredModeValues& mode)
{
    bool shown = true;
    if (auto* list = FindControl<ListCombo>(root, QStringLiteral("cbMode"))) {
        // The index counts from 0, so with 4 modes an index of 3 is shown and an index of 4 is
        // not. The index is still passed to SelectFromCode.
        shown = mode.index < mode.count;
        // The names are rebuilt only when the count differs, so a list with the right count keeps
        // its own texts.
        if (list->count() != mode.count) {
            QStringList names;
            for (int k = 1; k <= mode.count; ++k)
                names << QStringLiteral("Mode %1").arg(k);
            list->clear();
            list->addItems(names);
        }
        list->SelectFromCode(mode.index);
    }
    if (auto* name = FindControl<QLineEdit>(root, QStringLiteral("eName"))) {
        name->setText(mode.name);
        name->setEnabled(true);
    }
    return shown;
}

// Shows one item; false when a value cannot be shown as the device holds it.
bool ShowItem(const QWidget* root, const ItemValues& item, QStringList& parameterErrors)
{
    bool shown = !item.unusable;
    const QString listName = ControlName("cbItem", item.item);
    const QString editorName = ControlName("eItem", item.item);
    if (!item.reported) {
        // An item the device does not have keeps what the build gave it and
        // is not offered for editing.
        for (const QString& name : {listName, editorName})
            if (auto* control = FindControl<QWidget>(root, name))
                control->setEnabled(false);
        return true;
    }
    if (item.list) {
        const ListValues& l = *item.list;
        // A percent list decides through DecidePercentCombo, and any other list through
        // DecideCombo.
        const ComboShown result = l.percent ? SetNumberComboFromByte(root, listName, l.def, l.enabled, l.max, l.value)
                                            : SetComboFromByte(root, listName, l.def, l.enabled, l.max, l.value);
        // Out of range marks the item as not shown. A parameter error only records the list's
        // name, and ShowDeviceSettings shows one message for each recorded name.
        if (result == ComboShown::OutOfRange)
            shown = false;
        else if (result == ComboShown::ParameterError)
            parameterErrors << listName;
    }
    if (item.tableHex) {
        auto* box = FindControl<QLineEdit>(root, editorName);
        // Only an editor flagged by the TableBox property takes the hex text.
        if (box && box->property("TableBox").toBool())
            box->setText(*item.tableHex);
    }
    if (item.custom) {
        if (auto* box = FindControl<NumberBox>(root, editorName)) {
            box->setRange(item.custom->min, item.custom->max);
            box->setValue(item.custom->value);
            // The box keeps its value within the device's bounds; while the
            // own value is in use, one outside them would be written back changed.
            const auto* list = FindControl<QComboBox>(root, listName);
            // The own value is in use when the last entry is selected: with 4 entries, that is
            // index 3.
            const bool inUse = list && list->count() > 0 && list->currentIndex() == list->count() - 1;
            if (inUse && std::abs(box->value() - item.custom->value) > 1e-6)
                shown = false;
        }
    }
    if (item.track) {
        QPointer<TrackBar> bar = FindControl<TrackBar>(root, editorName);
        if (bar) {
            bar->setEnabled(true);
            bar->SetValue(*item.track);
            // A value off the bar's range or steps would be written back
            // changed; the handler run by SetValue may have rebuilt the page.
            if (bar && std::abs(bar->Value() - *item.track) > 1e-9)
                shown = false;
            // SetValue reports no change when the bar held the value already.
            ShowTrackValue(root, item.item);
        }
    }
    return shown;
}

} // namespace

ComboShown SetComboFromByte(const QWidget* root, const QString& name, int def, bool enabled, int max, int value)
{
    auto* list = FindControl<ListCombo>(root, name);
    if (!list)
        return ComboShown::NoList;
    return ApplyDecision(list, DecideCombo(EntriesOf(list), def, enabled, max, value));
}

ComboShown SetNumberComboFromByte(const QWidget* root, const QString& name, int def, bool enabled, int max, int value)
{
    auto* list = FindControl<ListCombo>(root, name);
    if (!list)
        return ComboShown::NoList;
    return ApplyDecision(list, DecidePercentCombo(EntriesOf(list), def, enabled, max, value));
}

DecodeOutcome BufferToControls(AppState& state, const QWidget* root, PageEvents* events, const DeviceMenuState& menus)
{
    DecodeOutcome outcome;
    // Cleared first, so the flag reports this decode alone. An unshown stored mode, too many items
    // or any unshown item sets it again.
    state.FValueOutOfRange = false;
    const CodecFamily family = CodecFamilyOf(state);
    const DecodedSettings decoded = DecodeSettings(family, state.FModel, state, state.FDeviceBuffer);

    if (decoded.storedMode && !ShowStoredMode(root, *decoded.storedMode))
        state.FValueOutOfRange = true;
    if (decoded.tooManyItems)
        state.FValueOutOfRange = true;
    for (const ItemValues& item : decoded.items) {
        if (!ShowItem(root, item, outcome.parameterErrors))
            state.FValueOutOfRange = true;
    }

    // Runs after every item is shown, so the link rules act on the decoded values rather than the
    // build's defaults.
    RunLinkPass(root, state.FModel, events);

    outcome.pleaseUpgrade = state.FValueOutOfRange;
    ShownPageInputs in;
    in.speedControllerSelected = menus.speedControllerSelected;
    in.relaybox5Selected = menus.relaybox5Selected;
    in.readFailCount = state.FReadFailCount;
    in.controller = state.FController;
    in.hardware = state.FHardware;
    outcome.page = PageAfterDecode(in);
    return outcome;
}

void ControlsToBuffer(AppState& state, const QWidget* root)
{
    PageReadings readings;
    // A list with no selection (index -1) leaves the default modeIndex in the readings.
    if (const auto* list = FindControl<QComboBox>(root, QStringLiteral("cbMode")); list && list->currentIndex() >= 0)
        readings.modeIndex = list->currentIndex();
    if (const auto* name = FindControl<QLineEdit>(root, QStringLiteral("eName")))
        readings.modeName = name->text();

    const VERSION& model = state.FModel;
    // Bounded by both the count and the vector: an itemcount of 12 with 10 items reads 10, and a
    // negative count reads none.
    const int itemLimit = std::clamp(model.itemcount, 0, static_cast<int>(model.items.size()));
    readings.items.resize(static_cast<std::size_t>(itemLimit));
    for (int i = 0; i < itemLimit; ++i) {
        ItemReading& r = readings.items[static_cast<std::size_t>(i)];
        const ItemMode mode = model.items[static_cast<std::size_t>(i)].Mode();
        const auto* list = FindControl<QComboBox>(root, ControlName("cbItem", i));
        const auto* ours = qobject_cast<const ListCombo*>(list);
        // A list that keeps the device byte gives no selection, so the reading's selection fields
        // stay at their defaults.
        if (list && list->currentIndex() >= 0 && !(ours && ours->KeepsDeviceByte())) {
            r.selected = list->currentIndex();
            r.lastSelected = list->currentIndex() == list->count() - 1;
            r.selectedText = list->currentText();
        }
        const QString editorName = ControlName("eItem", i);
        // The item's mode decides which editor is read. Items of any other mode contribute only
        // their list.
        if (mode == ItemMode::Track || mode == ItemMode::TrackAlternate) {
            if (const auto* bar = FindControl<TrackBar>(root, editorName))
                r.track = bar->Value();
        } else if (mode == ItemMode::ListOwnValue || mode == ItemMode::ListOwnTenths) {
            if (const auto* box = FindControl<NumberBox>(root, editorName))
                r.number = box->value();
        } else if (IsTableMode(mode)) {
            if (const auto* box = FindControl<QLineEdit>(root, editorName); box && box->property("TableBox").toBool())
                r.tableText = box->text();
        }
    }
    // The encoded settings are written into FDeviceBuffer in place.
    EncodeSettings(CodecFamilyOf(state), model, state, readings, state.FDeviceBuffer);
}

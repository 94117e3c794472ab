/*
 * Connects the File menu's export and import entries. Export reads the pages' controls and
 * language texts into ExportTexts and ExportPages, then writes the bytes ExportFileBytes makes
 * through a save file. Import loads the chosen file as an INI document and plans it against this
 * device's section and the importable items. It then applies each planned action to the controls
 * while editors are held, and finally raises any error the plan reported. WalkedItems supplies the
 * item order to both directions.
 */
#include "tools/ui/settings_export.h"

#include "core/control_names.h"
#include "core/ini_document.h"
#include "core/ui/window_services.h"
#include "core/utils.h"
#include "pages/ui/item_handlers.h"
#include "pages/page_plan.h"
#include "tools/export_format.h"
#include "tools/file_filter.h"
#include "tools/import_format.h"
#include "tools/tools_log.h"
#include "widgets/dialogs.h"
#include "widgets/parameter_controls.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <algorithm>

namespace {

// This makes control names such as "eItem" with 7 giving "eItem7", as the page builder names them.
QString ItemControl(const char* prefix, int index) { return QLatin1String(prefix) + QString::number(index); }

// In Latin-1 every byte maps to one character, and the explicit length keeps any embedded zero
// bytes.
QString Identity(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

bool WriteFile(const QString& path, QByteArray bytes)
{
    // The file is read by other tools as plain UTF-8: no byte-order mark.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // QSaveFile writes beside the target. If the write fails, cancelWriting discards that copy and
    // leaves any existing file at the path as it was; commit replaces the target only on success.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

SettingsExport::SettingsExport(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("SettingsExport"));
}

void SettingsExport::Wire()
{
    // Entries the menu lacks are skipped without a connection. Each click runs its member handler
    // through RunHandler.
    const auto onTrigger = [this](const char* name, void (SettingsExport::*handler)()) {
        if (QAction* item = FWindow.MenuItem(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this,
                    [this, handler] { FWindow.RunHandler([this, handler] { (this->*handler)(); }); });
    };
    onTrigger(Names::Export1, &SettingsExport::Export1Click);
    onTrigger(Names::Import1, &SettingsExport::Import1Click);
}

std::vector<int> SettingsExport::WalkedItems() const
{
    const VERSION& model = FWindow.State().FModel;
    // Counts from the model are clamped before use, so a negative tab count gives no items, and
    // item numbers stay within the item array.
    const int itemcount = std::clamp(model.itemcount, 0, esc::kMaxItems);
    std::vector<int> items;
    for (int L = 0; L < std::clamp(model.tabcount, 0, esc::kMaxTabs); ++L)
        for (const int n : GroupItems(model.tabs[static_cast<std::size_t>(L)].group, itemcount))
            items.push_back(n);
    return items;
}

QString SettingsExport::Section() const
{
    const AppState& s = FWindow.State();
    return ExportSection(Identity(s.FController), Identity(s.FHardware), Identity(s.FFirmware));
}

// Each lookup passes the field's own default, so a key the language lacks keeps ExportTexts'
// value. The column width and column count are read from the language INI's "common" section only
// when one is loaded.
ExportTexts SettingsExport::Texts() const
{
    ExportTexts t;
    const auto text = [this](const char* key, QString& value) { value = FWindow.LangText(QString::fromLatin1(key), value); };
    text("export_top", t.top);
    text("export_controller", t.controller);
    text("export_hardware", t.hardware);
    text("export_firmware", t.firmware);
    text("export_bottom", t.bottom);
    text("lMode", t.mode);
    text("lName", t.name);
    if (const auto& ini = FWindow.State().FLangIni) {
        t.colWidth = ini->ReadInteger(QStringLiteral("common"), QStringLiteral("colwidth"), t.colWidth);
        t.colNumber = ini->ReadInteger(QStringLiteral("common"), QStringLiteral("colnumber"), t.colNumber);
    }
    return t;
}

ExportPages SettingsExport::Pages() const
{
    const AppState& s = FWindow.State();
    ExportPages pages;
    pages.controller = Identity(s.FController);
    pages.hardware = Identity(s.FHardware);
    pages.firmware = Identity(s.FFirmware);
    pages.site = s.FModel.site.enabled;
    // The mode text is taken only when the combo has a selection; index -1 leaves storedMode at
    // its default.
    if (const auto* mode = FWindow.Control<QComboBox>(Names::cbMode); mode && mode->currentIndex() >= 0)
        pages.storedMode = mode->currentText();
    if (const auto* name = FWindow.Control<QLineEdit>(QStringLiteral("eName")))
        pages.name = name->text();
    for (const int n : WalkedItems()) {
        ExportItem item;
        item.index = n;
        item.mode = s.FModel.items[static_cast<std::size_t>(n)].Mode();
        if (const auto* label = FWindow.Control<QLabel>(ItemControl("lItem", n)))
            item.label = label->text();
        if (const auto* list = FWindow.Control<ListCombo>(ItemControl("cbItem", n))) {
            item.hasList = true;
            for (int k = 0; k < list->count(); ++k)
                item.entries << list->itemText(k);
            item.selected = list->currentIndex();
        }
        // The value control is tried as a TrackBar first, then as a NumberBox, and then as a line
        // edit, which counts only for table modes. An item with none of these is still listed,
        // with all its flags left false.
        if (const auto* bar = FWindow.Control<TrackBar>(ItemControl("eItem", n))) {
            item.hasValue = true;
            item.min = bar->Min();
            item.max = bar->Max();
            item.value = bar->Value();
        } else if (const auto* box = FWindow.Control<NumberBox>(ItemControl("eItem", n))) {
            item.hasValue = true;
            item.min = box->minimum();
            item.max = box->maximum();
            item.value = box->value();
        } else if (const auto* table = FWindow.Control<QLineEdit>(ItemControl("eItem", n)); table && IsTableMode(item.mode)) {
            item.hasTable = true;
            item.table = table->text();
        }
        pages.items.push_back(item);
    }
    return pages;
}

void SettingsExport::Export1Click()
{
    // With no tabs there is nothing to export, and no dialog opens.
    if (FWindow.State().FModel.tabcount < 1)
        return;
    QString path = FWindow.GetDialogs().SaveFileName(&FWindow.Window(), QString(), QString(),
                                                     QtFileFilter(QStringLiteral("TXT Config File|*.txt")));
    if (path.isEmpty())
        return;
    // ".txt" is added only when the name has no suffix, so "settings" becomes "settings.txt" while
    // "a.cfg" is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    // A failed write is logged and reported, and the chosen path is left as WriteFile left it.
    if (!WriteFile(path, ExportFileBytes(Texts(), Pages()))) {
        qCWarning(lcTools) << "Settings export not written:" << path;
        FWindow.ShowInfo(FWindow.LangText(QStringLiteral("file_error"), QStringLiteral("File Error.")), 1);
    }
}

std::vector<ImportItem> SettingsExport::ImportItems() const
{
    const VERSION& model = FWindow.State().FModel;
    std::vector<ImportItem> items;
    for (const int n : WalkedItems()) {
        ImportItem item;
        item.index = n;
        item.mode = model.items[static_cast<std::size_t>(n)].Mode();
        // Only items whose controls the builder made take part.
        if (item.mode == ItemMode::Track || item.mode == ItemMode::TrackAlternate) {
            if (!FWindow.Control<TrackBar>(ItemControl("eItem", n)))
                continue;
        } else if (const auto* list = FWindow.Control<ListCombo>(ItemControl("cbItem", n))) {
            item.entryCount = list->count();
        } else {
            continue;
        }
        // The table length is the editor's current text length, for the plan to compare against
        // the file's table.
        if (IsTableMode(item.mode))
            if (const auto* table = FWindow.Control<QLineEdit>(ItemControl("eItem", n)))
                item.tableLength = static_cast<int>(table->text().size());
        items.push_back(item);
    }
    return items;
}

void SettingsExport::Import1Click()
{
    const QString path = FWindow.GetDialogs().OpenFileName(&FWindow.Window(), QString(), QString(),
                                                           QtFileFilter(QString::fromLatin1(kOpenDialogFilter)));
    if (path.isEmpty())
        return;
    const IniDocument file = IniDocument::FromFile(path);
    // File Error is shown only when the document did not load and the file also cannot be opened.
    // A file that opens but does not load goes on, gets no plan, and ends in the version message
    // below.
    if (file.GetLoadResult() != IniDocument::LoadResult::Loaded && !QFile(path).open(QIODevice::ReadOnly)) {
        FWindow.ShowInfo(FWindow.LangText(QStringLiteral("file_error"), QStringLiteral("File Error.")), 1);
        return;
    }
    // A file that reads but is not UTF-8 text has no section of ours.
    const auto plan = file.GetLoadResult() == IniDocument::LoadResult::Loaded ? PlanImport(file, Section(), ImportItems())
                                                                              : std::nullopt;
    if (!plan) {
        FWindow.ShowInfo(FWindow.LangText(QStringLiteral("importerror"), QStringLiteral("can't import differ version's setting")), 1);
        return;
    }
    // The name is set before any item action and is independent of them.
    if (plan->name)
        if (auto* name = FWindow.Control<QLineEdit>(QStringLiteral("eName")))
            name->setText(*plan->name);
    // Each change goes through the item's own handling, as a user's choice
    // does, so link rules act in page order and a later item's value
    // replaces what a rule set for it; only a table's editor stays closed,
    // since the file brings the table. Controls are looked up afresh each
    // time: a handler may have replaced them.
    const ScopedFlag editorsHeld = FWindow.Items().HoldEditors();
    for (const ImportAction& action : plan->actions) {
        const int n = action.index;
        // Track items take only a position, and list, number and table actions do not apply to
        // them.
        if (action.mode == ItemMode::Track || action.mode == ItemMode::TrackAlternate) {
            if (auto* bar = FWindow.Control<TrackBar>(ItemControl("eItem", n)))
                bar->SetValue(action.position);
            continue;
        }
        // List, number and table steps are each applied when present, in that order, for the same
        // item.
        if (auto* list = FWindow.Control<ListCombo>(ItemControl("cbItem", n)))
            list->SelectFromCode(action.entry);
        if (action.number)
            if (auto* box = FWindow.Control<NumberBox>(ItemControl("eItem", n)))
                box->setValue(*action.number);
        if (action.table)
            if (auto* table = FWindow.Control<QLineEdit>(ItemControl("eItem", n)))
                table->setText(*action.table);
    }
    // The error is raised only after every action has been applied, so the pages keep the changes
    // already made.
    if (!plan->error.isEmpty())
        throw ConversionError(plan->error.toStdString());
}

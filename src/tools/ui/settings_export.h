#pragma once

#include <QObject>
#include <vector>

class WindowServices;
struct ExportPages;
struct ExportTexts;
struct ImportItem;

// Exporting the pages' settings to a file and importing them back. Both
// work on the page controls, never on the device: an import changes only
// what the pages show, through the items' own change handling.
class SettingsExport : public QObject {
    Q_OBJECT
public:
    SettingsExport(WindowServices& window, QObject* parent);

    // Connects the File menu's entries; once, after the window is built.
    void Wire();

    void Export1Click();
    void Import1Click();

private:
    // The items of the pages in page order, as the page builder made them.
    std::vector<int> WalkedItems() const;
    ExportTexts Texts() const;
    ExportPages Pages() const;
    std::vector<ImportItem> ImportItems() const;
    QString Section() const;

    WindowServices& FWindow;
};

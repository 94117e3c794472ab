#pragma once

#include "core/model.h"

#include <QString>
#include <optional>
#include <vector>

class IniDocument;

// Reading a settings export back: the values of the device's section, item
// by item in page order, checked before they reach the pages.

// An item of the current pages, as the import needs to know it.
struct ImportItem {
    int index = 0;
    ItemMode mode = ItemMode::List;
    int entryCount = 0;  // entries of its list
    int tableLength = 0; // hex digits of its table
};

// What the import does to one item.
struct ImportAction {
    int index = 0;
    ItemMode mode = ItemMode::List;
    double position = 0; // a track bar's position
    int entry = -1;      // a list's entry, -1 for none
    std::optional<double> number; // the own-value box of modes 1 and 2
    std::optional<QString> table; // the hex text of a table item
};

struct ImportPlan {
    std::optional<QString> name;      // eName, when the file has one
    std::vector<ImportAction> actions; // in page order, up to the first bad value
    // Set when a value does not convert or does not fit its item: the
    // import ends there, after the actions before it.
    QString error;
};

// The longest stored-mode name.
inline constexpr int kMaxModeNameLength = 15;

// Nothing when the file has no section of the device or the section holds
// no key (a file of another model, hardware or firmware): nothing may
// change then.
std::optional<ImportPlan> PlanImport(const IniDocument& file, const QString& section, const std::vector<ImportItem>& items);

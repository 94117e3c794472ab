#pragma once

#include <optional>
#include <span>

// What choosing a language item (English1 Tag 2, Chinese1 Tag 1) or a model
// entry of the supported-versions menu (Tag 3 + k) leads to.

struct ModelEntryState {
    int tag = 0;
    bool checked = false;
};

struct VersionClickPlan {
    // Set when neither language item was checked: true check Chinese1, false English1.
    std::optional<bool> checkChinese;
    // The tag to act on: a language item gives way to the checked model
    // entry, so a chosen demo model stays on a language switch.
    int tag = 0;
    // true: show the model entry at Version1 index tag - 1 without a device
    // (LoadDefinitions with its Hint); false: the identified device's model.
    bool demoModel = false;
};

// `entries`: the model entries of Version1 in menu order (from index 2).
VersionClickPlan PlanVersionClick(int itemTag, bool chineseChecked, bool englishChecked,
                                  std::span<const ModelEntryState> entries);

/*
 * Works out which language item to check and which tag to act on: tags 2 or below defer to the
 * first checked model entry, and a tag of 3 or more selects a demo model.
 */
#include "app/version_click.h"

VersionClickPlan PlanVersionClick(int itemTag, bool chineseChecked, bool englishChecked,
                                  std::span<const ModelEntryState> entries)
{
    VersionClickPlan plan;
    plan.tag = itemTag;
    if (!chineseChecked && !englishChecked)
        plan.checkChinese = itemTag != 2;
    // Example: Chinese1 (tag 1) with the entry of tag 5 checked gives tag 5, so demoModel is true.
    if (itemTag <= 2) {
        for (const ModelEntryState& e : entries) {
            if (e.checked) {
                plan.tag = e.tag;
                break;
            }
        }
    }
    plan.demoModel = plan.tag >= 3;
    return plan;
}

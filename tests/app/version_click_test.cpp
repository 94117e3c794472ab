/*
 * Checks PlanVersionClick case by case. From the clicked tag, the two language flags and the model
 * entries' tags and checked states, it plans three things: whether to set the Chinese item, which
 * tag to act on, and whether a demo model is meant.
 */
#include "app/version_click.h"

#include <gtest/gtest.h>

TEST(VersionClick, Plans)
{
    const ModelEntryState none[] = {{3, false}, {4, false}, {5, false}};
    const ModelEntryState fourth[] = {{3, false}, {4, true}, {5, false}};
    struct Case {
        const char* name;
        int tag;
        bool chinese, english;
        std::span<const ModelEntryState> entries;
        std::optional<bool> checkChinese;
        int plannedTag;
        bool demo;
    };
    // A checked entry with tag 4 wins over a click on either language item. A Chinese choice is
    // planned only when neither language is checked.
    const Case cases[] = {
        {"English, no demo model", 2, true, false, none, std::nullopt, 2, false},
        {"English keeps the chosen demo model", 2, false, true, fourth, std::nullopt, 4, true},
        {"Chinese keeps the chosen demo model", 1, true, false, fourth, std::nullopt, 4, true},
        {"model entry", 5, true, false, fourth, std::nullopt, 5, true},
        {"no language checked, English item", 2, false, false, none, false, 2, false},
        {"no language checked, model entry", 3, false, false, none, true, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VersionClickPlan p = PlanVersionClick(c.tag, c.chinese, c.english, c.entries);
        EXPECT_EQ(p.checkChinese, c.checkChinese);
        EXPECT_EQ(p.tag, c.plannedTag);
        EXPECT_EQ(p.demoModel, c.demo);
    }
}

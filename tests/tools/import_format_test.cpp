/*
 * Checks PlanImport, which finds the section named after the device in an export file and turns
 * its keys into actions for the page's items. Key n belongs to the item of index n - 1, and a list
 * value counts entries from 1, with 0 for none. The first bad value stops the plan with an error
 * and keeps the actions planned before it.
 */
#include "core/ini_document.h"
#include "tools/import_format.h"

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("CAR_ESC TRELQUIST_456 V3.01");

// Items as a page might hold them: a list of 3 entries, a track bar, a list
// with an own value, a table of 2 bytes, a hidden item and another list.
std::vector<ImportItem> Items()
{
    // Each item gives its index, its mode and the number of its list entries.
    return {{0, ItemMode::List, 3, 0},        {1, ItemMode::Track, 0, 0}, {2, ItemMode::ListOwnValue, 2, 0},
            {3, ItemMode::Table, 1, 4},       {4, ItemMode::Hidden, 0, 0}, {5, ItemMode::PercentList, 4, 0}};
}

std::optional<ImportPlan> Plan(const char* body)
{
    // A readable part with bracketed lines stands before the section, as it does in a real export.
    const QString text = QStringLiteral("Readable part\r\n[Mode: ]\r\n1.[x]\r\n[%1]\r\n").arg(kSection) + QString::fromUtf8(body);
    return PlanImport(IniDocument::FromText(text), kSection, Items());
}

TEST(ImportFormat, ValuesOfEveryKind)
{
    // The name is cut to 15 characters. Key 1 reads 3 as entry 2. Keys 3 and 3t give the own-value
    // list entry 1 and the number 12.5. 6=0 leaves the percent list with no entry. The hidden
    // item's key 5 is absent, and that item takes no action.
    const auto plan = Plan("name=A name far too long\n1=3\n2=4.5\n3=2\n3t=12.5\n4=1\n4t=00ff\n6=0\n");
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->name, QStringLiteral("A name far too "));
    EXPECT_TRUE(plan->error.isEmpty());
    ASSERT_EQ(plan->actions.size(), 5u); // the hidden item takes no action
    EXPECT_EQ(plan->actions[0].entry, 2);
    EXPECT_DOUBLE_EQ(plan->actions[1].position, 4.5);
    EXPECT_EQ(plan->actions[2].entry, 1);
    EXPECT_EQ(plan->actions[2].number, 12.5);
    EXPECT_EQ(plan->actions[3].table, QStringLiteral("00ff"));
    EXPECT_EQ(plan->actions[4].index, 5);
    EXPECT_EQ(plan->actions[4].entry, -1); // 0: no selection
}

TEST(ImportFormat, MissingKeysGiveNothingSelectedAndZero)
{
    // With only key 1 present, the track bar goes to 0, the own-value list gets no entry and the
    // number 0, and the table gets an empty text.
    const auto plan = Plan("1=1\n");
    ASSERT_TRUE(plan);
    EXPECT_FALSE(plan->name);
    ASSERT_EQ(plan->actions.size(), 5u);
    EXPECT_DOUBLE_EQ(plan->actions[1].position, 0);
    EXPECT_EQ(plan->actions[2].entry, -1);
    EXPECT_EQ(plan->actions[2].number, 0.0);
    EXPECT_EQ(plan->actions[3].table, QString());
}

TEST(ImportFormat, RefusedFiles)
{
    EXPECT_FALSE(PlanImport(IniDocument::FromText(QStringLiteral("[Other 1 2]\n1=1\n")), kSection, Items()));
    // A section that holds no key is refused, even when a later section holds key 1.
    EXPECT_FALSE(PlanImport(IniDocument::FromText(QStringLiteral("[%1]\n; no key\nnone\n[x]\n1=1\n").arg(kSection)),
                            kSection, Items()))
        << "a section without a key";
    // The section name is found whatever blanks surround it.
    EXPECT_TRUE(PlanImport(IniDocument::FromText(QStringLiteral("[  %1 ]\n1=1\n").arg(kSection)), kSection, Items()));
}

// A model whose first item writes no value (no row, a display, on no page)
// exports a section without "1": any key of the section makes it ours.
TEST(ImportFormat, ASectionWithoutTheFirstItemImports)
{
    // The display item takes no action, so only item 1 is planned, read from key 2.
    const std::vector<ImportItem> items = {{0, ItemMode::Display, 0, 0}, {1, ItemMode::List, 3, 0}};
    const struct {
        const char* body;
        std::optional<QString> name;
        int entry;
    } cases[] = {
        {"2=3\n", std::nullopt, 2},
        {"name=Race\n", QStringLiteral("Race"), -1},
        {"1=\n2=1\n", std::nullopt, 0}, // the display's key is never read
    };
    for (const auto& c : cases) {
        const auto plan = PlanImport(IniDocument::FromText(QStringLiteral("[%1]\n").arg(kSection) + QString::fromUtf8(c.body)),
                                     kSection, items);
        ASSERT_TRUE(plan) << c.body;
        EXPECT_TRUE(plan->error.isEmpty()) << c.body;
        EXPECT_EQ(plan->name, c.name) << c.body;
        ASSERT_EQ(plan->actions.size(), 1u) << c.body;
        EXPECT_EQ(plan->actions[0].index, 1);
        EXPECT_EQ(plan->actions[0].entry, c.entry) << c.body;
    }
}

TEST(ImportFormat, ABadValueEndsTheImportThere)
{
    // actionsBefore counts the actions planned before the bad key, and each error names its item
    // by key. A list of 3 entries takes 0 to 3, so 4 and -1 fail. A comma is no decimal point, and
    // the table refuses both three digits and a g.
    const struct {
        const char* body;
        std::size_t actionsBefore;
        const char* error;
    } cases[] = {
        {"1=x\n", 0, "'x' is not a valid integer value"},
        {"1=\n", 0, "'' is not a valid integer value"},
        {"1=4\n", 0, "'4' is not a valid entry of item 1"},
        {"1=-1\n", 0, "'-1' is not a valid entry of item 1"},
        {"1=1\n2=fast\n", 1, "'fast' is not a valid floating point value"},
        {"1=1\n3=1\n3t=1,5\n", 2, "'1,5' is not a valid floating point value"},
        {"1=1\n4=1\n4t=00f\n", 3, "'00f' is not a valid table for item 4"},
        {"1=1\n4=1\n4t=00fg\n", 3, "'00fg' is not a valid table for item 4"},
        {"1=1\n6=5\n", 4, "'5' is not a valid entry of item 6"},
    };
    for (const auto& c : cases) {
        const auto plan = Plan(c.body);
        ASSERT_TRUE(plan) << c.body;
        EXPECT_EQ(plan->actions.size(), c.actionsBefore) << c.body;
        EXPECT_EQ(plan->error, QString::fromUtf8(c.error)) << c.body;
    }
}

} // namespace

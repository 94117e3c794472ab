// A model section whose group list holds an entry that is neither "-" nor
// an item number ends the build with a conversion error; what was built
// before it stays.
#include "settings_codec_fixture.h"

#include "core/utils.h"

#include <QGroupBox>
#include <gtest/gtest.h>

namespace {

VERSION ThreePages(const QString& secondGroup)
{
    VERSION m;
    m.tabcount = 3;
    m.itemcount = 6;
    m.tabs[0].group = "0,1";
    m.tabs[1].group = secondGroup;
    m.tabs[2].group = "5";
    for (int i = 0; i < 6; ++i)
        m.items[i] = codec_fixture::PlainList("A|B");
    return m;
}

// Builds the pages in order, as the window does, until one throws.
struct Build {
    QWidget root;
    RecordingEvents events;
    VERSION model;
    std::string error;
    bool conversionError = false;

    explicit Build(const QString& secondGroup)
        : model(ThreePages(secondGroup))
    {
        PageBuildContext ctx;
        ctx.model = &model;
        ctx.events = &events;
        ctx.root = &root;
        bool modeRow = false;
        try {
            for (int L = 0; L < model.tabcount; ++L)
                BuildPageControls(new QWidget(&root), L, ctx, modeRow);
        } catch (const std::exception& e) { // what the window's handler catches
            error = e.what();
            conversionError = dynamic_cast<const ConversionError*>(&e) != nullptr;
        }
    }
    bool Has(const char* name) const { return FindControl<QWidget>(&root, name) != nullptr; }
};

TEST(PageBuildErrors, AnEntryThatIsNoNumberEndsTheBuildWithItsConversionError)
{
    Build b("-,2,x,3,4");
    EXPECT_EQ(b.error, "'x' is not a valid integer value");
    EXPECT_TRUE(b.conversionError);
    // The first page and the second page up to the entry are built.
    for (const char* built : {"cbItem0", "cbItem1", "lItem2", "cbItem2"})
        EXPECT_TRUE(b.Has(built)) << built;
    const auto* list2 = FindControl<QWidget>(&b.root, "cbItem2");
    ASSERT_TRUE(list2);
    EXPECT_TRUE(qobject_cast<QGroupBox*>(list2->parentWidget())) << "in the group box opened before it";
    // Nothing after it: neither the rest of the page nor the next page.
    for (const char* missing : {"cbItem3", "cbItem4", "cbItem5"})
        EXPECT_FALSE(b.Has(missing)) << missing;
    EXPECT_TRUE(b.events.changes.isEmpty());
}

TEST(PageBuildErrors, WhatEndsABuildAndWhatIsOnlyPassedOver)
{
    const struct {
        const char* group;
        const char* error; // "" when the build goes on
    } cases[] = {
        {"2,,3", "'' is not a valid integer value"},
        {"2,3,", "'' is not a valid integer value"},
        {"2,1.5", "'1.5' is not a valid integer value"},
        {"2,three", "'three' is not a valid integer value"},
        {"2,-,3", ""},
        {" 2,3", ""},         // leading blanks are allowed
        {"2,-1,3,99", ""},    // numbers outside the items are skipped
        {"", ""},
    };
    for (const auto& c : cases) {
        Build b(c.group);
        EXPECT_EQ(b.error, c.error) << c.group;
        EXPECT_EQ(b.Has("cbItem5"), std::string(c.error).empty()) << c.group << ": the last page is built only without an error";
    }
}

} // namespace

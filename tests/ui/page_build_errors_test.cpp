// A model section with a text that does not convert where the build needs
// a number (a group-list entry that is neither "-" nor an item number, an
// option list, a track bar's numbers, a speed table's range) ends the build
// with the conversion error; what was built before it stays.
#include "settings_codec_fixture.h"

#include "core/utils.h"

#include <QGroupBox>
#include <functional>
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

    explicit Build(const QString& secondGroup, const std::function<void(VERSION&)>& change = {})
        : model(ThreePages(secondGroup))
    {
        if (change)
            change(model);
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

// Item 3 on the second page ("2,3,4") holds what does not convert; the
// speed tables take their range from the lists of items 1 and 2.
TEST(PageBuildErrors, ItemTextsThatDoNotConvertEndTheBuildBeforeTheItem)
{
    const auto track = [](const char* list) {
        return [=](ITEM& it) {
            it.mode = 5;
            it.evalue = list;
        };
    };
    const auto bounds = [](const char* min, const char* max) {
        return [=](ITEM& it) {
            it.mode = 6;
            it.min = min;
            it.max = max;
        };
    };
    const auto speedTable = [](const char* minlink, const char* maxlink, const char* lowList) {
        return [=](ITEM& it, VERSION& m) {
            it.mode = 9;
            it.evalue = "Default|Custom";
            it.minlink = minlink;
            it.maxlink = maxlink;
            m.items[1].evalue = lowList;
            m.items[2].evalue = "3000rpm|4000rpm(*)";
        };
    };
    const struct {
        const char* note;
        std::function<void(ITEM&, VERSION&)> change;
        const char* error; // "" when the build goes on
    } cases[] = {
        {"option list", [](ITEM& it, VERSION&) { it.evalue = "Off|1-x/1"; }, "'x' is not a valid floating point value"},
        {"option list of a track bar", [=](ITEM& it, VERSION&) { track("0-9/0")(it); }, "The step of a range must be greater than zero: 0-9/0"},
        {"first entry of a track bar", [=](ITEM& it, VERSION&) { track("low|5|10")(it); }, "'low' is not a valid floating point value"},
        {"second entry", [=](ITEM& it, VERSION&) { track("0|x|10")(it); }, "'x' is not a valid floating point value"},
        {"last entry", [=](ITEM& it, VERSION&) { track("0|5|y(*)")(it); }, "'y(*)' is not a valid floating point value"},
        {"no entry", [=](ITEM& it, VERSION&) { track("")(it); }, "'' is not a valid floating point value"},
        {"track bar's minimum", [=](ITEM& it, VERSION&) { bounds("a", "9")(it); }, "'a' is not a valid floating point value"},
        {"track bar's maximum", [=](ITEM& it, VERSION&) { bounds("1", "9b")(it); }, "'9b' is not a valid floating point value"},
        {"rpm entry", speedTable("", "", "fastrpm(*)|2000rpm"), "'fast' is not a valid integer value"},
        {"minlink", speedTable("one", "2", "1000rpm"), "'one' is not a valid integer value"},
        {"maxlink", speedTable("1", " 2x", "1000rpm"), "' 2x' is not a valid integer value"},
        // What converts, and what leaves the table without a source, builds.
        {"a good speed table", speedTable("1", "2", "1000rpm(*)"), ""},
        {"a link to no list", speedTable("99", "2", "1000rpm(*)"), ""},
        {"a link to an entry that names no speed", speedTable("", "", "fast(*)|2000rpm"), ""},
        {"a track bar of one entry", [=](ITEM& it, VERSION&) { track("5")(it); }, ""},
        {"a track bar from its bounds", [=](ITEM& it, VERSION&) { bounds("", "9")(it); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        Build b("2,3,4", [&](VERSION& m) { c.change(m.items[3], m); });
        EXPECT_EQ(b.error, c.error);
        const bool failed = !std::string(c.error).empty();
        EXPECT_EQ(b.conversionError, failed);
        EXPECT_TRUE(b.Has("cbItem2")) << "the entry before it is built";
        EXPECT_EQ(b.Has("lItem3"), !failed) << "the item that does not convert gets no control";
        EXPECT_EQ(b.Has("cbItem4"), !failed);
        EXPECT_EQ(b.Has("cbItem5"), !failed) << "nor does the next page";
    }
    // The stored modes' list ends it on the first page.
    Build modes("2", [](VERSION& m) {
        m.site.enabled = true;
        m.site.evalue = "1-3/x";
    });
    EXPECT_EQ(modes.error, "'x' is not a valid floating point value");
    EXPECT_FALSE(modes.Has("cbMode"));
    EXPECT_FALSE(modes.Has("cbItem0"));
}

} // namespace

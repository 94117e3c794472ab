/*
 * Builds the two pages of a hand-made nine-item model with BuildPageControls and checks which
 * control each item mode gets, along with its name, tag, place and first value. It then checks how
 * the link pass, enabling and change events reach the recording handler. Built owns the root
 * widget, the model, the recorded events and a zeroed 64-byte settings image. Build must run
 * before any Find, and each test makes its own Built, so nothing carries over between tests. The
 * last test shows that an option list which does not convert ends the build, while the controls
 * made before it are kept.
 */
#include "pages/ui/page_builder.h"

#include "core/utils.h"

#include "widgets/parameter_controls.h"
#include "recording_events.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Items 1 to 9 get modes 0, 1, 5, 10, 4, 0, 0, 9 and 7. Page 1 holds items 0 to 3, and page 2
// opens with "-" and holds items 4 to 8, which the first test finds inside a group box.
VERSION SampleModel()
{
    VERSION m;
    m.tabcount = 2;
    m.itemcount = 9;
    m.site.enabled = true;
    m.site.evalue = "Mode 1|Mode 2|Mode 3";
    m.tabs[0].group = "0,1,2,3";
    m.tabs[1].group = "-,4,5,6,7,8";
    const int modes[] = {0, 1, 5, 10, 4, 0, 0, 9, 7};
    for (int i = 0; i < 9; ++i) {
        m.items[i].mode = modes[i];
        m.items[i].ename = QStringLiteral("Item %1").arg(i + 1);
        m.items[i].min = "0"; // the loader's defaults
        m.items[i].max = "0";
    }
    m.items[0].evalue = "Off|On(*)|Auto";
    // Item 0 is the only item with a link text, so it is the only list the link pass reports.
    m.items[0].link = "0,0,5,0";
    m.items[1].evalue = "10|20|Custom";
    m.items[1].mincustom = "5";
    m.items[1].maxcustom = "95";
    m.items[1].eunit = "%";
    m.items[2].evalue = "10|20|30(*)|40";
    m.items[3].ename = "KV Rating";
    m.items[3].eunit = "KV";
    m.items[4].evalue = "Linear|Custom";
    m.items[5].evalue = "500rpm|1000rpm(*)";
    m.items[6].evalue = "2000rpm|3560rpm(*)";
    m.items[7].evalue = "Default|Custom";
    return m;
}

struct Built {
    QWidget root;
    QWidget* pages[2];
    RecordingEvents events;
    VERSION model = SampleModel();
    std::array<uint8_t, 64> buffer{};

    void Build(bool chinese = false)
    {
        // Item 3's value sits at offset 7 + 3 and is read big-endian over bytes 10 and 11: 0x02 *
        // 256 + 0xE4 = 740, which the display shows as "740 KV".
        buffer[7 + 3] = 0x02;
        buffer[7 + 4] = 0xE4;
        PageBuildContext ctx;
        ctx.model = &model;
        ctx.chinese = chinese;
        ctx.display.deviceBuffer = buffer;
        ctx.display.valueOffset = 7;
        ctx.modeCaption = "Mode";
        ctx.events = &events;
        ctx.root = &root;
        // A single flag for both pages, declared outside the loop so the page calls share it
        // rather than each starting from false.
        bool modeRow = false;
        for (int L = 0; L < 2; ++L) {
            pages[L] = new QWidget(&root);
            BuildPageControls(pages[L], L, ctx, modeRow);
        }
    }
    template <typename T>
    T* Find(const char* name) { return FindControl<T>(&root, name); }
};

TEST(PageBuilder, ControlsByModeWithNamesTagsAndPlaces)
{
    Built b;
    b.Build();
    // Page 1: the stored-mode row first, then the items from row 2 on.
    auto* mode = b.Find<ListCombo>("cbMode");
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->count(), 3);
    EXPECT_EQ(ControlTag(mode), 99);
    EXPECT_EQ(mode->geometry().topLeft(), QPoint(125, 22));
    ASSERT_TRUE(b.Find<QLineEdit>("eName"));
    EXPECT_EQ(b.Find<QLineEdit>("eName")->maxLength(), 15);

    auto* list0 = b.Find<ListCombo>("cbItem0");
    ASSERT_TRUE(list0);
    // Row 2 lies below the stored-mode row and the name box, and this list is 200 wide, while item
    // 1's list, paired with a number box, is 120 wide.
    EXPECT_EQ(list0->geometry(), QRect(195, 102, 200, 26));
    EXPECT_EQ(list0->currentIndex(), 1) << "the (*) entry is selected";
    EXPECT_EQ(ControlTag(list0), 0);
    EXPECT_EQ(b.Find<QLabel>("lItem0")->text(), "Item 1");

    auto* custom = b.Find<NumberBox>("eItem1");
    ASSERT_TRUE(custom);
    EXPECT_FALSE(custom->isEnabled()) << "enabled only while the custom entry is chosen";
    EXPECT_EQ(custom->minimum(), 5);
    EXPECT_EQ(custom->maximum(), 95);
    EXPECT_EQ(custom->suffix(), " %");
    EXPECT_EQ(b.Find<ListCombo>("cbItem1")->width(), 120);

    auto* bar = b.Find<TrackBar>("eItem2");
    ASSERT_TRUE(bar);
    // The range and step come from the entries' numbers 10|20|30|40: the first, the last and the
    // gap of 10.
    EXPECT_EQ(bar->Min(), 10);
    EXPECT_EQ(bar->Max(), 40);
    EXPECT_EQ(bar->Step(), 10);
    EXPECT_EQ(bar->Value(), 10) << "the default index 2 lies below the minimum";
    EXPECT_EQ(b.Find<QLabel>("leItem2")->text(), "10");

    EXPECT_EQ(b.Find<QLineEdit>("eItem3")->text(), "740 KV");

    // Page 2: a group box; tables as hex text in hidden boxes.
    auto* table = b.Find<QLineEdit>("eItem4");
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->isHidden());
    // 512 hex digits make 256 bytes, and for item 4's table they begin 00, 01, 02.
    EXPECT_EQ(table->text().size(), 512);
    EXPECT_TRUE(table->text().startsWith("000102"));
    // The height 20 + 4 * 40 matches the four shown items 4 to 7, since item 8, of mode 7, adds
    // nothing.
    EXPECT_EQ(qobject_cast<QGroupBox*>(table->parentWidget())->geometry(), QRect(9, 8, 390, 20 + 4 * 40));

    auto* speed = b.Find<QLineEdit>("eItem7");
    ASSERT_TRUE(speed);
    // Read as big-endian words, 03E8 = 1000, 0410 = 1040, 0438 = 1080 and 0460 = 1120, rising by
    // 40 from item 5's default of 1000rpm toward item 6's 3560rpm.
    EXPECT_TRUE(speed->text().startsWith("03E8041004380460")) << "1000 to 3560 rpm from items 5 and 6";

    EXPECT_FALSE(b.Find<QLabel>("lItem8")) << "mode 7 is not shown";
    EXPECT_TRUE(b.events.changes.isEmpty()) << "building runs no handler";
}

TEST(PageBuilder, LinkPassAndEnabling)
{
    Built b;
    b.Build();
    RunLinkPass(&b.root, b.model, &b.events);
    EXPECT_EQ(b.events.changes, QStringList{"cbItem0"});

    EnableParameterControls(&b.root, b.model, false);
    EXPECT_FALSE(b.Find<ListCombo>("cbItem0")->isEnabled());
    EXPECT_FALSE(b.Find<QLineEdit>("eItem4")->isEnabled());
    EXPECT_TRUE(b.Find<TrackBar>("eItem2")->isEnabled()) << "track bars are left alone";

    b.events.changes.clear();
    RunLinkPass(&b.root, b.model, &b.events);
    EXPECT_TRUE(b.events.changes.isEmpty()) << "disabled lists are passed over";
}

TEST(PageBuilder, UserChoiceAndCodeSelectionReachTheHandler)
{
    Built b;
    b.Build();
    // A code selection and a programmatic track-bar value both reach the handler, recorded in call
    // order.
    b.Find<ListCombo>("cbItem5")->SelectFromCode(0);
    b.Find<TrackBar>("eItem2")->SetValue(30);
    EXPECT_EQ(b.events.changes, (QStringList{"cbItem5", "eItem2"}));
}

TEST(PageBuilder, BadOptionListsEndTheBuildWithTheirConversionError)
{
    const struct {
        int item;
        const char* list;
        const char* error;
    } cases[] = {
        {0, "1-x/1", "'x' is not a valid floating point value"},
        {2, "low|high", "'low' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh Built, so a half-built page from one case never feeds the next.
        Built b;
        b.model.items[c.item].evalue = c.list;
        try {
            b.Build();
            ADD_FAILURE() << c.list << " was built";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        // Item 0 fails on page 1 before item 1's label is made, and item 2 fails after it, so
        // lItem1 exists only in the second case; the failing item's own control is never made.
        EXPECT_EQ(b.Find<QWidget>("lItem1") != nullptr, c.item > 1) << c.list;
        EXPECT_EQ(b.Find<QWidget>(c.item == 0 ? "cbItem0" : "eItem2"), nullptr) << c.list;
    }
}

} // namespace

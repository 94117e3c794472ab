/*
 * Checks the layout plan a settings page is built from, and the helpers around it. PlanPage reads
 * a page's group text, where a number places an item row and a dash opens a group box. It returns
 * boxes, rows and any conversion error that ended the plan, while a flag passed by reference makes
 * the stored-mode row appear once per build. Other tests cover default byte tables and rpm
 * parsing, track-bar ranges, display texts taken from device buffers, and which sidebar entries
 * show and where.
 */
#include "pages/page_plan.h"

#include "core/utils.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The message of the conversion error an action raises; "" when none.
template <class Action>
std::string ConversionErrorOf(Action action)
{
    // Runs the action and turns a ConversionError into its message, so refused inputs can sit in
    // tables beside accepted ones; any other exception passes through.
    try {
        action();
    } catch (const ConversionError& e) {
        return e.what();
    }
    return {};
}

// Every counted item gets mode 0 so it takes a row; tests that hide an item set mode 7 afterwards.
VERSION Model(int tabcount, int itemcount, bool site = false)
{
    VERSION m;
    m.tabcount = tabcount;
    m.itemcount = itemcount;
    m.site.enabled = site;
    for (int i = 0; i < itemcount; ++i)
        m.items[i].mode = 0;
    return m;
}

struct RowExpect {
    int box, item, y, x0;
};

void ExpectRows(const PagePlan& plan, const std::vector<RowExpect>& rows, const char* note)
{
    // Asserting the size first keeps the loop from indexing past the plan's rows.
    ASSERT_EQ(plan.rows.size(), rows.size()) << note;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(plan.rows[i].box, rows[i].box) << note << " row " << i;
        EXPECT_EQ(plan.rows[i].item, rows[i].item) << note << " row " << i;
        EXPECT_EQ(plan.rows[i].Y(), rows[i].y) << note << " row " << i;
        EXPECT_EQ(plan.rows[i].x0, rows[i].x0) << note << " row " << i;
    }
}

TEST(PagePlan, GroupBoxesAndRows)
{
    VERSION m = Model(2, 3);
    // The first dash opens box 0 with items 0 and 1, and the second opens box 1 with item 2. Box 0
    // is 20 + 2 × 40 = 100 high at y 8, and box 1 starts 20 below it at 8 + 100 + 20 = 128, 20 +
    // 40 = 60 high. Row y counts from the top of its box, starting at 22 and stepping by 40, at x
    // 10.
    m.tabs[1].group = "-,0,1,-,2";
    bool modeRow = false;
    const PagePlan plan = PlanPage(m, 1, modeRow);
    ASSERT_EQ(plan.boxes.size(), 2u);
    EXPECT_EQ(plan.boxes[0].y, 8);
    EXPECT_EQ(plan.boxes[0].height, 100);
    EXPECT_EQ(plan.boxes[1].y, 128);
    EXPECT_EQ(plan.boxes[1].height, 60);
    ExpectRows(plan, {{0, 0, 22, 10}, {0, 1, 62, 10}, {1, 2, 22, 10}}, "two boxes");
}

TEST(PagePlan, StoredModeRowComesFirstOnPageOne)
{
    VERSION m = Model(1, 2, true);
    m.tabs[0].group = "0,1";
    bool modeRow = false;
    // With the site mode on, page 1 starts with the mode row (box and item -1), which is 80 high,
    // so the items follow at 102 and 142. Rows outside boxes sit at x 25, and modeRow is set.
    ExpectRows(PlanPage(m, 0, modeRow), {{-1, -1, 22, 25}, {-1, 0, 102, 25}, {-1, 1, 142, 25}}, "on the page");
    EXPECT_TRUE(modeRow);

    m.tabs[0].group = "-,0";
    modeRow = false;
    const PagePlan boxed = PlanPage(m, 0, modeRow);
    EXPECT_EQ(boxed.boxes[0].height, 140) << "20 + 40 for the item + 80 for the mode row";
    ExpectRows(boxed, {{0, -1, 22, 10}, {0, 0, 102, 10}}, "in a box");

    // Passing true says the mode row was already made in this build, so it is left out.
    bool again = true; // made already in this build
    ExpectRows(PlanPage(m, 0, again), {{0, 0, 22, 10}}, "once per build");
}

TEST(PagePlan, SkippedEntriesAndHiddenItems)
{
    VERSION m = Model(1, 4);
    m.items[1].mode = 7;
    // Item 1 has mode 7 and gets no row. Entry 4 is past the four items and -5 is negative, so
    // both are passed over, while " 3" with its space is read as 3. GroupItems lists the same
    // numbers, including the hidden item.
    m.tabs[0].group = "-,0,1,2,4,-5, 3";
    bool modeRow = false;
    const PagePlan plan = PlanPage(m, 0, modeRow);
    EXPECT_EQ(plan.boxes[0].height, 20 + 3 * 40) << "a mode-7 item takes no row and no height";
    ExpectRows(plan, {{0, 0, 22, 10}, {0, 2, 62, 10}, {0, 3, 102, 10}}, "skips");
    EXPECT_TRUE(plan.conversionError.empty());
    EXPECT_EQ(GroupItems(m.tabs[0].group, 4), (std::vector<int>{0, 1, 2, 3}));
}

TEST(PagePlan, AnEntryThatIsNoNumberEndsThePlanThere)
{
    const struct {
        const char* group;
        std::vector<RowExpect> rows;
        std::size_t boxes;
        const char* error;
    } cases[] = {
        {"0,-,1,x,2", {{-1, 0, 22, 25}, {0, 1, 22, 10}}, 1, "'x' is not a valid integer value"},
        {"0,,1", {{-1, 0, 22, 25}}, 0, "'' is not a valid integer value"},
        {"1.5,0", {}, 0, "'1.5' is not a valid integer value"},
        {"0,1,-, -", {{-1, 0, 22, 25}, {-1, 1, 62, 25}}, 1, "' -' is not a valid integer value"},
    };
    // Planning stops at the first entry that is no integer, keeps the rows and boxes made before
    // it and records the message. A dash with a space before it is no box marker and fails the
    // same way.
    for (const auto& c : cases) {
        VERSION m = Model(1, 3);
        m.tabs[0].group = c.group;
        bool modeRow = false;
        const PagePlan plan = PlanPage(m, 0, modeRow);
        ExpectRows(plan, c.rows, c.group);
        EXPECT_EQ(plan.boxes.size(), c.boxes) << c.group;
        EXPECT_EQ(plan.conversionError, c.error) << c.group;
    }
    // Enabling and the link pass only pass such an entry over.
    EXPECT_EQ(GroupItems("0,x,2", 3), (std::vector<int>{0, 2}));
}

TEST(PagePlan, FirstBoxAfterPageRowsStartsBelowThem)
{
    VERSION m = Model(1, 3);
    m.tabs[0].group = "0,1,-,2";
    bool modeRow = false;
    const PagePlan plan = PlanPage(m, 0, modeRow);
    ASSERT_EQ(plan.boxes.size(), 1u);
    EXPECT_EQ(plan.boxes[0].y, 108) << "20 below the controls of the rows at 22 and 62, as between boxes";
}

TEST(PagePlan, DefaultTables)
{
    // SpeedTable gives big-endian 16-bit entries, and pair 63 reads 3520. The default tables are a
    // 256-byte ramp ending at 255 and 64 bytes of 4.
    const auto speed = SpeedTable(1000, 3560);
    EXPECT_EQ(BytesToHex(std::span(speed).first(8)), "03E8041004380460");
    EXPECT_EQ(speed[126] * 256 + speed[127], 3520);
    const auto ramp = DefaultTable(ItemMode::Curve);
    ASSERT_EQ(ramp.size(), 256u);
    EXPECT_EQ(ramp[255], 255);
    EXPECT_EQ(DefaultTable(ItemMode::FrequencyCurve), std::vector<uint8_t>(64, 4));
    // RpmOfEntry takes the number before "rpm", skipping leading spaces and ignoring what follows,
    // and gives nullopt when there is none. ConvertRpm raises instead, quoting the text before
    // "rpm", which is empty when "rpm" is missing.
    EXPECT_EQ(RpmOfEntry("1000rpm"), 1000);
    EXPECT_EQ(RpmOfEntry(" 2500 rpm(*)"), 2500);
    EXPECT_EQ(RpmOfEntry("fast"), std::nullopt);
    EXPECT_EQ(RpmOfEntry("xrpm"), std::nullopt);
    // Where the number is needed, one that is not there is a conversion error.
    EXPECT_EQ(ConvertRpm(" 2500 rpm(*)"), 2500);
    const struct {
        const char* entry;
        const char* error;
    } refused[] = {
        {"xrpm", "'x' is not a valid integer value"},
        {"1.5rpm", "'1.5' is not a valid integer value"},
        {"fast", "'' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(ConversionErrorOf([&] { (void)ConvertRpm(c.entry); }), c.error) << c.entry;
}

TEST(PagePlan, SpeedTablesOverTheWholeIntRange)
{
    // Expected points computed outside this code with exact integers.
    const auto wide = SpeedTable(-1000, 2147483000);
    // The span from -2147483648 to 2147483647 does not fit in an int, so these ends pin the
    // results at the extremes of the range.
    EXPECT_EQ(BytesToHex(std::span(wide).first(8)), "FC18FC1DFC23FC28");
    EXPECT_EQ(BytesToHex(std::span(wide).last(2)), "FD72");
    const auto widest = SpeedTable(-2147483648, 2147483647);
    EXPECT_EQ(BytesToHex(std::span(widest).first(8)), "0000000000000000");
    EXPECT_EQ(BytesToHex(std::span(widest).last(2)), "FFFF");
}

TEST(PagePlan, TrackBarRanges)
{
    struct Case {
        const char* list;
        const char* min;
        const char* max;
        TrackRange expected;
    } const cases[] = {
        {"0|1|2(*)|3", "0", "0", {0, 3, 1, 2}},
        {"10|20|30(*)|40", "0", "0", {10, 40, 10, 10}},
        {"5", "0", "0", {5, 5, 1, 5}},
        {"", "3", "60", {3, 60, 1, 3}},
        {"", "", "60", {0, 60, 1, 0}},
    };
    // With a list, min is the first entry, max the last, and step the second minus the first, with
    // a single entry giving step 1. With no list, the item's min and max are used, an empty min
    // reading as 0, with step 1.
    for (const Case& c : cases) {
        ITEM item;
        item.min = c.min;
        item.max = c.max;
        const auto r = PlanTrackBar(item, ExpandValueList(c.list));
        ASSERT_TRUE(r.has_value()) << c.list;
        EXPECT_EQ(r->min, c.expected.min) << c.list;
        EXPECT_EQ(r->max, c.expected.max) << c.list;
        EXPECT_EQ(r->step, c.expected.step) << c.list;
        EXPECT_EQ(r->value, c.expected.value) << c.list;
    }
    // A first, second or last entry, or a bound, that is no number is the
    // conversion error that ends the page build.
    const struct {
        const char* list;
        const char* min;
        const char* max;
        const char* error;
    } refused[] = {
        {"low|high", "0", "0", "'low' is not a valid floating point value"},
        {"0|x|5|9", "0", "0", "'x' is not a valid floating point value"},
        {"0|5|9(*)", "0", "0", "'9(*)' is not a valid floating point value"},
        {"", "0", "0", "'' is not a valid floating point value"},
        {"", "a", "60", "'a' is not a valid floating point value"},
        {"", "3", "6O", "'6O' is not a valid floating point value"},
    };
    // The first, second and last entries and the bounds are read as floating point, so a trailing
    // (*) on the last entry is refused.
    for (const auto& c : refused) {
        ITEM item;
        item.min = c.min;
        item.max = c.max;
        EXPECT_EQ(ConversionErrorOf([&] { (void)PlanTrackBar(item, ExpandValueList(c.list)); }), c.error) << c.list;
    }
}

TEST(PagePlan, TrackBarRangesTheSliderCannotHoldAreCutOrRefused)
{
    // The slider counts steps in an int, so spans are capped at INT_MAX steps.
    constexpr double kMostSteps = std::numeric_limits<int>::max();
    ITEM huge;
    huge.min = "0";
    huge.max = "1e12";
    const auto r = PlanTrackBar(huge, {});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->min, 0);
    EXPECT_EQ(r->max, kMostSteps) << "as many steps as the slider counts";

    ITEM fromList;
    fromList.max = "0";
    // The step comes from the list, 0.5 here, so the cap becomes INT_MAX × 0.5.
    const auto tenths = PlanTrackBar(fromList, {"0", "0.5", "1e12"});
    ASSERT_TRUE(tenths.has_value());
    EXPECT_EQ(tenths->max, kMostSteps * 0.5);
    // Far from zero, where a double cannot hold every step, the cut still
    // leaves no more steps than the slider counts.
    ITEM far;
    far.min = "099999999999999999999999";
    far.max = "1e53";
    const auto cut = PlanTrackBar(far, {});
    ASSERT_TRUE(cut.has_value());
    EXPECT_GT(cut->max, cut->min);
    EXPECT_LE((cut->max - cut->min) / cut->step, kMostSteps);
    // A step or a span beyond any double is no range at all.
    EXPECT_FALSE(PlanTrackBar(fromList, {"-1e308", "1e308"}).has_value());
    ITEM span;
    span.min = "-1e308";
    span.max = "1e308";
    EXPECT_FALSE(PlanTrackBar(span, {}).has_value());
}

TEST(PagePlan, Displays)
{
    ITEM kv;
    kv.ename = "KV Rating";
    kv.eunit = "KV";
    ITEM temp;
    temp.cname = QString::fromUtf8("最高电调温度");
    temp.eunit1 = "C";
    temp.eunit2 = "F";
    ITEM volt;
    volt.ename = "Min. Battery Voltage";
    volt.eunit = "V";
    ITEM rpm;
    rpm.ename = "Max. Motor RPM";
    rpm.eunit = "rpm";
    ITEM other;
    other.ename = "Something";

    std::array<uint8_t, 64> buffer{};
    // The KV value is the big-endian pair at 10 and 11, which is valueOffset 7 plus the index 3
    // given for it.
    buffer[10] = 0x02;
    buffer[11] = 0xE4; // 740
    DisplayInputs in;
    in.deviceBuffer = buffer;
    in.valueOffset = 7;
    const char block[] = "x 45123987654321"; // ESC " 45", motor "123", voltage "987", rpm "654321"
    for (int i = 0; i < 16; ++i)
        in.infoBlockA[i] = static_cast<uint8_t>(block[i]);

    EXPECT_EQ(DisplayText(kv, 3, in), "740 KV");
    // 45 C is 45 × 9 / 5 + 32 = 113 F, and the voltage digits 987 read as tenths, giving 98.70 V.
    // An item whose name and unit match none of these gets no text.
    EXPECT_EQ(DisplayText(temp, 0, in), "45 C / 113.00 F");
    EXPECT_EQ(DisplayText(volt, 0, in), "98.70 V");
    EXPECT_EQ(DisplayText(rpm, 0, in), "654321 rpm");
    EXPECT_EQ(DisplayText(other, 0, in), "");

    in.infoBlockA.fill(' ');
    EXPECT_EQ(DisplayText(temp, 0, in), "") << "all spaces stays empty";
    in.infoBlockA.fill('z');
    EXPECT_EQ(DisplayText(temp, 0, in), "") << "text that does not parse stays empty";

    // Demo mode shows zeros in place of the buffer contents, and 0 C is 32.00 F.
    in.demo = true;
    EXPECT_EQ(DisplayText(kv, 3, in), "0 KV");
    EXPECT_EQ(DisplayText(temp, 0, in), "0 C / 32.00 F");
}

TEST(PagePlan, SideBar)
{
    SideBarInputs in;
    in.tabcount = 2;
    in.esc = true;
    in.connected = true;
    in.controller = "AIRPLANE_ESC";
    // With two pages, entries 1 and 2 show and 3 does not. For this controller, entries 7 and 9
    // show at positions 3 and 4.
    SideBarPlan p = PlanSideBar(in);
    EXPECT_TRUE(p.visible[1] && p.visible[2]);
    EXPECT_FALSE(p.visible[3]);
    EXPECT_TRUE(p.visible[7]);
    EXPECT_EQ(p.position[7], 3);
    EXPECT_TRUE(p.visible[9]);
    EXPECT_EQ(p.position[9], 4);
    EXPECT_FALSE(p.visible[8] || p.visible[10]);

    in.connected = false;
    p = PlanSideBar(in);
    EXPECT_FALSE(p.visible[1]) << "pages need a device or demo mode";
    EXPECT_TRUE(p.visible[7]);

    SideBarInputs box;
    box.relaybox[4] = true;
    box.controller = "QX_RELAYBOX";
    // A relay box with flag 4 shows entry 10 first and hides entry 7.
    p = PlanSideBar(box);
    EXPECT_TRUE(p.visible[10]);
    EXPECT_EQ(p.position[10], 1);
    EXPECT_FALSE(p.visible[7]);

    SideBarInputs none;
    none.tabcount = 0;
    none.esc = true;
    none.demo = true;
    // Without pages nothing shows, even with demo mode on.
    p = PlanSideBar(none);
    for (int k = 1; k < 11; ++k)
        EXPECT_FALSE(p.visible[k]) << k;
}

} // namespace

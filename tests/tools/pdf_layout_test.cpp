/*
 * Checks the layout arithmetic of the PDF export, in PDF units with y pointing up on a page
 * kPageHeight (4508) high. Each test builds an ini text, so absent keys exercise the defaults and
 * present keys their overrides. ReadMargins and the box readers turn keys into margins and boxes,
 * and the Place functions turn a box into a lower-left picture corner and a caption point.
 * Controller names decide which extra pages exist.
 */
#include "tools/pdf_layout.h"

#include "core/ini_document.h"

#include <gtest/gtest.h>

using namespace pdf_layout;

namespace {

// Prepends the section header so the given keys land in [common]; an empty string gives a text
// with no keys, hence every default.
IniDocument Ini(const char* common) { return IniDocument::FromText(QStringLiteral("[common]\n") + QString::fromUtf8(common)); }

} // namespace

TEST(PdfLayout, DefaultPagePicture)
{
    // Page area 429 x 523 with an 80-unit connection bar: 443 high, its top
    // 54 + n x 500 + 500 below the top of the page.
    const IniDocument ini = Ini("");
    const Margins m = ReadMargins(ini);
    EXPECT_EQ(m.L, 138);
    // The top margin is kept as a y value: 54 units below the top of a 4508-unit page.
    EXPECT_EQ(m.T, 4508 - 54);
    for (int n : {1, 2, 6}) {
        // The picture height passed in is the page area less the 80-unit bar. For n = 1 the top is
        // 1054 below the page top, so the corner is at y 4454 - 1000 - 443 = 3011 and x 138 + 5 =
        // 143, and the caption sits at (203, 3454).
        const Placement p = Place(m, PageBox(ini, n, 429, 523 - 80));
        EXPECT_EQ(kPageHeight - (p.corner.y + p.h), 54 + n * 500 + 500) << n;
        EXPECT_EQ(p, (Placement{{143, 4454 - (n * 500 + 500) - 443}, 429, 443, {203, 4454 - (n * 500 + 500)}})) << n;
    }
}

TEST(PdfLayout, KeysOverrideDefaults)
{
    const IniDocument ini = Ini("export_left=100\nexport_top=10\nexport_tab2_x=7\nexport_tab2_y=40\nexport_tab2_w=300\n"
                                "export_tab2_h=200\nexport_img2_y=900\nexport_calc_x=20\n");
    const Margins m = ReadMargins(ini);
    EXPECT_EQ(m.L, 100);
    // export_top=10 gives 4508 - 10.
    EXPECT_EQ(m.T, 4498);
    EXPECT_EQ(PageBox(ini, 2, 429, 443), (Box{7, 40, 300, 200}));
    // Page 3 has no keys of its own: defaults, also for the size.
    EXPECT_EQ(PageBox(ini, 3, 429, 443), (Box{5, 2000, 429, 443}));
    // Page 2 takes only its y from export_img2_y; page 1 has no key and keeps the default y of
    // 2000.
    EXPECT_EQ(EditorBox(ini, 2, 600, 400), (Box{5, 900, 600, 400}));
    EXPECT_EQ(EditorBox(ini, 1, 600, 400), (Box{5, 2000, 600, 400}));
    // Only x is overridden; y stays at its default of 5.
    EXPECT_EQ(CalculatorBox(ini, 429, 443), (Box{20, 5, 429, 443}));
}

TEST(PdfLayout, FrequencyEditorLiesLower)
{
    const Margins m;
    const Box b{5, 2000, 600, 400};
    const Placement curve = Place(m, b);
    const Placement frequency = PlaceFrequencyEditor(m, b);
    // For a 400-high box the frequency editor sits 400 + 100 = 500 units lower, in both its corner
    // and its caption.
    EXPECT_EQ(curve.corner.y - frequency.corner.y, b.h + 100);
    EXPECT_EQ(curve.caption.y - frequency.caption.y, b.h + 100);
    EXPECT_EQ(frequency.corner.x, curve.corner.x);
    EXPECT_EQ(frequency.caption.x, curve.caption.x);
}

TEST(PdfLayout, RaceSheetHeader)
{
    const Placement p = PlaceHeader(Ini(""), Margins{}, 749, 248);
    EXPECT_EQ(p.w, 2203);
    EXPECT_EQ(p.h, 649);
    // The header hangs from the top margin: x is the left margin, and the corner is its height
    // below 4454.
    EXPECT_EQ(p.corner, (Point{138, 4454 - 649}));
    const Placement moved = PlaceHeader(Ini("export_header_x=10\nexport_header_y=30\n"), Margins{}, 749, 248);
    // The offsets move it 10 right of the left margin and 30 further down.
    EXPECT_EQ(moved.corner, (Point{148, 4454 - 30 - 649}));
}

TEST(PdfLayout, TitleAndVersionLines)
{
    const IniDocument plain = Ini("");
    const Margins m;
    const TextLine title = TitleLine(plain, m, QStringLiteral("T"), true);
    EXPECT_TRUE(title.chinese);
    EXPECT_EQ(title.size, 12);
    // With default keys the title baseline is 5 right of the left margin (138) and 5 below the top
    // margin (4454).
    EXPECT_EQ(title.at, (Point{143, 4449}));
    // The version baseline is 150 below the bottom of a picture of the last
    // height whose y is the version's own y.
    const IniDocument keyed = Ini("export_version_y=700\nexport_version_lang=0\nexport_version_size=20\n");
    const TextLine version = VersionLine(keyed, m, QStringLiteral("V"), true, 443);
    // export_version_lang=0 selects the non-Chinese font.
    EXPECT_FALSE(version.chinese);
    EXPECT_EQ(version.size, 20);
    EXPECT_EQ(version.at.y, Place(m, Box{5, 700, 10, 443}).corner.y - 150);
}

TEST(PdfLayout, ControllerKinds)
{
    const struct {
        const char* controller;
        bool sheet, calculator;
    } cases[] = {
        {"CAR_ESC", true, false},        {"BOAT_ESC", false, false},        {"AIRPLANE_ESC", false, true},
        {"AIRPLANE_ESC_HV", false, true}, {"Quorvane_V4_FL", false, false}, {"Velmor HV ESC", false, false},
        // Exact names only: a longer name is a car controller.
        {"AIRPLANE_ESC_X", true, false},  {"", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasRaceSheet(c.controller), c.sheet) << c.controller;
        EXPECT_EQ(HasCalculatorPage(c.controller), c.calculator) << c.controller;
    }
}

/*
 * Checks the export file of a settings page. OptionLines lays list entries out in fixed-width
 * columns, counted in UTF-8 bytes. ExportFileBytes writes a readable listing, then a section named
 * after the device that holds each item's value under its index plus one. The last two tests read
 * the file back through PlanImport, to show that texts chosen by the device can neither open nor
 * break that section.
 */
#include "tools/export_format.h"

#include "core/ini_document.h"
#include "tools/import_format.h"

#include <gtest/gtest.h>

namespace {

// Turns the C strings into a QStringList for OptionLines; -1 as selected marks no entry.
std::vector<QByteArray> Lines(std::initializer_list<const char*> entries, int selected, int width, int columns)
{
    QStringList list;
    for (const char* e : entries)
        list << QString::fromUtf8(e);
    return OptionLines(list, selected, width, columns);
}

QByteArray Blanks(int n) { return QByteArray(n, ' '); }

// Item `index`, a list "Off", "On" with `selected` chosen.
ExportItem OffOnList(int index, int selected)
{
    ExportItem list;
    list.index = index;
    list.mode = ItemMode::List;
    list.label = QStringLiteral("Brake");
    list.hasList = true;
    list.entries = {QStringLiteral("Off"), QStringLiteral("On")};
    list.selected = selected;
    return list;
}

TEST(ExportFormat, OptionColumns)
{
    // With columns 30 bytes wide, "Low" gets 27 blanks, the selected "Mid" becomes "Mid(+)" and
    // gets 24, and the last entry of a line gets none. Two Chinese characters take 6 bytes, so 4
    // blanks fill a 10-byte column.
    const struct {
        std::vector<QByteArray> lines, expected;
        const char* what;
    } cases[] = {
        {Lines({"Low", "Mid", "High"}, 1, 30, 3), {"Low" + Blanks(27) + "Mid(+)" + Blanks(24) + "High"}, "three columns"},
        {Lines({"a", "b", "c", "d"}, -1, 4, 2), {"a" + Blanks(3) + "b", "c" + Blanks(3) + "d"}, "two a line, no selection"},
        // An entry of the full width or more gets no blanks, and a line
        // longer than (columns - 1) x width ends early.
        {Lines({"ABCDEFG", "X", "Y"}, -1, 5, 3), {"ABCDEFGX", "Y"}, "long entries"},
        {Lines({"ABCDE", "F", "G"}, 0, 5, 3), {"ABCDE(+)F", "G"}, "selected mark counts"},
        // Three bytes a Chinese character.
        {Lines({"低速", "高"}, -1, 10, 2), {"低速" + Blanks(4) + "高"}, "UTF-8 bytes"},
        {Lines({"a", "b"}, -1, 3, 0), {"a", "b"}, "a column count below 1 counts as 1"},
        {Lines({"a", "b", "c"}, -1, -4, 3), {"a", "b", "c"}, "a negative width counts as 0"},
        {Lines({" x", "\ty "}, -1, 4, 5), {"x" + Blanks(2) + "\ty"}, "blanks and controls trimmed at the ends"},
        {Lines({}, -1, 30, 3), {}, "no entries"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lines, c.expected) << c.what;
}

TEST(ExportFormat, WholeFile)
{
    // Columns of 8 bytes, two to a line, so "Off" gets 5 blanks before "On(+)".
    ExportTexts texts;
    texts.colWidth = 8;
    texts.colNumber = 2;
    ExportPages pages;
    pages.controller = QStringLiteral("CAR_ESC");
    pages.hardware = QStringLiteral("TRELQUIST_456");
    pages.firmware = QStringLiteral("V3.01");
    // With site set, storedMode and name go into the listing, and name also into the section.
    pages.site = true;
    pages.storedMode = QStringLiteral("Mode 2");
    pages.name = QStringLiteral("Race");
    const auto item = [](int index, ItemMode mode, const char* label) {
        ExportItem i;
        i.index = index;
        i.mode = mode;
        i.label = QString::fromUtf8(label);
        return i;
    };
    const auto withList = [](ExportItem i, QStringList entries, int selected) {
        i.hasList = true;
        i.entries = entries;
        i.selected = selected;
        return i;
    };
    const auto withValue = [](ExportItem i, double min, double max, double value) {
        i.hasValue = true;
        i.min = min;
        i.max = max;
        i.value = value;
        return i;
    };
    // Entry 1 is chosen here; the section stores it as 2, because entries count from 1 there.
    const ExportItem list = withList(item(0, ItemMode::List, "Brake"), {"Off", "On"}, 1);
    const ExportItem track = withValue(item(1, ItemMode::Track, "Punch"), 1, 9, 4.25);
    // An own-value list with no entry chosen writes 0 as its entry, and its value under the key
    // with a t after the number.
    const ExportItem own = withValue(withList(item(2, ItemMode::ListOwnTenths, "Cut"), {"3.0V", "Own"}, -1), 2.5, 4.5, 3.25);
    // Index 4 follows index 2. The listing and the section number items by index, not by place, so
    // this one appears as 5.
    ExportItem table = withList(item(4, ItemMode::Table, "Curve"), {"Linear"}, 0);
    table.hasTable = true;
    table.table = QStringLiteral("0001");
    // The hidden item writes nothing, in the listing or in the section.
    const ExportItem hidden = item(5, ItemMode::Hidden, "");
    pages.items = {list, track, own, table, hidden};
    // Values keep one decimal in the listing and in the section alike, so 4.25 gives 4.3 and 3.25
    // gives 3.3; every line ends with CR LF.
    const QByteArray expected = "------------ESC Info------------\r\n"
                                "Controller: CAR_ESC\r\n"
                                "Hardware version: TRELQUIST_456\r\n"
                                "Firmware version: V3.01\r\n"
                                "\r\n"
                                "------------Setting------------\r\n"
                                "[Mode: ]\r\nMode 2\r\n\r\n[Name: ]\r\nRace\r\n"
                                "\r\n"
                                "1.[Brake]\r\nOff     On(+)\r\n\r\n"
                                "2.[Punch]\r\nMin:1.0\r\nMax:9.0\r\nVal:4.3\r\n\r\n"
                                "3.[Cut]\r\n3.0V    Own\r\nMin:2.5\r\nMax:4.5\r\nVal:3.3\r\n\r\n"
                                "5.[Curve]\r\nLinear(+)\r\n\r\n"
                                "\r\n"
                                "[CAR_ESC TRELQUIST_456 V3.01]\r\n"
                                "name=Race\r\n1=2\r\n2=4.3\r\n3=0\r\n3t=3.3\r\n5=1\r\n5t=0001\r\n";
    EXPECT_EQ(ExportFileBytes(texts, pages), expected);

    // Without the stored-mode row there is no mode block and no name.
    pages.site = false;
    pages.items = {list};
    const QByteArray plain = ExportFileBytes(texts, pages);
    EXPECT_FALSE(plain.contains("[Mode: ]"));
    EXPECT_FALSE(plain.contains("name="));
    // The listing and the section follow each other with one blank line between, and the section
    // holds only the list's key.
    EXPECT_TRUE(plain.endsWith("------------Setting------------\r\n\r\n1.[Brake]\r\nOff     On(+)\r\n\r\n"
                               "[CAR_ESC TRELQUIST_456 V3.01]\r\n1=2\r\n"));
}

TEST(ExportFormat, DeviceTextsWithLineBreaksStayOnTheirLine)
{
    // A device's identity and stored-mode name are bytes it chose: a line
    // break in them must neither hide the device section nor add a value.
    ExportPages pages;
    pages.controller = QStringLiteral("CAR_ESC");
    // A CR LF pair turns into one blank. The lone CR and LF in the name each become a blank, and
    // the one at the end stays in the file.
    pages.hardware = QStringLiteral("TRELQUIST\r\n456");
    pages.firmware = QStringLiteral("V3.01");
    pages.site = true;
    pages.name = QStringLiteral("Race\r1=2\n");
    pages.items = {OffOnList(0, 0)};
    const QByteArray file = ExportFileBytes(ExportTexts{}, pages);
    EXPECT_TRUE(file.contains("Hardware version: TRELQUIST 456\r\n"));
    EXPECT_TRUE(file.contains("\r\n[CAR_ESC TRELQUIST 456 V3.01]\r\nname=Race 1=2 \r\n1=1\r\n"));

    // The section name is built from the texts with their line breaks, and it still finds the
    // header written with blanks in their place.
    const auto plan = PlanImport(IniDocument::FromText(QString::fromUtf8(file)),
                                 ExportSection(pages.controller, pages.hardware, pages.firmware),
                                 {ImportItem{0, ItemMode::List, 2, 0}});
    ASSERT_TRUE(plan.has_value());
    EXPECT_TRUE(plan->error.isEmpty()) << plan->error.toStdString();
    ASSERT_EQ(plan->actions.size(), 1u);
    // "1=1" is read back as entry 0, the Off that was exported; the name comes back trimmed.
    EXPECT_EQ(plan->actions[0].entry, 0);
    EXPECT_EQ(plan->name, QStringLiteral("Race 1=2"));
}

// Texts that would open the device section in the listing, ahead of the
// real one: the import must still find its own values behind it.
TEST(ExportFormat, NoListingLineOpensTheDeviceSection)
{
    const struct {
        const char *controller, *hardware, *firmware, *storedMode, *name;
        const char* what;
    } cases[] = {
        {"CAR_ESC", "TRELQUIST_456", "V3.01", "[CAR_ESC TRELQUIST_456 V3.01]", "Race", "a stored-mode name as the header"},
        {"CAR_ESC", "TRELQUIST_456", "V3.01", " [car_esc trelquist_456 v3.01 ] ", "Race", "in other case and blanks"},
        {"CAR", "QX4", "V1", "Mode 1", "[car qx4 v1]", "a name as the header"},
        {"Name:", "", "", "Mode 1", "1=5", "an identity that joins to the name label"},
        {"Mode:", "", "", "1=5", "Race", "an identity that joins to the mode label"},
        {"", "", "", "[]", "[ ]", "an empty identity"},
    };
    for (const auto& c : cases) {
        ExportPages pages;
        pages.controller = QString::fromUtf8(c.controller);
        pages.hardware = QString::fromUtf8(c.hardware);
        pages.firmware = QString::fromUtf8(c.firmware);
        pages.site = true;
        pages.storedMode = QString::fromUtf8(c.storedMode);
        pages.name = QString::fromUtf8(c.name);
        // Item 0 has On chosen and item 1 Off, so the real section holds 1=2 and 2=1, and a plan
        // read from it selects entries 1 and 0.
        pages.items = {OffOnList(0, 1), OffOnList(1, 0)};
        const QString file = QString::fromUtf8(ExportFileBytes(ExportTexts{}, pages));
        const QString section = ExportSection(pages.controller, pages.hardware, pages.firmware);

        const auto plan = PlanImport(IniDocument::FromText(file), section,
                                     {ImportItem{0, ItemMode::List, 2, 0}, ImportItem{1, ItemMode::List, 2, 0}});
        ASSERT_TRUE(plan.has_value()) << c.what << "\n" << file.toStdString();
        EXPECT_TRUE(plan->error.isEmpty()) << c.what << ": " << plan->error.toStdString();
        ASSERT_EQ(plan->actions.size(), 2u) << c.what;
        EXPECT_EQ(plan->actions[0].entry, 1) << c.what;
        EXPECT_EQ(plan->actions[1].entry, 0) << c.what;
        // The name the import reads is the exported one, less the blanks at its ends.
        EXPECT_EQ(plan->name, pages.name.trimmed()) << c.what;
        // The text a person reads is all there.
        EXPECT_TRUE(file.contains(pages.storedMode)) << c.what;
    }
}

} // namespace

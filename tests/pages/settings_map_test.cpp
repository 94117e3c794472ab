/*
 * Checks the helpers behind the settings page's controls. DecideCombo and DecidePercentCombo trim
 * a list, mark its default and choose the selection from a device value. TablePlaces places table
 * items in the image, EncodeModeName and DecodeModeName convert the 15-byte mode name, and
 * ItemMinimum and PercentOf parse item minimums and percent texts. Entries builds the plain lists
 * E0, E1 and so on that the cases start from.
 */
#include "pages/settings_map.h"

#include <gtest/gtest.h>

namespace {

QStringList Entries(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("E%1").arg(i);
    return list;
}

TEST(SettingsMap, ShowingADeviceValueInAList)
{
    // Trimming keeps max + 1 entries and marks the default with "(*)": count 5, max 3 and default
    // 1 give E0 to E3 with E1 marked, while a negative max keeps all entries and a negative
    // default marks none.
    struct Case {
        const char* note;
        int count, def;
        bool enabled;
        int max, value;
        QStringList entries;
        bool outOfRange, listEnabled;
        int selected;
    } const cases[] = {
        {"trimmed to max + 1, default marked", 5, 1, true, 3, 2, {"E0", "E1(*)", "E2", "E3"}, false, true, 2},
        {"max 0: one entry, disabled, value beyond it", 5, 0, true, 0, 2, {"E0"}, true, false, 0},
        {"a value equal to the entry count names no entry", 3, 0, true, 3, 3, {"E0", "E1", "E2"}, true, true, 0},
        {"fewer entries than the device's maximum", 3, 0, true, 5, 1, {"E0", "E1", "E2"}, true, true, 1},
        {"a disabled item is not checked against its range", 3, 0, false, 5, 1, {"E0(*)", "E1", "E2"}, false, false, 1},
        {"an empty default entry", 3, 1, true, 2, 0, {"E0", "", "E2"}, true, true, 0},
        {"a negative max keeps every entry", 3, -1, true, -1, 1, {"E0", "E1", "E2"}, true, true, 1},
        {"a value below the item's minimum names no entry", 3, 1, true, 2, -1, {"E0", "E1", "E2"}, true, true, 1},
    };
    for (const Case& c : cases) {
        QStringList entries = Entries(c.count);
        // A count alone cannot build an empty entry, so the case that needs one is found by its
        // note and its entry 1 is cleared.
        if (QString(c.note).contains("empty default"))
            entries[1].clear();
        const ComboDecision d = DecideCombo(entries, c.def, c.enabled, c.max, c.value);
        EXPECT_FALSE(d.parameterError) << c.note;
        EXPECT_EQ(d.entries, c.entries) << c.note;
        EXPECT_EQ(d.outOfRange, c.outOfRange) << c.note;
        EXPECT_EQ(d.enabled, c.listEnabled) << c.note;
        EXPECT_EQ(d.selected, c.selected) << c.note;
    }
    // A default beyond the maximum, 4 over 3, is a parameter error rather than an out-of-range
    // value.
    EXPECT_TRUE(DecideCombo(Entries(5), 4, true, 3, 0).parameterError);
    // The old mark moves to the device's default.
    EXPECT_EQ(DecideCombo({"A(*) x", "B"}, 1, true, 1, 0).entries, (QStringList{"A", "B(*)"}));
}

TEST(SettingsMap, PercentLists)
{
    const QStringList list{"0%", "5%", "15%", "50%", "100%"};
    // Percent entries are matched by the number they show, not by their index: 100 selects "100%"
    // at index 4, and the default 50 marks "50%".
    ComboDecision d = DecidePercentCombo(list, 50, true, 100, 100);
    EXPECT_FALSE(d.outOfRange);
    EXPECT_EQ(d.entries[3], "50%(*)");
    EXPECT_EQ(d.selected, 4);

    d = DecidePercentCombo(list, 50, true, 100, 5);
    EXPECT_EQ(d.selected, 1) << "5 is the entry 5%, not 15%";

    d = DecidePercentCombo(list, 50, true, 100, 60);
    EXPECT_TRUE(d.outOfRange) << "no entry shows 60%";
    EXPECT_EQ(d.selected, 0);
    EXPECT_FALSE(DecidePercentCombo(list, 50, false, 100, 60).outOfRange) << "an item the device does not report";

    d = DecidePercentCombo(list, 50, true, 100, 120);
    EXPECT_TRUE(d.outOfRange);
    EXPECT_EQ(d.selected, 0);

    d = DecidePercentCombo({"low", "high"}, 0, true, 100, 0);
    EXPECT_TRUE(d.outOfRange) << "entries without a number cannot show a value";
}

TEST(SettingsMap, TablePlacesRunPerKind)
{
    VERSION m;
    m.itemcount = 5;
    const int modes[] = {9, 12, 4, 3, 8};
    for (int i = 0; i < 5; ++i)
        m.items[i].mode = modes[i];
    // Each kind's places run on from its start: modes 9 and 12 both start at 544, mode 3 sits at
    // 544 + 128 = 672, and mode 8 at 32 + 256 = 288.
    const auto places = TablePlaces(m);
    ASSERT_EQ(places.size(), 5u);
    const int offsets[] = {544, 544, 32, 672, 288};
    const int lengths[] = {128, 64, 256, 128, 256};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(places[i].item, i);
        EXPECT_EQ(places[i].offset, offsets[i]) << i;
        EXPECT_EQ(places[i].length, lengths[i]) << i;
    }
}

TEST(SettingsMap, ModeNames)
{
    // Names become 15 bytes padded with spaces; true trims the surrounding spaces first, and false
    // keeps the leading ones.
    const auto plain = EncodeModeName("  Race  ", true);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(plain.data()), 15), QByteArray("Race           "));
    const auto kept = EncodeModeName("  Race", false);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(kept.data()), 15), QByteArray("  Race         "));
    // Six three-byte characters are 18 bytes: five fit, never half of the sixth.
    const auto cut = EncodeModeName(QString::fromUtf8("模式模式模式"), true);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(cut.data()), 15), QString::fromUtf8("模式模式模").toUtf8());
    // Decoding stops at the first zero byte, so the 'x' after it is not read.
    const uint8_t stored[15] = {'F', 'l', 'y', 0, 'x'};
    EXPECT_EQ(DecodeModeName(stored), "Fly");
    // Names are read back as the program writes them, in UTF-8; other bytes
    // one character a byte.
    EXPECT_EQ(DecodeModeName(cut.data()), QString::fromUtf8("模式模式模"));
    const uint8_t latin[15] = {'C', 0xE9, 'l', 0};
    EXPECT_EQ(DecodeModeName(latin), QString::fromLatin1("C\xE9l"));
}

TEST(SettingsMap, ItemMinimumAndPercents)
{
    ITEM item;
    item.min = "0";
    EXPECT_EQ(ItemMinimum(item), 0);
    item.min = "1";
    EXPECT_EQ(ItemMinimum(item), 1);
    // An empty minimum counts as 0 while a non-number gives no value; PercentOf accepts only a
    // whole number followed by "%".
    item.min = "";
    EXPECT_EQ(ItemMinimum(item), 0);
    item.min = "x";
    EXPECT_EQ(ItemMinimum(item), std::nullopt);
    EXPECT_EQ(PercentOf("77%"), 77);
    EXPECT_EQ(PercentOf("77.5%"), std::nullopt);
    EXPECT_EQ(PercentOf("77"), std::nullopt);
}

} // namespace

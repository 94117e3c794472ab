/*
 * Checks how DecodeSettings reads and EncodeSettings writes a settings image for each CodecFamily,
 * and which page PageAfterDecode picks after a decode. SmallModel and SmallImage build one
 * eight-item definition and a 4096-byte image filled with 0x5A. Its few set bytes sit at the
 * kLayout offsets, so every decoded value can be traced to its byte, and any byte an encode
 * changes stands out from the fill. FullReadings gives every control a reading so that each encode
 * writes all it can. Item finds a decoded item by its number and returns null when the codec left
 * that item out.
 */
#include "pages/settings_codec.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Offsets apart from each other, so that every byte read or written is
// plainly one of the map's places.
constexpr SettingsLayout kLayout{100, 900, 200, 50, 300, 400}; // SO, length, VO, CO, XO, DO

// Item modes: 0 list (ITEM.min 2), 1 own value in tenths, 2 128-byte table,
// 3 64-byte table, 4 track, 5 percent list, 6 display, 7 not shown.
VERSION SmallModel()
{
    VERSION m;
    m.itemcount = 8;
    m.max = 8;
    m.site.enabled = true;
    // The mode numbers are what give item i its role in the list above; every minimum is "0"
    // except item 0's "2", which is what the car and series value traces below subtract.
    const int modes[] = {0, 2, 9, 12, 5, 13, 10, 7};
    for (int i = 0; i < 8; ++i) {
        m.items[i].mode = modes[i];
        m.items[i].min = "0";
    }
    m.items[0].min = "2";
    return m;
}

std::vector<uint8_t> SmallImage()
{
    // The 0x5A fill lets an untouched byte be told apart from a written one, and it is also what
    // trails the "AB" at the start of the table hex.
    std::vector<uint8_t> image(4096, 0x5A);
    image[50] = 1;                          // two stored modes
    image[51] = 6;                          // the device reports items 0..5
    image[100] = 1;                         // stored mode
    image[101] = 'F';
    image[102] = 0;
    // For item i the image holds default 10 + i at DO 400, maximum 20 + i at XO 300 and value 30 +
    // i at VO 200, so item 0 holds the bytes 10, 20 and 30 before any family adjusts them.
    for (int i = 0; i < 8; ++i) {
        image[static_cast<std::size_t>(400 + i)] = static_cast<uint8_t>(10 + i); // defaults
        image[static_cast<std::size_t>(300 + i)] = static_cast<uint8_t>(20 + i); // maxima
        image[static_cast<std::size_t>(200 + i)] = static_cast<uint8_t>(30 + i); // values
    }
    // Own values are big-endian words past their base, at 16 + 2i for the minimum and value and at
    // 48 + 2i for the maximum: for item 1 the minimum 0x0102 is 258 tenths (25.8) and the maximum
    // 0x0304 is 772 (77.2).
    image[300 + 16 + 2] = 0x01; image[300 + 17 + 2] = 0x02; // own-value minimum of item 1
    image[300 + 48 + 2] = 0x03; image[300 + 49 + 2] = 0x04; // maximum
    image[200 + 16 + 2] = 0x00; image[200 + 17 + 2] = 0x0D; // value 13, in tenths 1.3
    // This is VO + 544, so the hex of either table begins "AB" followed by the fill's "5A".
    image[200 + 544] = 0xAB;                // first byte of the 128- and the 64-byte table
    return image;
}

// Every control holds something: each list its entry 1, each track 9.7,
// each own-value box 4.2 and each table box a full text.
PageReadings FullReadings()
{
    PageReadings readings;
    readings.items.resize(8);
    for (ItemReading& r : readings.items) {
        r.selected = 1;
        r.lastSelected = true;
        r.selectedText = "40%";
        r.track = 9.7;
        r.number = 4.2;
        r.tableText = QString("11").repeated(128);
    }
    // Item 3 is the 64-byte table, so its text is 64 bytes of 0x22; this marks where it lands
    // against item 2's 128 bytes of 0x11.
    readings.items[3].tableText = QString("22").repeated(64);
    return readings;
}

// Items are looked up by number rather than by position, because decoded lists skip items such as
// displays; a null result is how the tests assert that an item was left out.
const ItemValues* Item(const DecodedSettings& d, int i)
{
    for (const ItemValues& v : d.items)
        if (v.item == i)
            return &v;
    return nullptr;
}

TEST(SettingsCodecMap, DecodingReadsEachFamilysPlaces)
{
    const VERSION model = SmallModel();
    const std::vector<uint8_t> image = SmallImage();

    const DecodedSettings car = DecodeSettings({SettingsFamily::Car}, model, kLayout, image);
    ASSERT_TRUE(car.storedMode);
    EXPECT_EQ(car.storedMode->count, 2);
    EXPECT_EQ(car.storedMode->index, 1);
    EXPECT_EQ(car.storedMode->name, "F");
    EXPECT_FALSE(car.tooManyItems);
    // Car trace for item 0 with ITEM.min 2: the default byte 10 reads as 8 and the value byte 30
    // as 28, while the maximum byte 20 stays 20.
    const ItemValues* list = Item(car, 0);
    ASSERT_TRUE(list && list->list);
    EXPECT_EQ(list->list->def, 8) << "car defaults count from ITEM.min";
    EXPECT_EQ(list->list->max, 20);
    EXPECT_EQ(list->list->value, 28);
    EXPECT_TRUE(list->list->enabled);
    EXPECT_FALSE(Item(car, 1)->custom) << "only generic models keep own values";
    // Table hex takes two characters a byte: 256 for item 2's 128 bytes and 128 for item 3's 64.
    EXPECT_EQ(Item(car, 2)->tableHex->size(), 256);
    EXPECT_TRUE(Item(car, 2)->tableHex->startsWith("AB5A"));
    EXPECT_EQ(Item(car, 3)->tableHex->size(), 128);
    EXPECT_TRUE(Item(car, 3)->tableHex->startsWith("AB5A")) << "both kinds start at VO + 544";
    // The track and percent values are the raw value bytes 34 and 35 at VO + 4 and VO + 5.
    EXPECT_EQ(Item(car, 4)->track, 34);
    EXPECT_TRUE(Item(car, 5)->list->percent);
    EXPECT_EQ(Item(car, 5)->list->value, 35);
    EXPECT_FALSE(Item(car, 6)) << "displays are not the codec's";
    EXPECT_FALSE(Item(car, 7));

    // Series keeps the raw default 10 but still takes the minimum 2 off the value byte 30.
    const DecodedSettings series = DecodeSettings({SettingsFamily::Series}, model, kLayout, image);
    EXPECT_EQ(Item(series, 0)->list->def, 10);
    EXPECT_EQ(Item(series, 0)->list->value, 28);

    // Generic reads default and value raw, and reads item 1's own values from its words: the value
    // 0x000D is 13 tenths, 1.3.
    const DecodedSettings generic = DecodeSettings({SettingsFamily::Generic}, model, kLayout, image);
    EXPECT_EQ(Item(generic, 0)->list->def, 10);
    EXPECT_EQ(Item(generic, 0)->list->value, 30) << "generic values are plain indexes";
    ASSERT_TRUE(Item(generic, 1)->custom);
    EXPECT_DOUBLE_EQ(Item(generic, 1)->custom->min, 25.8);
    EXPECT_DOUBLE_EQ(Item(generic, 1)->custom->max, 77.2);
    EXPECT_DOUBLE_EQ(Item(generic, 1)->custom->value, 1.3);
    EXPECT_FALSE(Item(generic, 2)->tableHex) << "generic table boxes keep their text";
    EXPECT_FALSE(Item(generic, 4)) << "generic track bars are not the image's";
    EXPECT_TRUE(Item(generic, 3)->list->enabled);
}

// The bytes of an item the device does not report belong to other things
// (tables, counts, own values): nothing of them is read or written.
TEST(SettingsCodecMap, AnItemTheDeviceDoesNotReportIsNeitherReadNorWritten)
{
    VERSION model = SmallModel();
    std::vector<uint8_t> image = SmallImage();
    image[51] = 3; // items 0..2
    const PageReadings readings = FullReadings();
    for (const CodecFamily family : {CodecFamily{SettingsFamily::Car}, CodecFamily{SettingsFamily::Series},
                                     CodecFamily{SettingsFamily::Generic}}) {
        const DecodedSettings decoded = DecodeSettings(family, model, kLayout, image);
        // Items beyond the reported count are still returned, flagged as unreported and with every
        // value empty, so that their controls can be shown as not in use.
        for (const int i : {3, 4, 5}) {
            const ItemValues* item = Item(decoded, i);
            ASSERT_TRUE(item) << i << ": its controls are to be shown as not in use";
            EXPECT_FALSE(item->reported);
            EXPECT_FALSE(item->list || item->track || item->custom || item->tableHex || item->unusable) << i;
        }
        EXPECT_TRUE(Item(decoded, 2)->reported);

        // Encoding over a copy lets each byte be compared with the original: 203 to 207 (VO + 3 to
        // VO + 7) must keep their bytes, while 202 takes item 2's reading.
        std::vector<uint8_t> encoded = image;
        EncodeSettings(family, model, kLayout, readings, encoded);
        for (int k = 203; k < 208; ++k)
            EXPECT_EQ(encoded[static_cast<std::size_t>(k)], image[static_cast<std::size_t>(k)]) << k;
        EXPECT_NE(encoded[202], image[202]) << "reported items are still written";
    }
}

TEST(SettingsCodecMap, AirplaneBytesFromTheValueOffset)
{
    // Bytes 7 to 14 hold 0 to 7 and the layout's VO is 7, so airplane item k must decode the value
    // k.
    std::vector<uint8_t> image(64, 0);
    for (int k = 0; k < 8; ++k)
        image[static_cast<std::size_t>(7 + k)] = static_cast<uint8_t>(k);
    const SettingsLayout layout{0, 16, 7, 0, 0, 0};
    const VERSION model; // the fixed bytes do not depend on the definition
    // The expected default and maximum of each item in order, 7 items for the first airplane map
    // and 8 for V2; the counts also fix the size of d.items.
    const struct {
        bool v2;
        std::vector<std::array<int, 2>> defMax;
    } cases[] = {
        {false, {{0, 2}, {0, 2}, {0, 2}, {2, 3}, {0, 2}, {1, 3}, {0, 2}}},
        {true, {{1, 3}, {0, 2}, {0, 3}, {0, 3}, {0, 2}, {1, 3}, {1, 3}, {1, 2}}},
    };
    for (const auto& c : cases) {
        const DecodedSettings d = DecodeSettings({SettingsFamily::Airplane, c.v2}, model, layout, image);
        ASSERT_EQ(d.items.size(), c.defMax.size());
        EXPECT_FALSE(d.storedMode);
        for (std::size_t k = 0; k < d.items.size(); ++k) {
            EXPECT_EQ(d.items[k].item, static_cast<int>(k));
            EXPECT_EQ(d.items[k].list->value, static_cast<int>(k));
            EXPECT_EQ(d.items[k].list->def, c.defMax[k][0]) << k;
            EXPECT_EQ(d.items[k].list->max, c.defMax[k][1]) << k;
            EXPECT_TRUE(d.items[k].list->enabled);
        }
    }
}

TEST(SettingsCodecMap, AnItemMinimumThatIsNoNumber)
{
    VERSION model = SmallModel();
    model.items[0].min = "two";
    std::vector<uint8_t> image = SmallImage();
    EXPECT_TRUE(Item(DecodeSettings({SettingsFamily::Series}, model, kLayout, image), 0)->unusable);
    EXPECT_FALSE(Item(DecodeSettings({SettingsFamily::Generic}, model, kLayout, image), 0)->unusable)
        << "generic values do not use the minimum";

    // Encoding a series reading for that item leaves the byte at VO as SmallImage's 30, so an
    // unusable item is not written.
    PageReadings readings;
    readings.items.resize(1);
    readings.items[0].selected = 1;
    EncodeSettings({SettingsFamily::Series}, model, kLayout, readings, image);
    EXPECT_EQ(image[200], 30);
}

// The bytes that change are exactly the places the family's map gives to
// controls.
TEST(SettingsCodecMap, EncodingWritesOnlyTheMapsBytes)
{
    VERSION model = SmallModel();
    model.items[7].mode = 0; // an eighth list, for the airplane maps
    // With a minimum of 3, item 1 shows own-value lists counting from ITEM.min in car encodes:
    // index 1 is written as 4.
    model.items[1].min = "3";
    PageReadings readings = FullReadings();
    readings.modeIndex = 1;
    readings.modeName = QStringLiteral("N");

    // range(from, count) is the byte set from to from + count - 1, and join unites several sets,
    // so each case names its written bytes by place.
    const auto range = [](int from, int count) {
        std::set<int> s;
        for (int k = from; k < from + count; ++k)
            s.insert(k);
        return s;
    };
    const auto join = [](std::initializer_list<std::set<int>> parts) {
        std::set<int> s;
        for (const auto& p : parts)
            s.insert(p.begin(), p.end());
        return s;
    };
    // The stored mode takes SO 100 to 115: the index byte followed by the 15-byte name.
    const std::set<int> storedMode = range(100, 16);
    // Car and series write VO to VO + 5 and VO + 7 but skip the display at 206, and both of their
    // tables share 744 to 871; generic skips the track at 204 and writes item 1's word at 218 and
    // 219 instead of tables; airplane writes only from VO.
    const struct {
        const char* note;
        CodecFamily family;
        std::set<int> written;
    } cases[] = {
        {"airplane", {SettingsFamily::Airplane, false}, range(200, 7)},
        {"airplane V2", {SettingsFamily::Airplane, true}, range(200, 8)},
        {"car", {SettingsFamily::Car}, join({storedMode, range(200, 6), {207}, range(744, 128)})},
        {"series", {SettingsFamily::Series}, join({storedMode, range(200, 6), {207}, range(744, 128)})},
        {"generic", {SettingsFamily::Generic}, join({storedMode, range(200, 4), {205, 207}, {218, 219}})},
    };
    for (const auto& c : cases) {
        // Each family gets a fresh fill, so the changed set is exactly what this one encode wrote.
        std::vector<uint8_t> image(4096, 0x5A);
        EncodeSettings(c.family, model, kLayout, readings, image);
        std::set<int> changed;
        for (int k = 0; k < static_cast<int>(image.size()); ++k)
            if (image[static_cast<std::size_t>(k)] != 0x5A)
                changed.insert(k);
        EXPECT_EQ(changed, c.written) << c.note;

        // Nothing to read: nothing written.
        std::vector<uint8_t> untouched(4096, 0x5A);
        // With eight items and no reading set on any of them, every family's encode must leave all
        // 4096 bytes as they were.
        PageReadings empty;
        empty.items.resize(8);
        EncodeSettings(c.family, model, kLayout, empty, untouched);
        EXPECT_EQ(untouched, std::vector<uint8_t>(4096, 0x5A)) << c.note;
    }

    // The values themselves.
    std::vector<uint8_t> image(4096, 0x5A);
    EncodeSettings({SettingsFamily::Car}, model, kLayout, readings, image);
    EXPECT_EQ(image[100], 1);
    // The name "N" is padded with spaces up to byte 115, the last of the 15 name bytes.
    EXPECT_EQ(image[101], 'N');
    EXPECT_EQ(image[115], ' ');
    EXPECT_EQ(image[200], 3) << "ITEM.min 2 + index 1";
    EXPECT_EQ(image[201], 4) << "own-value lists count from ITEM.min too";
    EXPECT_EQ(image[202], 1) << "table lists do not";
    EXPECT_EQ(image[204], 9) << "track value truncated";
    EXPECT_EQ(image[205], 40) << "percent lists store the number";
    // Item 2's 128 bytes of 0x11 fill 744 to 871, then item 3's 64 bytes of 0x22 overwrite 744 to
    // 807, which leaves 0x11 from 808 on.
    EXPECT_EQ(image[744], 0x22) << "the 64-byte table comes after the 128-byte one in item order";
    EXPECT_EQ(image[807], 0x22);
    EXPECT_EQ(image[808], 0x11);

    image.assign(4096, 0x5A);
    EncodeSettings({SettingsFamily::Generic}, model, kLayout, readings, image);
    EXPECT_EQ(image[200], 1) << "generic lists store the plain index";
    EXPECT_EQ(image[201], 1);
    // Generic writes item 1's 4.2 as the word 42 at VO + 18, high byte at 218 and low byte at 219.
    EXPECT_EQ(image[218], 0);
    EXPECT_EQ(image[219], 42) << "4.2 in tenths";
}

TEST(SettingsCodecMap, PageShownAfterAGoodDecode)
{
    // Only the speed-controller row leads to the first parameter page; each other row names in its
    // note what it varies, and leads to the device page, except the interface box's parameter
    // mode, which leads to the channel page.
    const struct {
        const char* note;
        ShownPageInputs in;
        ShownPage page;
    } cases[] = {
        {"a speed controller with parameter pages", {true, false, 0, "XCAR_ESC2", "H"}, ShownPage::FirstParameterPage},
        {"the third failed read", {true, false, 3, "CAR_ESC", "H"}, ShownPage::DevicePage},
        {"hardware 0", {true, false, 0, "CAR_ESC", "0"}, ShownPage::DevicePage},
        {"another device type", {false, false, 0, "CAR_ESC", "H"}, ShownPage::DevicePage},
        {"an unknown controller", {true, false, 0, "PLANE", "H"}, ShownPage::DevicePage},
        {"the interface box's parameter mode", {false, true, 0, "QX_RELAYBOX", "H"}, ShownPage::ChannelPage},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageAfterDecode(c.in), c.page) << c.note;
}

} // namespace

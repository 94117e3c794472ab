/*
 * Exercises the conversion between a device's settings image and the setting pages' controls. Each
 * test builds a Pages fixture for one of the kDevices entries, fills its FDeviceBuffer image from
 * a seed with FillImage, and calls Decode to show the bytes in the controls. Some tests then
 * change controls or single bytes and call Encode, checking the image through At, VO() and the
 * state's offsets. The order is Build, then FillImage, then Decode, then Encode: Encode relies on
 * what Decode put in the controls.
 */
#include "settings_codec_fixture.h"

#include <QGroupBox>
#include <gtest/gtest.h>

namespace {

using namespace codec_fixture;

TEST(SettingsCodec, DecodingAndEncodingUnchangedLeavesTheImageAsItWas)
{
    // The seed grows per device, so no two devices are checked against the same image.
    unsigned seed = 1;
    for (const Device& device : kDevices) {
        Pages p(device);
        p.Build();
        FillImage(p, seed++);
        // A full copy of the image, taken before Decode, so the final compare sees every byte that
        // Encode rewrote.
        const auto before = p.state->FDeviceBuffer;
        const DecodeOutcome outcome = p.Decode();
        EXPECT_FALSE(outcome.pleaseUpgrade) << device.note;
        EXPECT_TRUE(outcome.parameterErrors.isEmpty()) << device.note;
        p.Encode();
        EXPECT_TRUE(p.state->FDeviceBuffer == before) << device.note;
        // The buffer compare only says that the images differ; this loop reports the first
        // differing byte for a readable failure.
        for (std::size_t k = 0; k < before.size(); ++k) {
            if (p.state->FDeviceBuffer[k] != before[k]) {
                ADD_FAILURE() << device.note << ": first difference at byte " << k;
                break;
            }
        }
    }
}

TEST(SettingsCodec, DecodingShowsTheImageInTheControls)
{
    Pages p(kDevices[2]); // car
    p.Build();
    FillImage(p, 7);
    p.Decode();
    // ITEM.min 1: value byte 5 is entry 4, default byte 4 marks entry 3.
    auto* list0 = p.Find<ListCombo>("cbItem0");
    // The list index is the value byte less ITEM.min: 5 - 1 = 4.
    EXPECT_EQ(list0->currentIndex(), 4);
    // The default byte 4 less the minimum 1 gives entry 3, which carries the "(*)" mark.
    EXPECT_EQ(list0->itemText(3), "P4(*)");
    EXPECT_EQ(p.Find<ListCombo>("cbMode")->currentIndex(), 1);
    EXPECT_EQ(p.Find<ListCombo>("cbMode")->itemText(2), "Race") << "three entries already: kept";
    // The stored name is 15 bytes, so the shown text keeps its trailing blanks up to that length.
    EXPECT_EQ(p.Find<QLineEdit>("eName")->text(), "Race           ");
    EXPECT_EQ(p.Find<TrackBar>("eItem6")->Value(), 150);
    EXPECT_EQ(p.Find<ListCombo>("cbItem13")->currentText(), "75%");
    // The default's entry carries the mark here too, while the value shows "75%".
    EXPECT_EQ(p.Find<ListCombo>("cbItem13")->itemText(2), "50%(*)");
    // Tables: 256 bytes from VO + 32 (item 4, then item 8), 128 and 64 bytes each from VO + 544.
    const auto hexAt = [&](int offset, int length) {
        // Reads length bytes starting at VO + offset and shows them as uppercase hex, two
        // characters a byte, the form the table boxes use.
        const QByteArray bytes(reinterpret_cast<const char*>(&p.At(p.VO() + offset)), length);
        return QString::fromLatin1(bytes.toHex().toUpper());
    };
    // Item 4's table is VO + 32 to VO + 287, and item 8's follows at 288 to 543.
    EXPECT_EQ(p.Find<QLineEdit>("eItem4")->text(), hexAt(32, 256));
    EXPECT_EQ(p.Find<QLineEdit>("eItem8")->text(), hexAt(288, 256));
    // Item 3's table is 544 to 671 and item 9's is 672 to 799; item 12's 64 bytes start at 544
    // again.
    EXPECT_EQ(p.Find<QLineEdit>("eItem3")->text(), hexAt(544, 128));
    EXPECT_EQ(p.Find<QLineEdit>("eItem9")->text(), hexAt(672, 128));
    EXPECT_EQ(p.Find<QLineEdit>("eItem12")->text(), hexAt(544, 64));
}

TEST(SettingsCodec, SameItemMarksItsDefaultByFamily)
{
    // ITEM.min 1, value byte 5, default byte 3: car devices count the default
    // from the minimum too, series devices do not.
    const struct {
        int device;
        // The list entry that must carry the "(*)" mark for this device.
        int marked;
    } cases[] = {{2, 2}, {3, 3}};
    for (const auto& c : cases) {
        Pages p(kDevices[c.device]);
        p.Build();
        FillImage(p, 3);
        // Default byte 3: the car (device 2) marks entry 3 - 1 = 2, while the series device (3)
        // marks entry 3.
        p.At(p.state->FDefaultOffset) = 3;
        p.At(p.VO()) = 5;
        p.Decode();
        auto* list = p.Find<ListCombo>("cbItem0");
        // The value is counted from the minimum in both families, so index 4 is shown either way.
        EXPECT_EQ(list->currentIndex(), 4) << kDevices[c.device].note;
        EXPECT_TRUE(list->itemText(c.marked).endsWith("(*)")) << kDevices[c.device].note;
        p.Encode();
        // Encode adds the minimum back: index 4 + 1 = 5.
        EXPECT_EQ(p.At(p.VO()), 5) << kDevices[c.device].note;
    }
}

TEST(SettingsCodec, ChangedControlsReachTheirBytes)
{
    Pages car(kDevices[2]);
    car.Build();
    FillImage(car, 11);
    car.Decode();
    const int VO = car.VO();
    const int SO = car.state->FSettingsOffset;
    // Entry 1 is written as 1 + ITEM.min = 2, as checked at VO + 0.
    car.Find<ListCombo>("cbItem0")->SelectFromCode(1);     // ITEM.min 1
    car.Find<ListCombo>("cbItem11")->SelectFromCode(3);
    // Entry 1 of this percentage list stores 25, as checked at VO + 13.
    car.Find<ListCombo>("cbItem13")->SelectFromCode(1);    // 25%
    car.Find<TrackBar>("eItem6")->SetValue(42);
    car.Find<ListCombo>("cbMode")->SelectFromCode(2);
    car.Find<QLineEdit>("eName")->setText("  Ab ");
    // 64 bytes of 0x0A for the table that shares its start at VO + 544 with item 3.
    car.Find<QLineEdit>("eItem12")->setText(QString("0A").repeated(64));
    // 128 bytes of 0xB1 for item 9's table, VO + 672 to VO + 799.
    car.Find<QLineEdit>("eItem9")->setText(QString("B1").repeated(128));
    car.Encode();
    EXPECT_EQ(car.At(VO + 0), 2);
    EXPECT_EQ(car.At(VO + 11), 3);
    EXPECT_EQ(car.At(VO + 13), 25);
    EXPECT_EQ(car.At(VO + 6), 42);
    // The chosen mode is stored at the settings offset, with its 15-byte name right after it.
    EXPECT_EQ(car.At(SO), 2);
    const QByteArray name(reinterpret_cast<const char*>(&car.At(SO + 1)), 15);
    EXPECT_EQ(name, QByteArray("Ab             ")) << "car names lose their blanks";
    EXPECT_EQ(car.At(VO + 672), 0xB1);
    EXPECT_EQ(car.At(VO + 799), 0xB1);
    // The 64-byte table shares its start with item 3's 128-byte table and is
    // written after it, over its first 64 bytes.
    EXPECT_EQ(car.At(VO + 544), 0x0A);
    EXPECT_EQ(car.At(VO + 607), 0x0A);

    Pages generic(kDevices[4]);
    generic.Build();
    FillImage(generic, 12);
    generic.Decode();
    const int gVO = generic.VO();
    // Generic devices show this item in a number box in tenths; image seed 12 gives 1.3.
    auto* tenths = generic.Find<NumberBox>("eItem2");
    EXPECT_DOUBLE_EQ(tenths->value(), 1.3);
    tenths->setValue(2.5);
    generic.Find<NumberBox>("eItem1")->setValue(777);
    generic.Find<ListCombo>("cbMode")->SelectFromCode(0);
    generic.Find<QLineEdit>("eName")->setText(" Ab");
    generic.Encode();
    // Item 2's own value is a word at VO + 20 and 21, high byte first: 2.5 in tenths is 25, or
    // 0x00 then 25.
    EXPECT_EQ(generic.At(gVO + 16 + 4), 0x00);
    EXPECT_EQ(generic.At(gVO + 16 + 5), 25);
    // Item 1's word is at VO + 18 and 19: 777 splits into 3 and 9.
    EXPECT_EQ(generic.At(gVO + 16 + 2), 777 >> 8);
    EXPECT_EQ(generic.At(gVO + 16 + 3), 777 & 0xFF);
    const int gSO = generic.state->FSettingsOffset;
    EXPECT_EQ(generic.At(gSO), 0);
    // A generic device keeps the leading blank and pads the name to 15 bytes with spaces.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&generic.At(gSO + 1)), 15), QByteArray(" Ab            "))
        << "generic names keep their blanks";
}

TEST(SettingsCodec, OwnValueIsWrittenOnlyWhileCustomIsChosen)
{
    Pages p(kDevices[4]); // generic
    p.Build();
    FillImage(p, 5);
    p.Decode();
    const auto before = p.state->FDeviceBuffer;
    // Entry 0 is not the custom entry, so the own value typed next must not reach the image.
    p.Find<ListCombo>("cbItem1")->SelectFromCode(0);
    p.Find<NumberBox>("eItem1")->setValue(500);
    p.Encode();
    // The list's choice is still written to item 1's byte.
    EXPECT_EQ(p.At(p.VO() + 1), 0);
    EXPECT_EQ(p.At(p.VO() + 18), before[static_cast<std::size_t>(p.VO() + 18)]);
    EXPECT_EQ(p.At(p.VO() + 19), before[static_cast<std::size_t>(p.VO() + 19)]);
}

TEST(SettingsCodec, WhatEncodingLeavesAsRead)
{
    Pages p(kDevices[3]); // series
    p.Build();
    FillImage(p, 9);
    p.Decode();
    const auto before = p.state->FDeviceBuffer;
    // No selection, tables of 255 and 257 bytes where 256 are expected, an empty table and a
    // deleted control: Encode must skip each of these and leave its bytes as they are.
    p.Find<ListCombo>("cbItem11")->setCurrentIndex(-1);                  // no selection
    p.Find<QLineEdit>("eItem4")->setText(QString("00").repeated(255));   // one byte short
    p.Find<QLineEdit>("eItem8")->setText(QString("00").repeated(257));   // one byte long
    p.Find<QLineEdit>("eItem9")->setText("");
    delete p.Find<ListCombo>("cbItem14");                                // no control
    p.Encode();
    // The whole image is compared, so any byte rewritten by one of the skipped cases would fail
    // here.
    EXPECT_TRUE(p.state->FDeviceBuffer == before);
}

TEST(SettingsCodec, ValuesTheDefinitionCannotShow)
{
    const struct {
        const char* note;
        int device;
        // Puts the value the definition cannot show into the image, or into the model, before
        // Decode runs.
        void (*change)(Pages&);
    } cases[] = {
        {"a value equal to the entry count", 4, [](Pages& p) { p.At(p.VO() + 11) = 4; }},
        {"a value beyond the entries", 4, [](Pages& p) { p.At(p.VO() + 14) = 9; }},
        {"a car value below ITEM.min", 2, [](Pages& p) { p.At(p.VO() + 0) = 0; }},
        {"an empty default entry", 4, [](Pages& p) { p.At(p.state->FDefaultOffset + 11) = 3; p.Find<ListCombo>("cbItem11")->setItemText(3, ""); }},
        {"a device maximum above the entries", 4, [](Pages& p) { p.At(p.state->FMaxOffset + 11) = 6; }},
        {"a percentage no entry shows", 3, [](Pages& p) { p.At(p.VO() + 13) = 60; }},
        {"a percentage above the last entry", 3, [](Pages& p) { p.At(p.VO() + 13) = 120; }},
        {"a track value off its range", 2, [](Pages& p) { p.At(p.VO() + 6) = 250; }},
        {"an airplane byte beyond its list", 0, [](Pages& p) { p.At(p.VO() + 3) = 4; }},
        {"an own value above its bounds while in use", 4, [](Pages& p) { p.At(p.VO() + 16 + 2) = 0x04; }},
        {"a stored mode beyond the mode count", 3, [](Pages& p) { p.At(p.state->FSettingsOffset) = 3; }},
        {"more items than the model allows", 4, [](Pages& p) { p.At(p.state->FModeCountOffset + 1) = 16; }},
        {"an ITEM.min that is no number", 3, [](Pages& p) { p.state->FModel.items[0].min = "one"; }},
    };
    for (const auto& c : cases) {
        Pages p(kDevices[c.device]);
        p.Build();
        FillImage(p, 21);
        c.change(p);
        // Cleared first, so the check below sees a flag that Decode itself set.
        p.state->FValueOutOfRange = false;
        const DecodeOutcome outcome = p.Decode();
        EXPECT_TRUE(p.state->FValueOutOfRange) << c.note;
        // Every one of these cases must also ask the user to upgrade.
        EXPECT_TRUE(outcome.pleaseUpgrade) << c.note;
    }
    // An item the device does not report is not checked; the next decode
    // clears the flag.
    Pages p(kDevices[4]);
    p.Build();
    FillImage(p, 21);
    // The device reports 14 items, so item 14 lies beyond its count.
    p.At(p.state->FModeCountOffset + 1) = 14;
    // Item 14's value 9 would be beyond its entries if the item were checked.
    p.At(p.VO() + 14) = 9;
    p.At(p.VO() + 1) = 0;            // item 1's own value is not in use,
    p.At(p.VO() + 16 + 2) = 0x04;    // so its word may lie beyond its bounds
    // Set beforehand to show that Decode resets the flag when nothing is out of range.
    p.state->FValueOutOfRange = true;
    EXPECT_FALSE(p.Decode().pleaseUpgrade);
    EXPECT_FALSE(p.state->FValueOutOfRange);
    EXPECT_FALSE(p.Find<ListCombo>("cbItem14")->isEnabled()) << "the item lies beyond the device's count";
}

TEST(SettingsCodec, TooManyItemsStillShowsEveryValue)
{
    Pages p(kDevices[4]);
    // The model allows only 10 items, fewer than the device reports below.
    p.state->FModel.max = 10;
    p.Build();
    FillImage(p, 4);
    p.At(p.state->FModeCountOffset + 1) = 15; // each of the 15 items, more than the 10 the model allows
    const DecodeOutcome outcome = p.Decode();
    EXPECT_TRUE(outcome.pleaseUpgrade);
    // Items past the model's limit still get their values shown, although Decode asks for an
    // upgrade.
    EXPECT_EQ(p.Find<ListCombo>("cbItem11")->currentIndex(), 2);
    EXPECT_EQ(p.Find<ListCombo>("cbItem14")->currentIndex(), 1);
}

TEST(SettingsCodec, StoredModeEntriesFollowTheDeviceCount)
{
    Pages p(kDevices[4]);
    p.Build();
    FillImage(p, 2);
    // The count byte 4 gives five stored modes, so the mode list shows one more entry than the
    // byte's value.
    p.At(p.state->FModeCountOffset) = 4;
    p.At(p.state->FSettingsOffset) = 3;
    p.Decode();
    auto* modes = p.Find<ListCombo>("cbMode");
    ASSERT_EQ(modes->count(), 5);
    EXPECT_EQ(modes->itemText(0), "Mode 1");
    EXPECT_EQ(modes->itemText(4), "Mode 5");
    // The stored mode byte 3 selects the fourth entry, "Mode 4".
    EXPECT_EQ(modes->currentIndex(), 3);
    EXPECT_TRUE(p.Find<QLineEdit>("eName")->isEnabled());
}

TEST(SettingsCodec, ModeNamesAreWrittenAsUtf8AndReadBack)
{
    for (int device : {2, 4}) {
        Pages p(kDevices[device]);
        p.Build();
        FillImage(p, 8);
        p.Decode();
        const int SO = p.state->FSettingsOffset;
        // Ten characters of three UTF-8 bytes each, 30 bytes, are more than the name's 15 bytes
        // can hold.
        p.Find<QLineEdit>("eName")->setText(QString::fromUtf8("竞速模式一二三四五六"));
        // The byte after the name, read before Encode, so any write past the 15 bytes shows up.
        const uint8_t after = p.At(SO + 16);
        p.Encode();
        const QByteArray stored(reinterpret_cast<const char*>(&p.At(SO + 1)), 15);
        // Five characters take exactly 15 bytes, so the cut falls between characters.
        EXPECT_EQ(stored, QString::fromUtf8("竞速模式一").toUtf8()) << "cut at a character boundary, 15 bytes";
        EXPECT_EQ(p.At(SO + 16), after) << "nothing beyond the 15 name bytes";
        p.Decode();
        EXPECT_EQ(p.Find<QLineEdit>("eName")->text(), QString::fromUtf8("竞速模式一"));
        // A device name padded with zero bytes reads up to the first zero;
        // unchanged it stays as the device keeps it, edited it is written
        // padded with spaces.
        const char zeroPadded[15] = {'F', 'l', 'y'};
        std::copy(zeroPadded, zeroPadded + 15, &p.At(SO + 1));
        p.Decode();
        EXPECT_EQ(p.Find<QLineEdit>("eName")->text(), "Fly");
        p.Encode();
        // Unchanged, the zero-padded name is written back with its zeros rather than with blanks.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&p.At(SO + 1)), 15), QByteArray(zeroPadded, 15));
        p.Find<QLineEdit>("eName")->setText("Fly2");
        p.Encode();
        // After an edit, the name is written padded with spaces.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&p.At(SO + 1)), 15), QByteArray("Fly2           "));
    }
}

TEST(SettingsCodec, AnUnchangedModeNameKeepsItsBytes)
{
    // Names the program would write differently: zero padding with bytes
    // after the zero, blanks a car device's names lose when written, and
    // bytes that are no UTF-8 (shown one character a byte).
    const char* names[] = {"Fly\0\0xyz\0\0\0\0\0\0\0", "  Race  \0\0\0\0\0\0\0", "Caf\xE9 Bleu      "};
    for (int device : {2, 3, 4}) {
        for (const char* name : names) {
            Pages p(kDevices[device]);
            p.Build();
            FillImage(p, 14);
            std::copy(name, name + 15, &p.At(p.state->FSettingsOffset + 1));
            const auto before = p.state->FDeviceBuffer;
            p.Decode();
            p.Encode();
            // Decode followed by Encode, with no edit in between, must leave every byte of each of
            // these names as it was.
            EXPECT_TRUE(p.state->FDeviceBuffer == before) << kDevices[device].note << ": " << name;
        }
    }
}

TEST(SettingsCodec, ShowingAListFromTheImage)
{
    Pages p(kDevices[4]);
    p.Build();
    auto* list = p.Find<ListCombo>("cbItem11");
    list->clear();
    list->addItems({"E0", "E1", "E2", "E3", "E4"});
    // Clears the notifications from Build and from refilling the list, so only the calls below are
    // counted.
    p.events.changes.clear();

    // Default 1, maximum 3, value 2: entries past the maximum are dropped (5 become 4), entry 1 is
    // marked and entry 2 is selected.
    EXPECT_EQ(SetComboFromByte(&p.root, "cbItem11", 1, true, 3, 2), ComboShown::Shown);
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(1), "E1(*)");
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(p.events.changes, QStringList{"cbItem11"}) << "selection from the image runs the change handler";

    // The same index again still runs the handler.
    EXPECT_EQ(SetComboFromByte(&p.root, "cbItem11", 1, true, 3, 2), ComboShown::Shown);
    EXPECT_EQ(p.events.changes.size(), 2);

    // Default above max: the list stays as it was.
    EXPECT_EQ(SetComboFromByte(&p.root, "cbItem11", 4, true, 3, 0), ComboShown::ParameterError);
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_EQ(p.events.changes.size(), 2);

    // Max 0: one entry, disabled, the value beyond it.
    EXPECT_EQ(SetComboFromByte(&p.root, "cbItem11", 0, true, 0, 2), ComboShown::OutOfRange);
    EXPECT_EQ(list->count(), 1);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(list->currentIndex(), 0);

    // A name that matches no control gives NoList.
    EXPECT_EQ(SetComboFromByte(&p.root, "cbItem99", 0, true, 3, 0), ComboShown::NoList);
    // The number list is matched by the value itself: 100 selects the entry showing "100%".
    EXPECT_EQ(SetNumberComboFromByte(&p.root, "cbItem13", 50, true, 100, 100), ComboShown::Shown);
    EXPECT_EQ(p.Find<ListCombo>("cbItem13")->currentText(), "100%");
}

TEST(SettingsCodec, ParameterErrorsAreReportedAndDecodingGoesOn)
{
    Pages p(kDevices[4]);
    p.Build();
    FillImage(p, 6);
    // Only item 11's default is bad, so only its name is reported and no upgrade is asked.
    p.At(p.state->FDefaultOffset + 11) = 4; // above its max 3
    const DecodeOutcome outcome = p.Decode();
    EXPECT_EQ(outcome.parameterErrors, QStringList{"cbItem11"});
    EXPECT_FALSE(outcome.pleaseUpgrade);
    // A parameter error does not stop Decode: item 14 after it is still shown.
    EXPECT_EQ(p.Find<ListCombo>("cbItem14")->currentIndex(), 1) << "later items are still shown";
}

TEST(SettingsCodec, AListWithAParameterErrorKeepsTheDevicesByteUntilAnEntryIsChosen)
{
    // The list stays as it was, so it does not show the device's value:
    // written back unchanged, it must not put its own entry in its place.
    for (const Device& device : {kDevices[2], kDevices[3], kDevices[4], kDevices[5]}) {
        Pages p(device);
        p.Build();
        FillImage(p, 6);
        // Default 4 is above maximum 3, as in the test above, while the value byte itself stays 2.
        p.At(p.state->FDefaultOffset + 11) = 4; // above its max 3; the value is 2
        const auto before = p.state->FDeviceBuffer;
        ASSERT_EQ(p.Decode().parameterErrors, QStringList{"cbItem11"}) << device.note;
        p.Encode();
        // Encode keeps the device's 2 instead of whatever entry the untouched list shows.
        EXPECT_EQ(p.At(p.VO() + 11), 2) << device.note;
        EXPECT_TRUE(p.state->FDeviceBuffer == before) << device.note;

        // An entry picked from the list is written, as any choice is.
        auto* list = p.Find<ListCombo>("cbItem11");
        list->setCurrentIndex(3);
        // Setting the index alone does not count as a choice; the activated signal, as a user's
        // pick sends it, makes Encode write the entry.
        emit list->activated(3);
        p.Encode();
        EXPECT_EQ(p.At(p.VO() + 11), 3) << device.note;
    }
}

TEST(SettingsCodec, LinkRulesRunAfterDecoding)
{
    VERSION model = SampleModel(SettingsFamily::Generic);
    // Only items 11 and 14 get link rules, so the counts below come from those two lists.
    model.items[11].link = "1,1,1,1";
    model.items[14].link = "0";
    Pages p(kDevices[4], model);
    p.Build();
    FillImage(p, 1);
    p.Decode();
    // Each shown list reports once; the link pass then runs item 11 again.
    EXPECT_EQ(p.events.changes.count("cbItem11"), 2);
    EXPECT_EQ(p.events.changes.count("cbItem14"), 1);
    // The link pass comes after every list has been shown, so item 11's second run is the last
    // change reported.
    EXPECT_EQ(p.events.changes.last(), "cbItem11");
}

TEST(SettingsCodec, PageShownAfterAGoodDecode)
{
    Pages p(kDevices[2]); // CAR_ESC
    p.Build();
    FillImage(p, 1);
    // A plain Decode of this image leads to the first parameter page.
    EXPECT_EQ(p.Decode().page, ShownPage::FirstParameterPage);
    p.state->FController = "CAR_ESC";
    // Once the state names the controller "CAR_ESC", a call with these options leads to the
    // channel page instead.
    EXPECT_EQ(BufferToControls(*p.state, &p.root, &p.events, {false, true}).page, ShownPage::ChannelPage);
}

} // namespace

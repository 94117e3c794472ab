#pragma once

#include "core/device_family.h"
#include "core/device_state.h"
#include "core/model.h"

#include <QString>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The byte map of the settings image for every settings family, free of
// widgets: decoding turns the image into what each page control should show,
// encoding writes what the controls hold back into exactly the bytes the map
// gives them, so everything else in the image stays as the device sent it.

// A list's device values, as SetComboFromByte and SetNumberComboFromByte take them.
struct ListValues {
    bool percent = false; // entries "N%": default, max and value are percentages
    int def = 0;
    bool enabled = false; // the device reports this item
    int max = 0;
    int value = 0;
};

// The own-value box of a generic model's mode-1/2 item, in the box's unit
// (tenths already divided for mode 2).
struct CustomValues {
    double min = 0;
    double max = 0;
    double value = 0;
};

// What the image says about one item, in the order it is to be shown: the
// list first, then its table, track or own value.
struct ItemValues {
    int item = 0;
    std::optional<ListValues> list;
    std::optional<int> track;
    std::optional<CustomValues> custom;
    std::optional<QString> tableHex; // the table as "%02X" text
    // The device reports this item (index below its item count). An item it
    // does not report comes with no values at all: its bytes in the image
    // belong to other things, so it is neither shown nor written back.
    bool reported = false;
    // ITEM.min is no whole number, so device values cannot be mapped to
    // entries: nothing is shown and the values count as out of range.
    bool unusable = false;
};

struct StoredModeValues {
    int count = 0; // entries cbMode must hold
    int index = 0;
    QString name;
};

struct DecodedSettings {
    std::optional<StoredModeValues> storedMode;
    bool tooManyItems = false; // the device reports more items than VERSION.max
    std::vector<ItemValues> items; // items that show nothing are left out
};

// The byte map a device uses: its settings family, and for airplane
// controllers whether the eighth fixed byte is theirs. Chosen anew from the
// identity texts at every use.
struct CodecFamily {
    SettingsFamily family = SettingsFamily::Generic;
    bool airplaneV2 = false;
};
CodecFamily CodecFamilyOf(const DeviceIdentity& identity);

DecodedSettings DecodeSettings(CodecFamily family, const VERSION& model, const SettingsLayout& layout,
                               std::span<const uint8_t> image);

// What one item's controls hold; a control that does not exist, or a list
// with nothing selected, leaves its field empty.
struct ItemReading {
    std::optional<int> selected;  // index of the chosen list entry
    bool lastSelected = false;    // the chosen entry is the list's last one
    QString selectedText;
    std::optional<double> track;
    std::optional<double> number; // the own-value box
    std::optional<QString> tableText;
};

struct PageReadings {
    std::optional<int> modeIndex; // cbMode
    std::optional<QString> modeName; // eName
    std::vector<ItemReading> items; // by item index; missing indexes read as empty
};

// Writes the readings into the image. Bytes the family's map does not give
// to a control, bytes of items the device does not report (by the item
// count in the image) and bytes of controls that hold nothing usable stay
// as they are.
void EncodeSettings(CodecFamily family, const VERSION& model, const SettingsLayout& layout,
                    const PageReadings& readings, std::span<uint8_t> image);

// Which page a good decode shows.
enum class ShownPage {
    FirstParameterPage, // ListBoxItem2
    ChannelPage,        // ListBoxItem11
    DevicePage,         // ListBoxItem8
};
struct ShownPageInputs {
    bool speedControllerSelected = false; // ESCSpeedController1 checked
    bool relaybox5Selected = false;       // RELAYBOX5 checked
    int readFailCount = 0;
    std::string_view controller;
    std::string_view hardware;
};
ShownPage PageAfterDecode(const ShownPageInputs& in);

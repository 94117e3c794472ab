#pragma once

#include "core/device_family.h"
#include "core/model.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The byte map of the settings image and the decisions of showing one device
// value in a list, free of widgets.

inline constexpr int kModeNameLength = 15;

// Where the tables of car and series models lie, relative to the value
// offset: 256-byte tables from +32 and 128-byte and 64-byte tables each from
// +544, every kind with its own running position in item order.
struct TablePlace {
    int item = 0;
    int offset = 0; // relative to FValueOffset
    int length = 0;
};
std::vector<TablePlace> TablePlaces(const VERSION& model);

// ITEM.min as the amount the device adds to list indexes; 0 for "0".
std::optional<int> ItemMinimum(const ITEM& item);

// The whole number written before the first "%" of a percent entry.
std::optional<int> PercentOf(const QString& entry);

// The stored-mode name as written: 15 bytes of spaces with the UTF-8 name
// over them, cut at a character boundary. Car and series models drop
// leading and trailing blanks first.
std::array<uint8_t, kModeNameLength> EncodeModeName(const QString& name, bool trimBlanks);
// Up to the first zero byte: as UTF-8 when the bytes are valid UTF-8,
// otherwise one character a byte.
QString DecodeModeName(const uint8_t* bytes);

// What showing a device value in a list does to it.
struct ComboDecision {
    bool parameterError = false; // default above maximum: list unchanged
    bool outOfRange = false;
    QStringList entries;
    bool enabled = false;
    int selected = -1;
};
ComboDecision DecideCombo(QStringList entries, int def, bool enabled, int max, int value);
// The same for lists of percent entries, whose default, max and value are percentages.
ComboDecision DecidePercentCombo(QStringList entries, int def, bool enabled, int max, int value);

// Fixed bytes 7.. of the airplane family: default and maximum index per item.
struct AirplaneByte {
    int def;
    int max;
};
std::vector<AirplaneByte> AirplaneBytes(bool v2);

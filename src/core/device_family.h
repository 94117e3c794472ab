#pragma once

#include <string_view>

// Tests on the identity texts that decide how a device's settings image is
// laid out. The supervisor uses them to choose the settings layout and the
// settings codec to choose its byte map; one function serves both so the two
// can never disagree.

enum class SettingsFamily {
    Airplane, // fixed bytes 7..13 (or 7..14 for the V2 controllers)
    Car,
    Series,
    Generic,
};

// "TRELQUIST_456..." or "QX4" with "SD" at characters 6-7 or 7-8, or "BSD" at
// 6-8 or 7-9 (counted from 1).
bool IsCarLayoutHardware(std::string_view hardware);

// Does `text` hold `part` starting at character `position` (counted from 1)?
// A test that reaches past the end fails.
bool HasAt(std::string_view text, std::string_view part, std::size_t position);

bool IsAirplaneController(std::string_view controller);
bool IsAirplaneV2Controller(std::string_view controller);
bool IsSeriesController(std::string_view controller);

SettingsFamily GetSettingsFamily(std::string_view controller, std::string_view hardware);

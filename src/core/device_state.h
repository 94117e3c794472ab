#pragma once

#include "core/capacities.h"

#include <array>
#include <cstdint>
#include <string>

// The identity of the connected device: texts from the device-information
// reply. They are 8-bit texts, shown as Latin-1.
struct DeviceIdentity {
    std::string FController; // model family; selects database and definition
    std::string FHardware;
    std::string FFirmware;
    std::string FExtraInfo;

    void ClearIdentity()
    {
        FController.clear();
        FHardware.clear();
        FFirmware.clear();
        FExtraInfo.clear();
    }
};

using InfoBlock = std::array<uint8_t, esc::kInfoBlockSize>;

// Two model-specific blocks of the device information: A feeds read-only
// displays, B the firmware mask and the governor's motor-speed limit.
struct DeviceBlocks {
    InfoBlock FInfoBlockA{};
    InfoBlock FInfoBlockB{};
};

// Where things lie in the settings image, set after every device-information read.
struct SettingsLayout {
    int32_t FSettingsOffset = 0; // start of the part written back
    int32_t FSettingsLength = 0; // length of the part written back
    int32_t FValueOffset = 0;    // item values
    int32_t FModeCountOffset = 0;
    int32_t FMaxOffset = 0;      // per-item maxima
    int32_t FDefaultOffset = 0;  // per-item defaults
};

struct SettingsImage {
    std::array<uint8_t, esc::kDeviceBufferSize> FDeviceBuffer{};
};

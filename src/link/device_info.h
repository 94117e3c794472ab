#pragma once

#include "core/app_state.h"

#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The device-information reply: 80 bytes in the LINK framing, 64 in the
// register framing (then bytes 64..79 are zero).
inline constexpr std::size_t kDeviceInfoLength = 80;

// A 16-byte text field: up to the first zero byte, without leading and
// trailing characters of code 32 and below.
std::string InfoText(std::span<const uint8_t> field);

struct DeviceInfoTexts {
    std::string firmware; // bytes 0..15
    std::string hardware; // bytes 16..31
    std::string controller; // bytes 32..47
};
DeviceInfoTexts DecodeDeviceInfoTexts(std::span<const uint8_t, kDeviceInfoLength> info);

// Where the settings lie in the image of this device.
SettingsLayout LayoutForDevice(bool linkFraming, std::string_view controller, std::string_view hardware);

// Copies the model-specific blocks (or the extra identity text) that this
// controller and hardware carry in bytes 48..79.
void CopyDeviceBlocks(std::span<const uint8_t, kDeviceInfoLength> info, std::string_view controller,
                      std::string_view hardware, DeviceIdentity& identity, DeviceBlocks& blocks);

// Steps after a good device-information stream: stores the identity, blocks
// and layout. Mode 1 identifies a new connection; mode 0 confirms the device
// is still the same and gives "Error." (clearing FConnected) when the
// controller or hardware differ; the new identity is stored either way.
QString ApplyDeviceInfo(AppState& state, std::span<const uint8_t, kDeviceInfoLength> info, int mode);

// Devices whose settings are read after identification.
bool IsSettingsDevice(bool speedControllerSelected, std::string_view controller, std::string_view hardware);

// The progress maximum of the settings read that follows identification.
int SettingsReadProgressMax(bool linkFraming, std::string_view controller, std::string_view hardware);

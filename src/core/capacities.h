#pragma once

#include <cstddef>

// Fixed sizes of the data model; the devices and "lang.ini" are built around them.
namespace esc {

inline constexpr int kMaxHidDevices = 12;
inline constexpr int kMaxTabs = 6;
inline constexpr int kMaxItems = 40;
inline constexpr int kMenuSwitchCount = 11;
inline constexpr int kBoxChannels = 8;
inline constexpr int kGovernorRows = 210;
inline constexpr std::size_t kDeviceBufferSize = 32768;
inline constexpr std::size_t kInfoBlockSize = 16;
// hidapi reports are one id byte and at most 64 bytes of payload.
inline constexpr int kMaxReportLength = 65;

} // namespace esc

#pragma once

#include <cstdint>

// The entry checked in the device menu. Addressing, framing, the pages on
// offer and some frames depend on it.
enum class DeviceType {
    SpeedController,
    LcdProgramBox,
    MotorChecker,
    RelayBox1,
    RelayBox2,
    RelayBox3,
    RelayBox4,
    RelayBox5,
};

inline bool IsRelayBox(DeviceType type) { return type >= DeviceType::RelayBox1; }

// The LINK address pair: the head and tail byte of every frame to and from a
// device. The tail is the head with its two hexadecimal digits swapped.
struct AddressPair {
    uint8_t head = 0;
    uint8_t tail = 0;
    bool operator==(const AddressPair&) const = default;
};

inline constexpr AddressPair kSpeedControllerPair{0xD1, 0x1D};
inline constexpr AddressPair kLcdProgramBoxPair{0xD0, 0x0D};
// The motor checker and the interface box's channel side answer to one pair.
inline constexpr AddressPair kChannelSidePair{0xD3, 0x3D};
// The interface box itself: box modes and channel selection go here.
inline constexpr AddressPair kInterfaceBoxPair{0xD2, 0x2D};

// The pair a device type is addressed with when it is chosen or arrives;
// every box mode starts at the box itself.
constexpr AddressPair AddressPairFor(DeviceType type)
{
    switch (type) {
    case DeviceType::SpeedController: return kSpeedControllerPair;
    case DeviceType::LcdProgramBox: return kLcdProgramBoxPair;
    case DeviceType::MotorChecker: return kChannelSidePair;
    case DeviceType::RelayBox1:
    case DeviceType::RelayBox2:
    case DeviceType::RelayBox3:
    case DeviceType::RelayBox4:
    case DeviceType::RelayBox5: return kInterfaceBoxPair;
    }
    return kSpeedControllerPair;
}

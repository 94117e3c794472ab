#pragma once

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

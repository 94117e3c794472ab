#pragma once

#include "core/device_type.h"

#include <cstdint>

struct AppState;

// What choosing one of the three device types of the device menu changes
// (the interface-box entries have their own handling).

struct DeviceTypeTraits {
    const char* menuItem; // ESCSpeedController1, MotorChecker1, LCDProgramCard1
    int sideBarIndex;     // the side-bar entry selected after the switch
    bool settingGroupShown; // GroupBox2 (write and factory reset)
    bool registerFraming;   // true: FLinkFraming := false; false: framing unchanged
    bool connectShown;      // btnConnect
    bool fileMenusEnabled;  // Export1, Import1, Print1
};

// Only the speed controller, the LCD program box and the motor checker.
const DeviceTypeTraits& DeviceTypeTraitsOf(DeviceType type);

// A click only checks the item when the frame head already holds the type's
// head byte (also when a box mode addressed that byte).
bool DeviceTypeNeedsSwitch(uint8_t currentHead, DeviceType type);

// The state part of the switch: the type's address pair, framing,
// FBusy/FPolling/FConnected cleared and the identity emptied. The caller sets its own
// FDeviceTypeChanged and reloads the definitions and pages.
void ApplyDeviceType(AppState& state, DeviceType type);

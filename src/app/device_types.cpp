/*
 * Holds the fixed traits of the three menu device types and applies the state change for switching
 * to one of them. Any type that is not the motor checker or the LCD program box gets the
 * speed-controller traits.
 */
#include "app/device_types.h"

#include "core/app_state.h"

namespace {

// Fields in order: menu item, side-bar index, setting group shown, register framing, connect
// shown, file menus enabled.
constexpr DeviceTypeTraits kSpeedController{"ESCSpeedController1", 0, true, false, true, true};
constexpr DeviceTypeTraits kMotorChecker{"MotorChecker1", 1, false, false, false, false};
constexpr DeviceTypeTraits kLcdProgramBox{"LCDProgramCard1", 1, false, true, false, false};

} // namespace

const DeviceTypeTraits& DeviceTypeTraitsOf(DeviceType type)
{
    switch (type) {
    case DeviceType::MotorChecker:
        return kMotorChecker;
    case DeviceType::LcdProgramBox:
        return kLcdProgramBox;
    // The speed controller and every other type end up here.
    default:
        return kSpeedController;
    }
}

// Only the head byte of the address pair is compared.
bool DeviceTypeNeedsSwitch(uint8_t currentHead, DeviceType type) { return currentHead != AddressPairFor(type).head; }

void ApplyDeviceType(AppState& state, DeviceType type)
{
    state.SetAddress(AddressPairFor(type));
    // Only the speed controller clears FLinkFraming; the other two types leave it as it is.
    if (DeviceTypeTraitsOf(type).registerFraming)
        state.FLinkFraming = false;
    state.MarkDeviceLost();
    // The user chose another device: that ends every conversation, even an
    // upgrade's, which a lost device alone would leave running.
    state.FConnected = false;
    state.FBusy = false;
    state.FPolling = false;
}

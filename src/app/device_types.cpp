#include "app/device_types.h"

#include "core/app_state.h"

namespace {

constexpr DeviceTypeTraits kSpeedController{"ESCSpeedController1", 0xD1, 0x1D, 0, true, false, true, true};
constexpr DeviceTypeTraits kMotorChecker{"MotorChecker1", 0xD3, 0x3D, 1, false, false, false, false};
constexpr DeviceTypeTraits kLcdProgramBox{"LCDProgramCard1", 0xD0, 0x0D, 1, false, true, false, false};

} // namespace

const DeviceTypeTraits& DeviceTypeTraitsOf(DeviceType type)
{
    switch (type) {
    case DeviceType::MotorChecker:
        return kMotorChecker;
    case DeviceType::LcdProgramBox:
        return kLcdProgramBox;
    default:
        return kSpeedController;
    }
}

bool DeviceTypeNeedsSwitch(uint8_t currentHead, DeviceType type) { return currentHead != DeviceTypeTraitsOf(type).head; }

void ApplyDeviceType(AppState& state, DeviceType type)
{
    const DeviceTypeTraits& traits = DeviceTypeTraitsOf(type);
    state.FFrameHead = traits.head;
    state.FFrameTail = traits.tail;
    if (traits.registerFraming)
        state.FLinkFraming = false;
    state.FBusy = false;
    state.FPolling = false;
    state.FConnected = false;
    state.ClearIdentity();
}

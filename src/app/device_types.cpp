#include "app/device_types.h"

#include "core/app_state.h"

namespace {

constexpr DeviceTypeSpec kSpeedController{"ESCSpeedController1", 0xD1, 0x1D, 0, true, false, true, true};
constexpr DeviceTypeSpec kMotorChecker{"MotorChecker1", 0xD3, 0x3D, 1, false, false, false, false};
constexpr DeviceTypeSpec kLcdProgramBox{"LCDProgramCard1", 0xD0, 0x0D, 1, false, true, false, false};

} // namespace

const DeviceTypeSpec& DeviceTypeSpecOf(DeviceType type)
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

bool DeviceTypeNeedsSwitch(uint8_t currentHead, DeviceType type) { return currentHead != DeviceTypeSpecOf(type).head; }

void ApplyDeviceType(AppState& state, DeviceType type)
{
    const DeviceTypeSpec& spec = DeviceTypeSpecOf(type);
    state.FFrameHead = spec.head;
    state.FFrameTail = spec.tail;
    if (spec.registerFraming)
        state.FLinkFraming = false;
    state.FBusy = false;
    state.FPolling = false;
    state.FConnected = false;
    state.ClearIdentity();
}

/*
 * Tests AppState's device addressing and its handling of a lost device. Each device type maps to a
 * head and tail byte pair, and FallBackToInterfaceBox replaces only one pair with the relay box
 * pair. MarkDeviceLost clears the device identity and keeps the connection only during an upgrade.
 */
#include "core/app_state.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// All five relay boxes share one pair.
TEST(DeviceAddress, PairOfEachDeviceType)
{
    // Golden bytes: the tail is the head with its hex digits swapped.
    const struct {
        DeviceType type;
        uint8_t head, tail;
    } cases[] = {
        {DeviceType::SpeedController, 0xD1, 0x1D}, {DeviceType::LcdProgramBox, 0xD0, 0x0D},
        {DeviceType::MotorChecker, 0xD3, 0x3D},    {DeviceType::RelayBox1, 0xD2, 0x2D},
        {DeviceType::RelayBox2, 0xD2, 0x2D},       {DeviceType::RelayBox3, 0xD2, 0x2D},
        {DeviceType::RelayBox4, 0xD2, 0x2D},       {DeviceType::RelayBox5, 0xD2, 0x2D},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddressPairFor(c.type), (AddressPair{c.head, c.tail})) << static_cast<int>(c.type);
    }
}

// Only the 0xD3 pair moves to 0xD2; the relay box, speed controller and program box pairs stay as
// they were.
TEST(DeviceAddress, OnlyTheChannelSideFallsBackToTheBox)
{
    const struct {
        AddressPair before, after;
    } cases[] = {
        {{0xD3, 0x3D}, {0xD2, 0x2D}},
        {{0xD2, 0x2D}, {0xD2, 0x2D}},
        {{0xD1, 0x1D}, {0xD1, 0x1D}},
        {{0xD0, 0x0D}, {0xD0, 0x0D}},
    };
    // One state serves every case, since SetAddress sets the pair afresh before each fallback.
    auto state = std::make_unique<AppState>();
    for (const auto& c : cases) {
        state->SetAddress(c.before);
        state->FallBackToInterfaceBox();
        EXPECT_EQ((AddressPair{state->FFrameHead, state->FFrameTail}), c.after) << int(c.before.head);
    }
}

TEST(DeviceLost, IdentityGoesAndOnlyAnUpgradeKeepsItsConnection)
{
    for (const bool upgrading : {false, true}) {
        auto state = std::make_unique<AppState>();
        state->FController = "CAR_ESC";
        state->FHardware = "QX4";
        state->FFirmware = "1.0";
        state->FExtraInfo = "x";
        state->FUpgrading = upgrading;
        // All three flags start true so that the outcome for each one is visible.
        state->FConnected = state->FBusy = state->FPolling = true;
        state->MarkDeviceLost();
        EXPECT_TRUE(state->FController.empty() && state->FHardware.empty() && state->FFirmware.empty() &&
                    state->FExtraInfo.empty())
            << upgrading;
        EXPECT_EQ(state->FConnected, upgrading);
        EXPECT_EQ(state->FBusy, upgrading);
        EXPECT_TRUE(state->FPolling) << "the callers decide about the poll";
    }
}

} // namespace

/*
 * Table tests for the side bar's page choice, the governor calculator, the device-type traits and
 * the timer decision, each feeding fixed inputs and comparing pages, numbers or actions. The
 * device-type test also runs ApplyDeviceType on a full AppState, after ApplyStartValues, to check
 * which connection flags a type change clears and which framing values it sets.
 */
#include "app/device_types.h"
#include "tools/governor_setup.h"
#include "app/side_bar.h"
#include "app/timer_tick.h"
#include "core/app_state.h"

#include <gtest/gtest.h>

TEST(SideBar, PageOfEachTag)
{
    struct Case {
        int tag;
        const char* controller;
        bool upgradeBox;
        bool paramsBox;
        int page;
    };
    // Tag 3 goes to page 11 when the controller name contains either of two marker texts, compared
    // case-sensitively, and to page 4 otherwise. Tag 7 gives page 12 with the upgrade box and no
    // page with the params box. Tag 10 gives page 13 only for RELAYBOX with the params box.
    const Case cases[] = {
        {0, "", false, false, 1},
        {1, "", false, false, 2},
        {3, "AIRPLANE_ESC", false, false, 4},
        {3, "Quorvane_V4_FL", false, false, 11}, // substring test
        {3, "Velmor HV ESC", false, false, 11},
        {3, "quorvane_v4", false, false, 4},     // case matters
        {6, "", false, false, 7},
        {7, "", false, false, 8},
        {7, "", true, false, 12},
        {7, "", false, true, 0},                 // no page at all
        {8, "", false, false, 9},
        {9, "", false, false, 10},
        {10, "RELAYBOX", false, true, 13},
        {10, "RELAYBOX", false, false, 0},
        {10, "AIRPLANE_ESC", false, true, 0},
        {11, "", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const SideBarContext ctx{c.controller, c.upgradeBox, c.paramsBox};
        EXPECT_EQ(PageForTag(c.tag, ctx), c.page);
        // Exactly the page PageForTag returns is visible; a result of 0 hides all kPageCount
        // pages.
        const auto visible = PageVisibility(c.tag, ctx);
        for (int p = 1; p <= kPageCount; ++p)
            EXPECT_EQ(visible[static_cast<size_t>(p - 1)], p == c.page) << "tabLayout" << p;
    }
    // Help shows for tags 1 to 7 and for tag 9, and for no other tag from 0 to 10.
    for (int tag = 0; tag <= 10; ++tag)
        EXPECT_EQ(TagShowsHelp(tag), (tag >= 1 && tag <= 7) || tag == 9) << tag;
}

TEST(GovernorSetup, Numbers)
{
    // In demo mode the electrical maximum is 512 and the ratio field gives the gearing. The low
    // value is 40 percent of 12800, which is 5120, and the right label shows 75 percent of it,
    // 9600.
    GovernorInputs demo;
    demo.demo = true;
    demo.poles = 8;
    demo.ratio = 10;
    demo.percent = 75;
    GovernorSetup s = ComputeGovernorSetup(demo);
    EXPECT_EQ(s.maxERpm, 512);
    EXPECT_EQ(s.maxRotorRpm, 12800); // 512 div 4 * 1000 / 10
    EXPECT_EQ(s.highRpm, "12800");
    EXPECT_EQ(s.lowRpm, "5120");
    EXPECT_EQ(s.rightRpm, "<-- 9600");
    EXPECT_EQ(s.tip, GovernorSetup::Tip::None);

    GovernorInputs device;
    // Outside demo mode the maximum comes from bytes 3 and 4 of infoBlockB, high byte first, so
    // 0x01 and 0x2C give 300. The teeth give a ratio of 110 / 10 = 11, and the low value is 5454 *
    // 0.4 = 2181.6.
    device.infoBlockB[3] = 0x01;
    device.infoBlockB[4] = 0x2C;
    device.byTeeth = true;
    device.mainTeeth = 110;
    device.motorTeeth = 10;
    device.ratio = 99; // not used while the teeth decide
    device.poles = 10.9; // truncated
    device.percent = 95;
    s = ComputeGovernorSetup(device);
    EXPECT_EQ(s.maxERpm, 300);
    EXPECT_FLOAT_EQ(s.gearRatio, 11.0f);
    EXPECT_EQ(s.poles, 10);
    EXPECT_EQ(s.maxRotorRpm, 5454); // 300 div 5 = 60; 60000 / 11 = 5454.5
    EXPECT_EQ(s.lowRpm, "2181.6");
    EXPECT_EQ(s.tip, GovernorSetup::Tip::High);
    EXPECT_EQ(s.tipOffset, 20);
}

TEST(GovernorSetup, TipsAndGuards)
{
    // 90 and 60 themselves give no tip; 95 gives High with offset 20 and 59 gives Low with offset
    // -20.
    const std::pair<double, GovernorSetup::Tip> tips[] = {
        {95, GovernorSetup::Tip::High}, {90, GovernorSetup::Tip::None}, {60, GovernorSetup::Tip::None},
        {59, GovernorSetup::Tip::Low}};
    for (const auto& [percent, tip] : tips) {
        GovernorInputs in;
        in.demo = true;
        in.poles = 2;
        in.ratio = 1;
        in.percent = percent;
        const GovernorSetup s = ComputeGovernorSetup(in);
        EXPECT_EQ(s.tip, tip) << percent;
        EXPECT_EQ(s.tipOffset, tip == GovernorSetup::Tip::High ? 20 : tip == GovernorSetup::Tip::Low ? -20 : 0);
    }
    // Values the page's limits rule out do not divide by zero.
    GovernorInputs bad;
    bad.demo = true;
    // One pole gives zero pole pairs by integer division, and zero motor teeth give no ratio; in
    // both cases the rotor maximum comes out as 0 rather than faulting.
    bad.poles = 1;
    bad.ratio = 10;
    EXPECT_EQ(ComputeGovernorSetup(bad).maxRotorRpm, 0);
    bad.poles = 8;
    bad.byTeeth = true;
    bad.mainTeeth = 100;
    bad.motorTeeth = 0;
    EXPECT_EQ(ComputeGovernorSetup(bad).maxRotorRpm, 0);
}

TEST(DeviceTypes, TableAndSwitch)
{
    struct Case {
        DeviceType type;
        const char* item;
        uint8_t head;
        int index;
        bool group, registerFraming, connect, files;
    };
    // Each row gives a type's menu item, head byte, side-bar index and traits. No switch is needed
    // when the head byte already matches the type.
    const Case cases[] = {
        {DeviceType::SpeedController, "ESCSpeedController1", 0xD1, 0, true, false, true, true},
        {DeviceType::MotorChecker, "MotorChecker1", 0xD3, 1, false, false, false, false},
        {DeviceType::LcdProgramBox, "LCDProgramCard1", 0xD0, 1, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const DeviceTypeTraits& traits = DeviceTypeTraitsOf(c.type);
        EXPECT_STREQ(traits.menuItem, c.item);
        EXPECT_EQ(traits.sideBarIndex, c.index);
        EXPECT_EQ(traits.settingGroupShown, c.group);
        EXPECT_EQ(traits.registerFraming, c.registerFraming);
        EXPECT_EQ(traits.connectShown, c.connect);
        EXPECT_EQ(traits.fileMenusEnabled, c.files);
        EXPECT_FALSE(DeviceTypeNeedsSwitch(c.head, c.type));
    }
    // A head byte of 0xD1, the speed controller's, with the motor checker chosen needs a switch.
    EXPECT_TRUE(DeviceTypeNeedsSwitch(0xD1, DeviceType::MotorChecker));

    auto state = std::make_unique<AppState>();
    state->ApplyStartValues();
    state->FConnected = state->FBusy = state->FPolling = true;
    state->FController = "CAR_ESC";
    // Choosing the motor checker sets the head byte to 0xD3 and clears connected, busy, polling
    // and the controller name. The LCD box then turns link framing off and sets the tail byte to
    // 0x0D.
    ApplyDeviceType(*state, DeviceType::MotorChecker);
    EXPECT_EQ(state->FFrameHead, 0xD3);
    EXPECT_TRUE(state->FLinkFraming); // framing unchanged
    EXPECT_FALSE(state->FConnected || state->FBusy || state->FPolling);
    EXPECT_TRUE(state->FController.empty());
    ApplyDeviceType(*state, DeviceType::LcdProgramBox);
    EXPECT_FALSE(state->FLinkFraming);
    EXPECT_EQ(state->FFrameTail, 0x0D);

    // A chosen type ends the connection even while an upgrade keeps a lost
    // device's.
    state->FUpgrading = true;
    state->FConnected = state->FBusy = true;
    ApplyDeviceType(*state, DeviceType::SpeedController);
    EXPECT_FALSE(state->FConnected || state->FBusy);
}

TEST(Timer1, DecisionTable)
{
    using A = TimerAction;
    // Starts from flags with only hasDevice set, the plain Poll case, and applies the edit. Each
    // line therefore states only how it differs from that case.
    auto f = [](auto edit) {
        TimerFlags t;
        t.hasDevice = true;
        edit(t);
        return Timer1Decision(t);
    };
    EXPECT_EQ(f([](TimerFlags&) {}), A::Poll);
    EXPECT_EQ(f([](TimerFlags& t) { t.deviceTypeChanged = true; }), A::ResetThenPoll);
    EXPECT_EQ(f([](TimerFlags& t) { t.hasDevice = false; }), A::Nothing);
    EXPECT_EQ(f([](TimerFlags& t) { t.busy = true; }), A::Nothing);
    EXPECT_EQ(f([](TimerFlags& t) { t.polling = true; }), A::Nothing);
    EXPECT_EQ(f([](TimerFlags& t) { t.upgrading = true; }), A::Nothing);
    EXPECT_EQ(f([](TimerFlags& t) { t.demo = true; t.deviceTypeChanged = true; }), A::Nothing);
    // The scan polls the box whatever the other flags say ...
    EXPECT_EQ(f([](TimerFlags& t) {
                  // The channel scan gives a presence poll despite demo mode, busy, polling, an
                  // upgrade and a missing device.
                  t.channelScan = true;
                  t.demo = t.busy = t.polling = t.upgrading = true;
                  t.hasDevice = false;
              }),
              A::ChannelPresencePoll);
    // ... but never inside another conversation or while the window closes.
    EXPECT_EQ(f([](TimerFlags& t) { t.channelScan = true; t.conversationActive = true; }), A::Nothing);
    // Closing alone, with a device present, stops the poll.
    EXPECT_EQ(f([](TimerFlags& t) { t.closing = true; }), A::Nothing);
}

/*
 * Tests the hardware and controller checks that choose which settings family a device gets.
 */
#include "core/device_family.h"

#include <gtest/gtest.h>

namespace {

// The hardware string must carry its marker at exact character positions; shifting it by one,
// changing the digit or cutting it short fails.
TEST(DeviceFamily, CarLayoutHardware)
{
    struct Case {
        const char* hardware;
        bool car;
    } const cases[] = {
        {"TRELQUIST_456", true}, {"TRELQUIST_4567X", true}, {"TRELQUIST_45", false},
        {"QX4__SD", true},   // characters 6-7
        {"QX4___SD", true},  // 7-8
        {"QX4__BSD", true},  // 6-8
        {"QX4___BSD", true}, // 7-9
        {"QX4____SD", false}, {"QX4_SD", false}, {"QX5__SD", false},
        {"QX4__S", false},   // the test reaches past the end
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCarLayoutHardware(c.hardware), c.car) << c.hardware;
}

// Controller names are compared exactly, case included. The car family needs both the car
// controller and car-layout hardware; otherwise the result is generic.
TEST(DeviceFamily, FamilyByIdentity)
{
    struct Case {
        const char* controller;
        const char* hardware;
        SettingsFamily family;
    } const cases[] = {
        {"AIRPLANE", "X", SettingsFamily::Airplane},
        {"AIRPLANE_PID_V2", "QX4__SD", SettingsFamily::Airplane},
        {"CAR_ESC", "QX4__SD", SettingsFamily::Car},
        {"CAR_ESC", "QX4__SL", SettingsFamily::Generic},
        {"BOAT_ESC", "TRELQUIST_456", SettingsFamily::Generic}, // car layout needs the car controller
        {"Velmor HV ESC", "", SettingsFamily::Series},
        {"ZORVIK_V5", "", SettingsFamily::Series},
        {"velmor esc", "", SettingsFamily::Generic}, // exact comparison
        {"AIRPLANE_ESC", "1", SettingsFamily::Generic},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSettingsFamily(c.controller, c.hardware), c.family) << c.controller << " / " << c.hardware;
}

} // namespace

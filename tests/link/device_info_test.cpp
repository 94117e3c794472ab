/*
 * Checks how a device's info record is read: its text fields, the settings layout and info blocks
 * chosen by framing, controller and hardware names, and how ApplyDeviceInfo stores a record into
 * the application state. MakeInfo builds a record whose fields lie at fixed offsets and whose two
 * 16-byte marker areas have distinct first bytes, so a test can tell which area a block was copied
 * from.
 */
#include "link/device_info.h"

#include <gtest/gtest.h>
#include <array>
#include <cstring>

namespace {

using Info = std::array<uint8_t, kDeviceInfoLength>;

// Firmware, hardware and controller texts go at offsets 0, 16 and 32, with no terminator when a
// text fills its 16 bytes; bytes 48..63 hold 0xA0..0xAF, 64..79 hold 0xB0..0xBF and the rest stay
// zero. Each text must be at most 16 characters.
Info MakeInfo(const char* firmware, const char* hardware, const char* controller)
{
    Info info{};
    std::memcpy(info.data(), firmware, std::strlen(firmware));
    std::memcpy(info.data() + 16, hardware, std::strlen(hardware));
    std::memcpy(info.data() + 32, controller, std::strlen(controller));
    for (int i = 48; i < 64; ++i)
        info[i] = static_cast<uint8_t>(0xA0 + i - 48);
    for (int i = 64; i < 80; ++i)
        info[i] = static_cast<uint8_t>(0xB0 + i - 64);
    return info;
}

TEST(DeviceInfo, TextsStopAtZeroAndLoseBlanksAndControls)
{
    // The leading blank and tab and the trailing blank and control byte are dropped, and reading
    // stops at the zero, so XY is never read.
    const uint8_t field[16] = {' ', '\t', 'V', '1', '.', '2', ' ', 0x01, 0, 'X', 'Y'};
    EXPECT_EQ(InfoText(field), "V1.2");
    uint8_t full[16];
    std::memset(full, 'A', 16);
    EXPECT_EQ(InfoText(full), std::string(16, 'A')) << "a field without zero is 16 characters";
}

TEST(DeviceInfo, LayoutsByFramingAndModel)
{
    // Six fields compared in order: settings offset and length, value offset, mode count offset,
    // max offset and default offset. Underscores count: QX4__KZ and QX4____KZ get a 48-byte
    // settings length, while QX4___KZ gets the same layout as AIRPLANE without link framing.
    struct Case {
        bool link;
        const char* controller;
        const char* hardware;
        SettingsLayout layout;
    } const cases[] = {
        {true, "AIRPLANE", "H", {0, 16, 7, 0, 0, 0}},
        {true, "AIRPLANE_PID_V2", "H", {0, 16, 7, 0, 0, 0}},
        {true, "CAR_ESC", "QX4__SD", {48, 688, 64, 1376, 1424, 16}},
        {true, "CAR_ESC", "TRELQUIST_456A", {48, 688, 64, 1376, 1424, 16}},
        {true, "Quorvane_HV_V4.1", "H", {48, 96, 64, 96, 144, 16}},
        {true, "K.NET2 Adapter", "H", {48, 96, 64, 96, 144, 16}},
        {true, "AIRPLANE_ESC", "H", {176, 64, 192, 0, 96, 32}},
        {true, "CAR_ESC", "QX4__SL", {176, 64, 192, 0, 96, 32}},
        {false, "CAR_ESC", "QX4__KZ", {2048, 48, 2064, 48, 96, 16}},
        {false, "CAR_ESC", "QX4____KZ", {2048, 48, 2064, 48, 96, 16}},
        {false, "CAR_ESC", "QX4___KZ", {2048, 688, 2064, 48, 96, 16}},
        {false, "AIRPLANE", "H", {2048, 688, 2064, 48, 96, 16}},
    };
    for (const Case& c : cases) {
        const SettingsLayout l = LayoutForDevice(c.link, c.controller, c.hardware);
        EXPECT_EQ((std::array{l.FSettingsOffset, l.FSettingsLength, l.FValueOffset, l.FModeCountOffset, l.FMaxOffset, l.FDefaultOffset}),
                  (std::array{c.layout.FSettingsOffset, c.layout.FSettingsLength, c.layout.FValueOffset, c.layout.FModeCountOffset,
                              c.layout.FMaxOffset, c.layout.FDefaultOffset}))
            << c.link << " " << c.controller << " " << c.hardware;
    }
}

TEST(DeviceInfo, BlocksByModel)
{
    // Outcomes are read from first bytes: A from 48 when block A starts with 0xA0, B from 48 or 64
    // when block B starts with 0xA0 or 0xB0, and Extra when FExtraInfo no longer holds "kept".
    enum Copy { None, AFrom48, BFrom48, AFrom48BFrom64, Extra };
    struct Case {
        const char* controller;
        const char* hardware;
        Copy copy;
    } const cases[] = {
        {"CAR_ESC", "TRELQUIST_456", AFrom48},
        {"Quorvane_HV_V3", "H", BFrom48},
        {"CAR_ESC", "QX4___SL", BFrom48},
        {"BOAT_ESC", "QX80__YT", BFrom48},
        {"BOAT_ESC", "QX80___YT", None},
        {"CAR_ESC", "QX4__SD", AFrom48BFrom64},
        {"CAR_ESC", "QX4___BSD", AFrom48BFrom64},
        {"Quorvane_HV_V4.1", "H", BFrom48},
        {"Velmor ESC", "H", BFrom48},
        {"KD_FOC_ESC_V5", "H", Extra},
        {"MY QX_RELAYBOX 2", "H", Extra},
        {"AIRPLANE", "H", None},
    };
    // QX80__YT and QX80___YT differ only in underscores, yet only the first copies block B.
    for (const Case& c : cases) {
        const Info info = MakeInfo("V1", c.hardware, c.controller);
        DeviceIdentity identity;
        identity.FExtraInfo = "kept";
        DeviceBlocks blocks;
        CopyDeviceBlocks(info, c.controller, c.hardware, identity, blocks);
        const bool a = blocks.FInfoBlockA[0] == 0xA0;
        const bool b48 = blocks.FInfoBlockB[0] == 0xA0;
        const bool b64 = blocks.FInfoBlockB[0] == 0xB0;
        const bool extra = identity.FExtraInfo != "kept";
        EXPECT_EQ(a, c.copy == AFrom48 || c.copy == AFrom48BFrom64) << c.controller << " " << c.hardware;
        EXPECT_EQ(b48, c.copy == BFrom48) << c.controller << " " << c.hardware;
        EXPECT_EQ(b64, c.copy == AFrom48BFrom64) << c.controller << " " << c.hardware;
        EXPECT_EQ(extra, c.copy == Extra) << c.controller << " " << c.hardware;
    }
}

TEST(DeviceInfo, ConfirmingADifferentDeviceFailsButStoresIt)
{
    AppState state;
    state.ApplyStartValues();
    const Info first = MakeInfo(" V1.0", "QX4__SD", "CAR_ESC");
    // A first apply with 1 succeeds and stores the record: the firmware text loses its leading
    // blank and the settings length follows the layout, 688.
    EXPECT_EQ(ApplyDeviceInfo(state, first, 1), "");
    EXPECT_EQ(state.FFirmware, "V1.0");
    EXPECT_EQ(state.FSettingsLength, 688);
    state.FConnected = true;
    EXPECT_EQ(ApplyDeviceInfo(state, first, 0), "") << "same controller and hardware";
    EXPECT_TRUE(state.FConnected);

    const Info other = MakeInfo("V2", "H", "Quorvane_HV_V4.1");
    // Confirming with 0 against a different controller returns "Error." and disconnects, yet the
    // new controller and its layout, length 96, are stored.
    EXPECT_EQ(ApplyDeviceInfo(state, other, 0), "Error.");
    EXPECT_FALSE(state.FConnected);
    EXPECT_EQ(state.FController, "Quorvane_HV_V4.1");
    EXPECT_EQ(state.FSettingsLength, 96);
}

TEST(DeviceInfo, SettingsDevicesAndProgress)
{
    // Hardware "0" and the LCD_BOX controller are not settings devices, and AIRPLANE_ESC is one
    // only with true.
    EXPECT_TRUE(IsSettingsDevice(false, "CAR_ESC", "H"));
    EXPECT_TRUE(IsSettingsDevice(true, "AIRPLANE_ESC", "H"));
    EXPECT_FALSE(IsSettingsDevice(false, "AIRPLANE_ESC", "H")) << "only as a speed controller";
    EXPECT_FALSE(IsSettingsDevice(true, "AIRPLANE_ESC", "0"));
    EXPECT_FALSE(IsSettingsDevice(true, "LCD_BOX", "H"));
    // Progress maxima: 4832 when the hardware is QX4__SD or TRELQUIST_456 whatever the controller,
    // 2100 for ZORVIK_V5, 240 otherwise, and 4000 in the false case even with QX4__SD hardware.
    EXPECT_EQ(SettingsReadProgressMax(true, "CAR_ESC", "QX4__SD"), 4832);
    EXPECT_EQ(SettingsReadProgressMax(true, "ANY", "TRELQUIST_456"), 4832);
    EXPECT_EQ(SettingsReadProgressMax(true, "ZORVIK_V5", "H"), 2100);
    EXPECT_EQ(SettingsReadProgressMax(true, "CAR_ESC", "H"), 240);
    EXPECT_EQ(SettingsReadProgressMax(false, "ZORVIK_V5", "QX4__SD"), 4000);
}

} // namespace

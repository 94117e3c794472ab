/*
 * Turns the 80-byte device-information reply into the firmware, hardware and controller texts, the
 * settings layout and the model-specific blocks. ApplyDeviceInfo runs these steps in order on
 * AppState, which serves as identity, blocks and layout at once. The two remaining functions
 * decide whether a settings read follows and what its progress maximum is.
 */
#include "link/device_info.h"

#include "core/device_family.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kFieldLength = 16;

template <std::size_t N>
bool OneOf(std::string_view text, const std::array<std::string_view, N>& list)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

std::span<const uint8_t> Field(std::span<const uint8_t, kDeviceInfoLength> info, std::size_t offset)
{
    return info.subspan(offset, kFieldLength);
}

void CopyBlock(std::span<const uint8_t> field, InfoBlock& block) { std::copy(field.begin(), field.end(), block.begin()); }

} // namespace

std::string InfoText(std::span<const uint8_t> field)
{
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    std::string text(field.begin(), end);
    // The cast to unsigned char keeps bytes 0x80 and above from counting as blanks where char is
    // signed; for example " V1 " followed by a zero gives "V1".
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isBlank(text.back()))
        text.pop_back();
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    text.erase(text.begin(), first);
    return text;
}

DeviceInfoTexts DecodeDeviceInfoTexts(std::span<const uint8_t, kDeviceInfoLength> info)
{
    return {InfoText(Field(info, 0)), InfoText(Field(info, 16)), InfoText(Field(info, 32))};
}

SettingsLayout LayoutForDevice(bool linkFraming, std::string_view controller, std::string_view hardware)
{
    if (!linkFraming) {
        // The register-framing layout is fixed except for its second value, which drops from 688
        // to 48 for QX4 hardware where HasAt finds "KZ" at 6 or 8.
        const bool shortImage = hardware.starts_with("QX4") && (HasAt(hardware, "KZ", 6) || HasAt(hardware, "KZ", 8));
        return {2048, shortImage ? 48 : 688, 2064, 48, 96, 16};
    }
    switch (GetSettingsFamily(controller, hardware)) {
    case SettingsFamily::Airplane: return {0, 16, 7, 0, 0, 0};
    case SettingsFamily::Car: return {48, 688, 64, 1376, 1424, 16};
    case SettingsFamily::Series: return {48, 96, 64, 96, 144, 16};
    case SettingsFamily::Generic: break;
    }
    // Reached for Generic, and for any family value outside the four cases.
    return {176, 64, 192, 0, 96, 32};
}

void CopyDeviceBlocks(std::span<const uint8_t, kDeviceInfoLength> info, std::string_view controller,
                      std::string_view hardware, DeviceIdentity& identity, DeviceBlocks& blocks)
{
    static constexpr std::array<std::string_view, 2> kBlockBV3{"Quorvane_V3", "Quorvane_HV_V3"};
    // Branch order decides, and the first match wins. Car hardware starting with TRELQUIST_456
    // takes only block A even if IsCarLayoutHardware also accepts it, and a controller matching no
    // branch leaves both blocks and FExtraInfo as they were.
    const bool car = controller == "CAR_ESC";
    if (car && hardware.starts_with("TRELQUIST_456")) {
        CopyBlock(Field(info, 48), blocks.FInfoBlockA);
    } else if (OneOf(controller, kBlockBV3)
               || (car && hardware.starts_with("QX4") && (HasAt(hardware, "SL", 6) || HasAt(hardware, "SL", 7)))
               || (controller == "BOAT_ESC" && hardware.starts_with("QX80") && HasAt(hardware, "_YT", 6))) {
        CopyBlock(Field(info, 48), blocks.FInfoBlockB);
    } else if (car && IsCarLayoutHardware(hardware)) {
        CopyBlock(Field(info, 48), blocks.FInfoBlockA);
        CopyBlock(Field(info, 64), blocks.FInfoBlockB);
    } else if (IsSeriesController(controller)) {
        CopyBlock(Field(info, 48), blocks.FInfoBlockB);
    } else if (controller == "KD_FOC_ESC_V5" || controller.find("QX_RELAYBOX") != std::string_view::npos) {
        identity.FExtraInfo = InfoText(Field(info, 48));
    }
}

QString ApplyDeviceInfo(AppState& state, std::span<const uint8_t, kDeviceInfoLength> info, int mode)
{
    const DeviceInfoTexts texts = DecodeDeviceInfoTexts(info);
    // Blocks are copied before the identity check, so they come from this reply even when mode 0
    // then reports "Error.".
    CopyDeviceBlocks(info, texts.controller, texts.hardware, state, state);
    QString result;
    if (mode == 0 && (state.FController != texts.controller || state.FHardware != texts.hardware)) {
        state.FConnected = false;
        result = QStringLiteral("Error.");
    }
    // The identity is stored after the comparison in every mode, so a repeated mode 0 call with
    // the same reply no longer reports a mismatch.
    state.FController = texts.controller;
    state.FHardware = texts.hardware;
    state.FFirmware = texts.firmware;
    // Assigns only the SettingsLayout part of the state.
    static_cast<SettingsLayout&>(state) = LayoutForDevice(state.FLinkFraming, texts.controller, texts.hardware);
    return result;
}

bool IsSettingsDevice(bool speedControllerSelected, std::string_view controller, std::string_view hardware)
{
    static constexpr std::array<std::string_view, 10> kAlways{
        "Quorvane_V4", "Quorvane_HV_V4", "Quorvane_HV_V4.1", "ZORVIK_V5", "BOAT_ESC",
        "CAR_ESC", "MOTOR_CHECKER", "K.NET2 Adapter", "Velmor ESC", "Velmor HV ESC"};
    if (OneOf(controller, kAlways))
        return true;
    // AIRPLANE_ESC and Quorvane_V3 count only when the speed controller is selected and the
    // hardware text is not "0".
    return speedControllerSelected && hardware != "0" && (controller == "AIRPLANE_ESC" || controller == "Quorvane_V3");
}

int SettingsReadProgressMax(bool linkFraming, std::string_view controller, std::string_view hardware)
{
    if (!linkFraming)
        return 4000;
    if (IsCarLayoutHardware(hardware))
        return 4832;
    if (controller == "ZORVIK_V5")
        return 2100;
    return 240;
}

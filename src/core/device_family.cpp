/*
 * Classifies a device from its controller and hardware texts. Exact, case-sensitive name matches
 * pick airplane and series controllers, and 1-based position tests on the hardware text pick the
 * car layout. GetSettingsFamily checks them in a fixed order: airplane first, then car, then
 * series, then generic.
 */
#include "core/device_family.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 8> kSeriesControllers{
    "Quorvane_HV_V4.1", "Quorvane_HV_V4", "Quorvane_V4", "Quorvane_V4_FL",
    "ZORVIK_V5", "K.NET2 Adapter", "Velmor ESC", "Velmor HV ESC"};

} // namespace

bool HasAt(std::string_view text, std::string_view part, std::size_t position)
{
    // Position 0 is rejected, and the part must end inside the text. "SD" at 6 in "QX4ABSD" needs
    // 5+2=7, which is not above the length of 7, so the test succeeds; at 7 it needs 8 and fails.
    if (position < 1 || position - 1 + part.size() > text.size())
        return false;
    return text.substr(position - 1, part.size()) == part;
}

bool IsCarLayoutHardware(std::string_view hardware)
{
    if (hardware.starts_with("TRELQUIST_456"))
        return true;
    return hardware.starts_with("QX4")
        && (HasAt(hardware, "SD", 6) || HasAt(hardware, "SD", 7) || HasAt(hardware, "BSD", 6) || HasAt(hardware, "BSD", 7));
}

bool IsAirplaneController(std::string_view controller)
{
    return controller == "AIRPLANE" || controller == "AIRPLANE_PID" || IsAirplaneV2Controller(controller);
}

bool IsAirplaneV2Controller(std::string_view controller)
{
    return controller == "AIRPLANE_V2" || controller == "AIRPLANE_PID_V2";
}

bool IsSeriesController(std::string_view controller)
{
    return std::find(kSeriesControllers.begin(), kSeriesControllers.end(), controller) != kSeriesControllers.end();
}

SettingsFamily GetSettingsFamily(std::string_view controller, std::string_view hardware)
{
    if (IsAirplaneController(controller))
        return SettingsFamily::Airplane;
    // Car only when the controller is exactly CAR_ESC; car-layout hardware with any other
    // controller falls through to the series or generic checks.
    if (controller == "CAR_ESC" && IsCarLayoutHardware(hardware))
        return SettingsFamily::Car;
    if (IsSeriesController(controller))
        return SettingsFamily::Series;
    return SettingsFamily::Generic;
}

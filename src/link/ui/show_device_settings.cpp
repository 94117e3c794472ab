/*
 * Fills the window's controls from the device image in FState, telling BufferToControls whether
 * the speed-controller or RELAYBOX5 item is the selected device type.
 */
#include "app/ui/tfrm_interface.h"
#include "pages/ui/settings_codec.h"

void TfrmInterface::ShowDeviceSettings()
{
    DeviceMenuState menus;
    menus.speedControllerSelected = SelectedDeviceType() == DeviceType::SpeedController;
    menus.relaybox5Selected = SelectedDeviceType() == DeviceType::RelayBox5;
    BufferToControls(*FState, centralWidget(), nullptr, menus);
}

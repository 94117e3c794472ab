// ---------------------------------------------------------------------------
// Operations that later subsystems provide. Each is a hook with its final
// name, doing nothing yet, so the shell can call it today; the subsystem that
// implements one deletes it here and defines it in its own file.
// ---------------------------------------------------------------------------
#include "app/ui/tfrm_interface.h"

// The interface box's channel-presence poll while a channel scan runs.
void TfrmInterface::ChannelPresencePoll() {}
// Starts or stops the interface box's channel scan.
void TfrmInterface::btnScanClick() {}
// Chooses the model database of the device family.
void TfrmInterface::SelectSettingsDatabase() {}
// Fills the help panel for a control's tag (-1: empty).
void TfrmInterface::ShowHelp(int) {}
// Recomputes the speed calculator's outputs.
void TfrmInterface::RecalcSpeedCalculator() {}
// Reads the local "version_control.xml" into FLocalDatabaseVersion.
void TfrmInterface::GetXMLDBVersion() {}
// Lists the firmware the model database offers for the identified device.
void TfrmInterface::LoadFirmwareCatalogue() {}

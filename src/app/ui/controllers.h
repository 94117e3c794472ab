#pragma once

// Every subsystem's controller, for code that drives the whole window (the
// program's tests and tools); the controllers themselves include only the
// headers of the controllers they call.
#include "firmware/ui/firmware_catalogue.h"
#include "firmware/ui/firmware_upgrade.h"
#include "firmware/ui/online_update.h"
#include "link/ui/connection_supervisor.h"
#include "link/ui/device_discovery.h"
#include "link/ui/interface_box.h"
#include "link/ui/settings_operations.h"
#include "pages/ui/help_panel.h"
#include "pages/ui/item_handlers.h"
#include "pages/ui/parameter_pages.h"
#include "pages/ui/table_editing.h"
#include "tools/ui/governor_calculator.h"
#include "tools/ui/recorder.h"
#include "tools/ui/settings_export.h"
#include "tools/ui/settings_report.h"
#include "tools/ui/speed_calculator.h"

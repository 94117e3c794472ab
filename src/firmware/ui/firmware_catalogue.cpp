#include "firmware/ui/firmware_catalogue.h"

#include "core/control_names.h"
#include "core/ui/window_services.h"

#include <QPushButton>

FirmwareCatalogue::FirmwareCatalogue(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("FirmwareCatalogue"));
}

// No model database is read yet: every device counts as one the catalogue
// knows, and its list stays empty.
void FirmwareCatalogue::SelectSettingsDatabase() {}
void FirmwareCatalogue::LoadFirmwareCatalogue() {}

void FirmwareCatalogue::EnableSettingsButtons()
{
    const AppState& s = FWindow.State();
    // Only ever switched on here: a button that is off stays off.
    if (!s.FSettingsValid || s.FModel.tabcount <= 0)
        return;
    for (const char* name : {Names::btnUpdate, Names::btnDefault})
        if (auto* button = FWindow.Control<QPushButton>(name))
            button->setEnabled(true);
}

#include "firmware/ui/firmware_upgrade.h"

#include "core/ui/window_services.h"

FirmwareUpgrade::FirmwareUpgrade(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("FirmwareUpgrade"));
}

// Nothing happens here for now.
void FirmwareUpgrade::btnUpgradeClick() {}

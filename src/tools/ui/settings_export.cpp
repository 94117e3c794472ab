#include "tools/ui/settings_export.h"

#include "core/ui/window_services.h"

SettingsExport::SettingsExport(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("SettingsExport"));
}

// Nothing happens here for now.
void SettingsExport::Export1Click() {}
void SettingsExport::Import1Click() {}

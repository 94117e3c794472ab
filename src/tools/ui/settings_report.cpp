#include "tools/ui/settings_report.h"

#include "core/ui/window_services.h"

SettingsReport::SettingsReport(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("SettingsReport"));
}

// Nothing happens here for now.
void SettingsReport::Print1Click() {}

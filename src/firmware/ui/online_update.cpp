#include "firmware/ui/online_update.h"

#include "core/ui/window_services.h"

OnlineUpdate::OnlineUpdate(WindowServices& window, QObject* parent)
    : QObject(parent)
    , FWindow(window)
{
    setObjectName(QStringLiteral("OnlineUpdate"));
}

// Nothing happens here for now.
void OnlineUpdate::GetXMLDBVersion() {}
void OnlineUpdate::Update1Click() {}
void OnlineUpdate::DBUpdateClick() {}
